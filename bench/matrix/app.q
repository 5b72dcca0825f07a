/* APP of characters to a char array, emptied every 99. */
:CHAR text[128] ""
:LONG i 0
:LONG total 0
:LONG t 0
:FCT main {
  GETMS &t =
  @M@ NLOOP
    0 text SETREADY
    1 &i =
    99 NLOOP i 27 + text APP i 1 + &i = ENDLOOP
    total text READY + text 50 PICK VAL + &total =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %ld\n" PRINT GETKEY DROP }
