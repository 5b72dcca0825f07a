/* The towers of Hanoi by recursion, a call of four arguments (the disc
   count and the three pegs); each move updates the heights of the pegs in
   a LONG array, the tallest height seen and a checksum of the moves. */
:LONG height[3] {}
:LONG moves 0
:LONG tallest 0
:LONG check 0
:LONG total 0
:LONG t 0
:FCT hanoi { :LONG via :LONG to :LONG from :LONG n
  n 0 == IF RETURN THEN
  n 1 - from via to hanoi
  moves 1 + &moves =
  height from PICK VAL 1 - height from PICK =
  height to PICK VAL 1 + height to PICK =
  height to PICK VAL tallest > IF height to PICK VAL &tallest = THEN
  check from 3 * to + moves 7 MOD 1 + * + 65521 MOD &check =
  n 1 - via to from hanoi }
:FCT main {
  GETMS &t =
  3 height SETREADY
  @M@ NLOOP
    10 height 1 PICK = 0 height 2 PICK = 0 height 3 PICK =
    0 &tallest =
    10 1 3 2 hanoi
    total check + tallest + height 3 PICK VAL + &total =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total moves + "result %ld\n" PRINT GETKEY DROP }
