/* The primes below 8000 by a sieve on a CHAR array made by MAKE: every
   flag set, then each prime's multiples struck out from its square on;
   the primes counted and summed, and the largest gap between two primes
   found. */
:PTR flags 0
:LONG limit 8000
:LONG count 0
:LONG psum 0
:LONG gap 0
:LONG t 0
:FCT main {
  ::LONG i 0
  ::LONG p 0
  ::LONG m 0
  ::LONG last 0
  GETMS &t =
  CHAR limit MAKE DROP &flags PTRSET
  limit flags SETREADY
  @M@ NLOOP
    2 &i =
    limit 1 - NLOOP 1 flags i PICK = i 1 + &i = ENDLOOP
    2 &p =
    LOOP
      p p * limit > BREAKIF
      flags p PICK VAL IF
        p p * &m =
        LOOP
          m limit > BREAKIF
          0 flags m PICK =
          m p + &m =
        ENDLOOP
      THEN
      p 1 + &p =
    ENDLOOP
    0 &count = 0 &psum = 0 &gap = 2 &last =
    2 &i =
    limit 1 - NLOOP
      flags i PICK VAL IF
        count 1 + &count =
        psum i + &psum =
        i last - gap > IF i last - &gap = THEN
        i &last =
      THEN
      i 1 + &i =
    ENDLOOP
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT count 100000000 * psum 100 * + gap + "result %ld\n" PRINT GETKEY DROP }
