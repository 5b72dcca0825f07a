/* A sensor's degree-8 correction polynomial and its slope evaluated by
   Horner's rule over a sweep of 500 points, in infix blocks with the
   coefficients read as c[k]; a turning point is counted where the slope
   changes sign, and Horner's value checked once against POLY's. */
:DOUBLE c[9] { 0.5 -1.25 0.75 0.375 -0.3125 0.0625 0.03125 -0.0078125 0.0009765625 }
:DOUBLE x 0.0
:DOUBLE y 0.0
:DOUBLE dy 0.0
:DOUBLE prev 0.0
:DOUBLE total 0.0
:LONG turns 0
:LONG i 0
:LONG t 0
:FCT horner { :DOUBLE at
  ::LONG k 9
  $ y = c[9]; dy = 0 $
  8 NLOOP
    $ k = k - 1; dy = dy * at + y; y = y * at + c[k] $
  ENDLOOP
  y }
:FCT main {
  GETMS &t =
  @M@ NLOOP
    0 &i = 0.0 &prev =
    500 NLOOP
      $ x = -3 + i * 0.012 $
      x horner DROP
      $ total = total + y + dy / 64 $
      dy prev * 0.0 < IF turns 1 + &turns = THEN
      dy &prev =
      i 1 + &i =
    ENDLOOP
  ENDLOOP
  c 1.5 POLY 1.5 horner - ABS 1.0e-9 < IF turns 1 + &turns = THEN
  GETMS t - "ms %ld\n" PRINT total turns + "result %.6lf\n" PRINT GETKEY DROP }
