/* A ring buffer of 32 INT readings between a producer that puts bursts of
   readings (an INT keeps the low 16 bits of each) and a consumer that takes
   three at a time; the indices wrap around by MOD, a full buffer drops the
   reading and an empty one gives nothing. Calls of no and one argument. */
:INT ring[32] {}
:INT head 0
:INT tail 0
:INT count 0
:LONG dropped 0
:LONG produced 0
:LONG total 0
:LONG t 0
:FCT put { :INT value
  count 32 >= IF dropped 1 + &dropped = RETURN THEN
  value ring head 1 + PICK =
  head 1 + 32 MOD &head =
  count 1 + &count = }
:FCT get {
  ring tail 1 + PICK VAL
  tail 1 + 32 MOD &tail =
  count 1 - &count = }
:FCT main {
  ::LONG step 0
  ::LONG got 0
  GETMS &t =
  32 ring SETREADY
  @M@ NLOOP
    0 &step =
    200 NLOOP
      step 7 MOD 2 * NLOOP
        produced 2749 * 13 + put
        produced 1 + &produced =
      ENDLOOP
      3 NLOOP
        count 0 > IF
          get &got =
          total got step 5 MOD 1 + * + &total =
        THEN
      ENDLOOP
      step 1 + &step =
    ENDLOOP
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total dropped 1000 * + "result %ld\n" PRINT GETKEY DROP }
