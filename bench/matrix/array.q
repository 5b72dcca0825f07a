/* Stores into and reads from a global @T@ array with PICK. */
:@T@ a[99] {}
:@T@ acc 0
:LONG i 0
:LONG total 0
:LONG t 0
:FCT main {
  99 a SETREADY
  GETMS &t =
  @M@ NLOOP
    1 &i =
    99 NLOOP i acc - a i PICK = a i PICK VAL &acc = i 1 + &i = ENDLOOP
    total acc + &total =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %ld\n" PRINT GETKEY DROP }
