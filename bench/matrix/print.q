/* PRINT of a number to a buffer path, emptied every 99. */
:LONG i 0
:LONG total 0
:LONG t 0
:FCT main {
  0 OPEN_BUFF DROP :PTR out
  GETMS &t =
  @M@ NLOOP
    out RESET
    99 NLOOP i "%ld\n" out PRINT i 1 + &i = ENDLOOP
    total 3 out PATHSTAT + &total =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %ld\n" PRINT GETKEY DROP }
