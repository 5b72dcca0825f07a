:FCT fact { :LONG n n 1 > IF n n 1 - fact * ELSE 1 THEN }
:FCT main { 0 NLOOP 7 ENDLOOP 3 NLOOP 5 ENDLOOP 5 fact }
