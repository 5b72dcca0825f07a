/* Comparisons and NOT under IF on global @T@s. */
:@T@ i 0
:@T@ acc 0
:LONG total 0
:LONG t 0
:FCT main {
  GETMS &t =
  @M@ NLOOP
    0 &i =
    99 NLOOP
      i 1 + &i =
      acc i < IF acc 3 + &acc = THEN
      acc i == NOT IF acc 1 - &acc = THEN
      acc i 50 - <= IF acc 2 + &acc = THEN
    ENDLOOP
    total acc + &total =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %ld\n" PRINT GETKEY DROP }
