local t = os.clock()
local readings = {}
local seed, total = 12345, 0.0
for i = 1, 1000 do
  seed = (seed * 1103515245 + 12345) & 2147483647
  readings[i] = (seed // 65536) % 10000 / 16.0
end
local function addup(arr)
  local s = 0.0
  for j = 1, #arr do s = s + arr[j] end
  return s
end
for _ = 1, @M@ do total = total + addup(readings) end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.4f", total))
