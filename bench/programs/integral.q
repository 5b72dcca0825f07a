/* The area under a sensor's response curve by recursive halving; each half
   of the range integrated on its own down to 256 pieces, each piece a
   trapezoid. */
:DOUBLE c0 -1.5
:DOUBLE c1 2.25
:DOUBLE c2 0.375
:DOUBLE c3 0.0625
:LONG i 0
:DOUBLE total 0.0
:LONG t 0
:FCT curve { :DOUBLE x  x c3 * c2 + x * c1 + x * c0 + }
:FCT area { :LONG depth :DOUBLE hi :DOUBLE lo
  ::DOUBLE mid 0.0
  depth 0 == IF lo curve hi curve + hi lo - * 2.0 / RETURN THEN
  lo hi + 2.0 / &mid =
  lo mid depth 1 - area mid hi depth 1 - area + }
:FCT main {
  GETMS &t =
  @M@ NLOOP
    0 &i =
    8 NLOOP
      total i 0.5 * DUP 1.5 + 8 area + &total =
      i 1 + &i =
    ENDLOOP
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %.9lf\n" PRINT GETKEY DROP }
