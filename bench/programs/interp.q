/* Readings linearised through a calibration table of 16 points; the
   segment found by a search from the start, then a straight line between
   its ends. */
:DOUBLE xs[16] { 0.0 10.0 20.0 30.0 40.0 50.0 60.0 70.0 80.0 90.0 100.0 110.0 120.0 130.0 140.0 150.0 }
:DOUBLE ys[16] { 0.0 9.5 19.25 29.0 39.5 50.25 61.0 71.5 81.75 91.5 101.0 110.25 119.0 127.5 135.75 143.5 }
:DOUBLE readings[1000] {}
:LONG seed 12345
:LONG i 0
:LONG j 0
:DOUBLE x 0.0
:DOUBLE total 0.0
:LONG t 0
:FCT main {
  GETMS &t =
  1000 readings SETREADY
  1 &i =
  1000 NLOOP
    seed 1103515245 * 12345 + 2147483647 BINAND &seed =
    seed 65536 / 15000 MOD 100.0 / readings i PICK =
    i 1 + &i =
  ENDLOOP
  @M@ NLOOP
    1 &i =
    1000 NLOOP
      readings i PICK VAL &x =
      1 &j =
      LOOP
        xs j 1 + PICK VAL x > BREAKIF
        j 1 + &j =
      ENDLOOP
      total
      x xs j PICK VAL - ys j 1 + PICK VAL ys j PICK VAL - * xs j 1 + PICK VAL xs j PICK VAL - /
      ys j PICK VAL + + &total =
      i 1 + &i =
    ENDLOOP
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %.6lf\n" PRINT GETKEY DROP }
