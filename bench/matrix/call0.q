/* A call with no argument, on global LONGs. */
:LONG acc 0
:LONG t 0
:FCT one { 1 }
:FCT main {
  GETMS &t =
  @M@ NLOOP acc one + &acc = ENDLOOP
  GETMS t - "ms %ld\n" PRINT acc "result %ld\n" PRINT GETKEY DROP }
