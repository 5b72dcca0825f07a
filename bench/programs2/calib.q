/* Thermocouple readings in millivolts, kept in a FLOAT array, turned into
   degrees through a 33-point calibration table: a function of one argument
   finds the segment by a binary search and draws a straight line between
   its ends; the readings above a threshold are counted. */
:DOUBLE mv[33] { 0.000 1.000 2.026 3.076 4.148 5.242 6.357 7.491 8.644 9.814 11.000 12.201 13.416 14.644 15.883 17.133 18.392 19.659 20.934 22.215 23.500 24.789 26.081 27.374 28.668 29.961 31.252 32.540 33.824 35.103 36.375 37.640 38.896 }
:DOUBLE degc[33] { 0.0 25.0 50.0 75.0 100.0 125.0 150.0 175.0 200.0 225.0 250.0 275.0 300.0 325.0 350.0 375.0 400.0 425.0 450.0 475.0 500.0 525.0 550.0 575.0 600.0 625.0 650.0 675.0 700.0 725.0 750.0 775.0 800.0 }
:FLOAT readings[500] {}
:LONG seed 12345
:LONG i 0
:LONG hot 0
:DOUBLE c 0.0
:DOUBLE total 0.0
:LONG t 0
:FCT lookup { :DOUBLE x
  ::LONG lo 1
  ::LONG hi 33
  ::LONG mid 0
  LOOP
    hi lo - 1 <= BREAKIF
    lo hi + 2 / &mid =
    mv mid PICK VAL x > IF mid &hi = ELSE mid &lo = THEN
  ENDLOOP
  x mv lo PICK VAL - degc hi PICK VAL degc lo PICK VAL - *
  mv hi PICK VAL mv lo PICK VAL - / degc lo PICK VAL + }
:FCT main {
  GETMS &t =
  500 readings SETREADY
  1 &i =
  500 NLOOP
    seed 1103515245 * 12345 + 2147483647 BINAND &seed =
    seed 65536 / 38896 MOD 1000.0 / readings i PICK =
    i 1 + &i =
  ENDLOOP
  @M@ NLOOP
    1 &i =
    500 NLOOP
      readings i PICK VAL lookup &c =
      total c + &total =
      c 600.0 >= IF hot 1 + &hot = THEN
      i 1 + &i =
    ENDLOOP
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total hot + "result %.6lf\n" PRINT GETKEY DROP }
