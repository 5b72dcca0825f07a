/* A reply of comma-separated numbers parsed character by character, the
   numbers summed with their places as weights. */
:CHAR reply[256] "-8778,-20114,-4125,12659,-26836,-25253,23823,5119,-23832,-6035,8193,-26199,29618,3255,-15930,-27543,-24368,-1581,-2595,-25422,-14228,-24056,6113,-2179,-26127,24188,7057,-21887,-15370,11328,11119,8207,-25946,7821,8374,-4004,-26751,-15512,-26948,6481"
:LONG i 0
:LONG c 0
:LONG n 0
:LONG neg 0
:LONG count 0
:LONG total 0
:LONG t 0
:FCT main {
  GETMS &t =
  @M@ NLOOP
    0 &n = 0 &neg = 0 &count =
    1 &i =
    reply READY NLOOP
      reply i PICK VAL &c =
      c ',' == IF
        count 1 + &count =
        neg IF n CHS &n = THEN
        total n count * + &total =
        0 &n = 0 &neg =
      ELSE
        c '-' == IF 1 &neg = ELSE n 10 * c + '0' - &n = THEN
      THEN
      i 1 + &i =
    ENDLOOP
    count 1 + &count =
    neg IF n CHS &n = THEN
    total n count * + &total =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %ld\n" PRINT GETKEY DROP }
