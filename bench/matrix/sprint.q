/* SPRINT of a number into an emptied char array. */
:CHAR text[32] ""
:LONG i 0
:LONG total 0
:LONG t 0
:FCT main {
  GETMS &t =
  @M@ NLOOP
    0 text SETREADY
    i "v=%ld;" text SPRINT
    total text READY + &total =
    i 1 + &i =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %ld\n" PRINT GETKEY DROP }
