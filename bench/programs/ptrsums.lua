-- The reference to the grand total is an upvalue here, the pointers into
-- the arrays are indices.
local t = os.clock()
local data, sums = {}, {}
local seed, grand = 12345, 0
for i = 1, 1000 do
  seed = (seed * 1103515245 + 12345) & 2147483647
  data[i] = (seed // 65536) % 1001 - 500
end
local function integrate()
  local run = 0
  for j = 1, 1000 do
    run = run + data[j]
    sums[j] = run
    grand = grand + run
  end
end
for _ = 1, @M@ do integrate() end
for i = 1, 1000 do grand = grand + sums[i] * i end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %d", grand))
