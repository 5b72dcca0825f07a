/* Readings shared out over 8 channels in turn, each channel's record (its
   count, sum, lowest and highest) in a STRUCT array updated through a
   reference local bound to the channel's element. */
:STRUCT Chan { :LONG n 0 :DOUBLE sum 0.0 :DOUBLE lo 0.0 :DOUBLE hi 0.0 }
:Chan chans[8] {}
:DOUBLE samples[1000] {}
:LONG seed 12345
:LONG i 0
:LONG k 0
:DOUBLE x 0.0
:DOUBLE total 0.0
:LONG t 0
:FCT main {
  GETMS &t =
  1000 samples SETREADY
  1 &i =
  1000 NLOOP
    seed 1103515245 * 12345 + 2147483647 BINAND &seed =
    seed 65536 / 4001 MOD 2000 - 8.0 / samples i PICK =
    i 1 + &i =
  ENDLOOP
  1 &k =
  8 NLOOP
    chans k PICK :Chan &init
    1000.0 &init.lo = -1000.0 &init.hi =
    k 1 + &k =
  ENDLOOP
  @M@ NLOOP
    1 &i =
    1000 NLOOP
      samples i PICK VAL &x =
      chans i 8 MOD 1 + PICK :Chan &c
      c.n 1 + &c.n =
      c.sum x + &c.sum =
      x c.lo < IF x &c.lo = THEN
      x c.hi > IF x &c.hi = THEN
      i 1 + &i =
    ENDLOOP
  ENDLOOP
  1 &k =
  8 NLOOP
    chans k PICK :Chan &s
    total s.n + s.sum + s.hi k * + s.lo k * - &total =
    k 1 + &k =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %.3lf\n" PRINT GETKEY DROP }
