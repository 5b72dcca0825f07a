local t = os.clock()
local setpoints = { 40.0, 75.0, 55.0, 20.0 }
local kp, ki, kd = 0.8, 0.05, 0.2
local integ, lasterr, temp, drive, total = 0.0, 0.0, 20.0, 0.0, 0.0
local saturated = 0
local function control(meas, sp)
  local e = sp - meas
  integ = integ + e
  local u = e * kp + integ * ki + (e - lasterr) * kd
  lasterr = e
  if u > 100.0 or u < 0.0 then
    integ = integ - e
    saturated = saturated + 1
  end
  return math.max(math.min(u, 100.0), 0.0)
end
for _ = 1, @M@ do
  temp, integ, lasterr = 20.0, 0.0, 0.0
  for step = 0, 999 do
    local sp = setpoints[step // 250 + 1]
    drive = control(temp, sp)
    if drive < 0.5 then
      temp = temp - (temp - 15.0) * 0.01
    elseif drive < 2.0 then
      temp = temp - (temp - 15.0) * 0.005
    else
      temp = temp + drive * 0.04 - (temp - 15.0) * 0.004
    end
    local e = sp - temp
    if e < 0 then e = -e end
    total = total + e
  end
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.6f", total + saturated))
