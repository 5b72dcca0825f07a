/* Readings of 8 channels in turn checked against each channel's window;
   the failures counted per channel, the first failing reading kept. */
:DOUBLE readings[1000] {}
:DOUBLE low[8] { -90.0 -80.0 -70.0 -60.0 -50.0 -40.0 -30.0 -20.0 }
:DOUBLE high[8] { 20.0 30.0 40.0 50.0 60.0 70.0 80.0 90.0 }
:LONG fails[8] {}
:LONG seed 12345
:LONG i 0
:LONG ch 0
:LONG first 0
:DOUBLE x 0.0
:LONG total 0
:LONG t 0
:FCT main {
  GETMS &t =
  1000 readings SETREADY 8 fails SETREADY
  1 &i =
  1000 NLOOP
    seed 1103515245 * 12345 + 2147483647 BINAND &seed =
    seed 65536 / 2001 MOD 1000 - 10.0 / readings i PICK =
    i 1 + &i =
  ENDLOOP
  @M@ NLOOP
    1 &i =
    8 NLOOP 0 fails i PICK = i 1 + &i = ENDLOOP
    0 &first =
    1 &i = 1 &ch =
    1000 NLOOP
      readings i PICK VAL &x =
      x low ch PICK VAL < x high ch PICK VAL > OR IF
        fails ch PICK VAL 1 + fails ch PICK =
        first 0 == IF i &first = THEN
      THEN
      ch 8 == IF 1 &ch = ELSE ch 1 + &ch = THEN
      i 1 + &i =
    ENDLOOP
    1 &i =
    8 NLOOP total fails i PICK VAL i * + &total = i 1 + &i = ENDLOOP
    total first + &total =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %ld\n" PRINT GETKEY DROP }
