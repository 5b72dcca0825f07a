/* Fibonacci numbers by the naive recursion, a call of one argument that
   returns early for the smallest; fib(18) to fib(20) in turn. */
:LONG n 18
:LONG total 0
:LONG t 0
:FCT fib { :LONG k
  k 2 < IF k RETURN THEN
  k 1 - fib k 2 - fib + }
:FCT main {
  GETMS &t =
  @M@ NLOOP
    total n fib + &total =
    n 20 == IF 18 &n = ELSE n 1 + &n = THEN
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %ld\n" PRINT GETKEY DROP }
