/* A first-order low-pass filter over noisy samples; a sample that jumps
   more than the limit from the filtered value is a spike, counted and left
   out. */
:DOUBLE samples[1000] {}
:DOUBLE out[1000] {}
:LONG seed 12345
:LONG i 0
:LONG spikes 0
:DOUBLE x 0.0
:DOUBLE y 0.0
:DOUBLE k 0.125
:DOUBLE limit 40.0
:DOUBLE total 0.0
:LONG t 0
:FCT main {
  GETMS &t =
  1000 samples SETREADY 1000 out SETREADY
  1 &i =
  1000 NLOOP
    seed 1103515245 * 12345 + 2147483647 BINAND &seed =
    seed 65536 / 1000 MOD 4.0 / i 20 MOD 0 == IF 100.0 + THEN samples i PICK =
    i 1 + &i =
  ENDLOOP
  @M@ NLOOP
    0.0 &y =
    1 &i =
    1000 NLOOP
      samples i PICK VAL &x =
      x y - ABS limit > IF
        spikes 1 + &spikes =
      ELSE
        y x y - k * + &y =
      THEN
      y out i PICK =
      i 1 + &i =
    ENDLOOP
    1 &i =
    1000 NLOOP total out i PICK VAL + &total = i 1 + &i = ENDLOOP
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total spikes + "result %.6lf\n" PRINT GETKEY DROP }
