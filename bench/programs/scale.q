/* Raw 10-bit converter counts scaled to volts in a FLOAT array (a count is
   5/1024 V, from -2.5 V), then their mean, lowest and highest. */
:INT raw[1000] {}
:FLOAT volts[1000] {}
:LONG seed 12345
:LONG i 0
:FLOAT gain 0.0048828125
:FLOAT offset -2.5
:DOUBLE vsum 0.0
:DOUBLE lo 0.0
:DOUBLE hi 0.0
:DOUBLE v 0.0
:DOUBLE total 0.0
:LONG t 0
:FCT main {
  GETMS &t =
  1000 raw SETREADY 1000 volts SETREADY
  1 &i =
  1000 NLOOP
    seed 1103515245 * 12345 + 2147483647 BINAND &seed =
    seed 65536 / 1024 MOD raw i PICK =
    i 1 + &i =
  ENDLOOP
  @M@ NLOOP
    1 &i =
    1000 NLOOP raw i PICK VAL gain * offset + volts i PICK = i 1 + &i = ENDLOOP
    0.0 &vsum = 10.0 &lo = -10.0 &hi =
    1 &i =
    1000 NLOOP
      volts i PICK VAL &v =
      vsum v + &vsum =
      v lo < IF v &lo = THEN
      v hi > IF v &hi = THEN
      i 1 + &i =
    ENDLOOP
    total vsum 1000 / + hi + lo - &total =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %.6lf\n" PRINT GETKEY DROP }
