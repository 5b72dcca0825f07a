/* A call with two arguments, on global LONGs. */
:LONG acc 0
:LONG i 0
:LONG t 0
:FCT less { :LONG b :LONG a a b - }
:FCT main {
  GETMS &t =
  @M@ NLOOP acc i less &acc = i 1 + &i = ENDLOOP
  GETMS t - "ms %ld\n" PRINT acc "result %ld\n" PRINT GETKEY DROP }
