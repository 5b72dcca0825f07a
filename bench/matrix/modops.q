/* MOD and the bit operations on global @T@s. */
:@T@ i 0
:@T@ acc 0
:LONG total 0
:LONG t 0
:FCT main {
  GETMS &t =
  @M@ NLOOP
    0 &i =
    99 NLOOP i 1 + &i = acc i BINEOR 3 BSHIFT i 7 MOD + &acc = ENDLOOP
    total acc + &total =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %ld\n" PRINT GETKEY DROP }
