/* A moving average of the last 16 readings, kept in a ring buffer. */
:LONG data[1000] {}
:LONG ring[16] {}
:DOUBLE avg[1000] {}
:LONG seed 12345
:LONG i 0
:LONG k 0
:LONG running 0
:DOUBLE total 0.0
:LONG t 0
:FCT main {
  GETMS &t =
  1000 data SETREADY 16 ring SETREADY 1000 avg SETREADY
  1 &i =
  1000 NLOOP
    seed 1103515245 * 12345 + 2147483647 BINAND &seed =
    seed 65536 / 4096 MOD data i PICK =
    i 1 + &i =
  ENDLOOP
  @M@ NLOOP
    0 &running = 0 &k =
    1 &i =
    16 NLOOP 0 ring i PICK = i 1 + &i = ENDLOOP
    1 &i =
    1000 NLOOP
      running ring k 1 + PICK VAL - data i PICK VAL + &running =
      data i PICK VAL ring k 1 + PICK =
      k 1 + 16 MOD &k =
      running 16.0 / avg i PICK =
      i 1 + &i =
    ENDLOOP
    1 &i =
    1000 NLOOP total avg i PICK VAL + &total = i 1 + &i = ENDLOOP
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %.4lf\n" PRINT GETKEY DROP }
