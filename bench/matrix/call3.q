/* A call with three arguments, on global LONGs. */
:LONG acc 0
:LONG i 0
:LONG t 0
:FCT step { :LONG c :LONG b :LONG a a b + c - }
:FCT main {
  GETMS &t =
  @M@ NLOOP acc i 3 step &acc = i 1 + &i = ENDLOOP
  GETMS t - "ms %ld\n" PRINT acc "result %ld\n" PRINT GETKEY DROP }
