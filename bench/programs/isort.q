/* Insertion sort of 200 readings, sorted afresh each pass. */
:LONG raw[200] {}
:LONG a[200] {}
:LONG seed 12345
:LONG i 0
:LONG j 0
:LONG key 0
:LONG total 0
:LONG t 0
:FCT main {
  GETMS &t =
  200 raw SETREADY 200 a SETREADY
  1 &i =
  200 NLOOP
    seed 1103515245 * 12345 + 2147483647 BINAND &seed =
    seed 65536 / 20001 MOD 10000 - raw i PICK =
    i 1 + &i =
  ENDLOOP
  @M@ NLOOP
    1 &i =
    200 NLOOP raw i PICK VAL a i PICK = i 1 + &i = ENDLOOP
    2 &i =
    199 NLOOP
      a i PICK VAL &key =
      i 1 - &j =
      LOOP
        j 1 < BREAKIF
        a j PICK VAL key <= BREAKIF
        a j PICK VAL a j 1 + PICK =
        j 1 - &j =
      ENDLOOP
      key a j 1 + PICK =
      i 1 + &i =
    ENDLOOP
    1 &i =
    200 NLOOP total a i PICK VAL i * + &total = i 1 + &i = ENDLOOP
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %ld\n" PRINT GETKEY DROP }
