-- Every reading is a multiple of 1/8 below 1000, exact in a FLOAT, so the
-- twin's doubles hold what the FLOAT arrays hold.
local t = os.clock()
local raw, a = {}, {}
local gaps = { 132, 57, 23, 10, 4, 1 }
local seed, total = 12345, 0.0
for i = 1, 300 do
  seed = (seed * 1103515245 + 12345) & 2147483647
  raw[i] = ((seed // 65536) % 16001 - 8000) / 8.0
end
local function shellsort(arr, n)
  for k = 1, 6 do
    local g = gaps[k]
    for m = g + 1, n do
      local v = arr[m]
      local j = m
      while j > g and arr[j - g] > v do
        arr[j] = arr[j - g]
        j = j - g
      end
      arr[j] = v
    end
  end
end
for _ = 1, @M@ do
  for i = 1, 300 do a[i] = raw[i] end
  shellsort(a, 300)
  for i = 1, 300 do total = total + a[i] * i end
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.4f", total))
