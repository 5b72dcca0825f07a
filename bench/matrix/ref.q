/* The same work through reference locals bound to two globals. */
:@T@ gi 0
:@T@ gacc 0
:LONG total 0
:LONG t 0
:FCT main {
  &gi :@T@ &i
  &gacc :@T@ &acc
  GETMS &t =
  @M@ NLOOP
    0 &i =
    99 NLOOP i 1 + &i = i acc - &acc = ENDLOOP
    total acc + &total =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %ld\n" PRINT GETKEY DROP }
