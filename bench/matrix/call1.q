/* A call with one argument, on global LONGs. */
:LONG acc 0
:LONG t 0
:FCT inc { :LONG a a 1 + }
:FCT main {
  GETMS &t =
  @M@ NLOOP acc inc &acc = ENDLOOP
  GETMS t - "ms %ld\n" PRINT acc "result %ld\n" PRINT GETKEY DROP }
