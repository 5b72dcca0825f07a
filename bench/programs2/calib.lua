-- The readings are stored as a FLOAT stores them: f32() rounds to single
-- precision, once, when they are made.
local t = os.clock()
local function f32(x) return (string.unpack("f", string.pack("f", x))) end
local mv = { 0.000, 1.000, 2.026, 3.076, 4.148, 5.242, 6.357, 7.491, 8.644, 9.814, 11.000, 12.201, 13.416, 14.644, 15.883, 17.133, 18.392, 19.659, 20.934, 22.215, 23.500, 24.789, 26.081, 27.374, 28.668, 29.961, 31.252, 32.540, 33.824, 35.103, 36.375, 37.640, 38.896 }
local degc = {}
for k = 1, 33 do degc[k] = (k - 1) * 25.0 end
local readings = {}
local seed, hot, total = 12345, 0, 0.0
for i = 1, 500 do
  seed = (seed * 1103515245 + 12345) & 2147483647
  readings[i] = f32((seed // 65536) % 38896 / 1000.0)
end
local function lookup(x)
  local lo, hi = 1, 33
  while hi - lo > 1 do
    local mid = (lo + hi) // 2
    if mv[mid] > x then hi = mid else lo = mid end
  end
  return (x - mv[lo]) * (degc[hi] - degc[lo]) / (mv[hi] - mv[lo]) + degc[lo]
end
for _ = 1, @M@ do
  for i = 1, 500 do
    local c = lookup(readings[i])
    total = total + c
    if c >= 600.0 then hot = hot + 1 end
  end
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.6f", total + hot))
