/* A PID controller holding a simulated heater (a first-order lag with a
   dead band) on a schedule of set points: a function of two arguments
   returns the drive, clamped by MIN and MAX, with the integral held while
   the drive is at a limit; the summed absolute error is the figure. */
:DOUBLE setpoints[4] { 40.0 75.0 55.0 20.0 }
:DOUBLE kp 0.8
:DOUBLE ki 0.05
:DOUBLE kd 0.2
:DOUBLE integ 0.0
:DOUBLE lasterr 0.0
:DOUBLE temp 20.0
:DOUBLE drive 0.0
:DOUBLE total 0.0
:LONG step 0
:LONG saturated 0
:LONG t 0
:FCT control { :DOUBLE sp :DOUBLE meas
  ::DOUBLE e 0.0
  ::DOUBLE u 0.0
  sp meas - &e =
  integ e + &integ =
  e kp * integ ki * + e lasterr - kd * + &u =
  e &lasterr =
  u 100.0 > u 0.0 < OR IF
    integ e - &integ =
    saturated 1 + &saturated =
  THEN
  u 100.0 MIN 0.0 MAX }
:FCT main {
  GETMS &t =
  @M@ NLOOP
    20.0 &temp = 0.0 &integ = 0.0 &lasterr =
    0 &step =
    1000 NLOOP
      temp setpoints step 250 / 1 + PICK VAL control &drive =
      drive 0.5 < IF
        temp temp 15.0 - 0.01 * - &temp =
      ELSE drive 2.0 < IF
        temp temp 15.0 - 0.005 * - &temp =
      ELSE
        temp drive 0.04 * + temp 15.0 - 0.004 * - &temp =
      THEN THEN
      total setpoints step 250 / 1 + PICK VAL temp - ABS + &total =
      step 1 + &step =
    ENDLOOP
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total saturated + "result %.6lf\n" PRINT GETKEY DROP }
