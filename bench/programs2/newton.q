/* Square roots by Newton's iteration in a function of two arguments, the
   number and a reference to the count of iterations; each root is checked
   against SQRT, and the largest error and the sum of the roots kept. */
:DOUBLE xs[400] {}
:LONG seed 12345
:LONG i 0
:LONG iters 0
:DOUBLE r 0.0
:DOUBLE err 0.0
:DOUBLE worst 0.0
:DOUBLE total 0.0
:LONG t 0
:FCT root { :DOUBLE x :LONG &count
  ::DOUBLE y 0.0
  ::DOUBLE last 0.0
  ::LONG n 0
  x 1.0 < IF 1.0 ELSE x 2.0 / THEN &y =
  LOOP
    y &last =
    y x y / + 0.5 * &y =
    n 1 + &n =
    y last - ABS y 1.0e-12 * <= BREAKIF
    n 60 >= BREAKIF
  ENDLOOP
  count n + &count =
  y }
:FCT main {
  GETMS &t =
  400 xs SETREADY
  1 &i =
  400 NLOOP
    seed 1103515245 * 12345 + 2147483647 BINAND &seed =
    seed 65536 / 30000 MOD 1 + 7.0 / xs i PICK =
    i 1 + &i =
  ENDLOOP
  @M@ NLOOP
    1 &i =
    400 NLOOP
      &iters xs i PICK VAL root &r =
      r xs i PICK VAL SQRT - ABS &err =
      err worst > IF err &worst = THEN
      total r + &total =
      i 1 + &i =
    ENDLOOP
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total iters + worst 1.0e12 * + "result %.6lf\n" PRINT GETKEY DROP }
