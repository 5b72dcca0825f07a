local t = os.clock()
local raw, a = {}, {}
local seed, total = 12345, 0
for i = 1, 200 do
  seed = (seed * 1103515245 + 12345) & 2147483647
  raw[i] = (seed // 65536) % 20001 - 10000
end
for _ = 1, @M@ do
  for i = 1, 200 do a[i] = raw[i] end
  for i = 2, 200 do
    local key = a[i]
    local j = i - 1
    while j >= 1 and a[j] > key do
      a[j + 1] = a[j]
      j = j - 1
    end
    a[j + 1] = key
  end
  for i = 1, 200 do total = total + a[i] * i end
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %d", total))
