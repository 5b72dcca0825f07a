/* The amplitudes of the first eight harmonics of a 64-sample period of a
   distorted wave, each by a sum of the samples times a cosine and a sine,
   written in infix blocks (an element stored by PICK after the block left
   its value); the amplitudes go into a DOUBLE array and the
   largest is found by comparisons. */
:DOUBLE wave[64] {}
:DOUBLE amp[8] {}
:DOUBLE w 0.0
:DOUBLE re 0.0
:DOUBLE im 0.0
:DOUBLE total 0.0
:LONG h 0
:LONG k 0
:LONG best 0
:LONG t 0
:FCT main {
  GETMS &t =
  64 wave SETREADY 8 amp SETREADY
  $ w = 2 * 3.14159265358979 / 64 $
  1 &k =
  64 NLOOP
    $ 1.5 * sin(w * k) + 0.25 * sin(3 * w * k + 0.5) + 0.125 * cos(5 * w * k) $ wave k PICK =
    k 1 + &k =
  ENDLOOP
  @M@ NLOOP
    1 &h =
    8 NLOOP
      0.0 &re = 0.0 &im =
      1 &k =
      64 NLOOP
        $ re = re + wave[k] * cos(w * h * k) $
        $ im = im + wave[k] * sin(w * h * k) $
        k 1 + &k =
      ENDLOOP
      $ sqrt(re * re + im * im) / 32 $ amp h PICK =
      h 1 + &h =
    ENDLOOP
    1 &best = 2 &h =
    7 NLOOP
      amp h PICK VAL amp best PICK VAL > IF h &best = THEN
      h 1 + &h =
    ENDLOOP
    total amp best PICK VAL + best + &total =
    wave best 8 * PICK VAL 0.001 + wave best 8 * PICK =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %.6lf\n" PRINT GETKEY DROP }
