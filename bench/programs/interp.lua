local t = os.clock()
local xs = { 0.0, 10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0, 90.0, 100.0, 110.0, 120.0, 130.0, 140.0, 150.0 }
local ys = { 0.0, 9.5, 19.25, 29.0, 39.5, 50.25, 61.0, 71.5, 81.75, 91.5, 101.0, 110.25, 119.0, 127.5, 135.75, 143.5 }
local readings = {}
local seed, total = 12345, 0.0
for i = 1, 1000 do
  seed = (seed * 1103515245 + 12345) & 2147483647
  readings[i] = (seed // 65536) % 15000 / 100.0
end
for _ = 1, @M@ do
  for i = 1, 1000 do
    local x = readings[i]
    local j = 1
    while not (xs[j + 1] > x) do j = j + 1 end
    total = total + ((x - xs[j]) * (ys[j + 1] - ys[j]) / (xs[j + 1] - xs[j]) + ys[j])
  end
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.6f", total))
