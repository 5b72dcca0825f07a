/* Counting and a running difference on two global @T@s. */
:@T@ i 0
:@T@ acc 0
:LONG total 0
:LONG t 0
:FCT main {
  GETMS &t =
  @M@ NLOOP
    0 &i =
    99 NLOOP i 1 + &i = i acc - &acc = ENDLOOP
    total acc + &total =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %ld\n" PRINT GETKEY DROP }
