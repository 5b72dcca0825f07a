-- Every volt value is exact in a FLOAT (a count times 5/1024, less 2.5),
-- so the FLOAT array rounds nothing and the twin needs no rounding.
local t = os.clock()
local raw, volts = {}, {}
local seed, gain, offset, total = 12345, 0.0048828125, -2.5, 0.0
for i = 1, 1000 do
  seed = (seed * 1103515245 + 12345) & 2147483647
  raw[i] = (seed // 65536) % 1024
end
for _ = 1, @M@ do
  for i = 1, 1000 do volts[i] = raw[i] * gain + offset end
  local sum, lo, hi = 0.0, 10.0, -10.0
  for i = 1, 1000 do
    local v = volts[i]
    sum = sum + v
    if v < lo then lo = v end
    if v > hi then hi = v end
  end
  total = total + sum / 1000 + hi - lo
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.6f", total))
