-- QEL's / truncates toward zero and its MOD takes the sign of the deeper
-- operand; Lua's // and % floor, so both are brought round here.
local t = os.clock()
local data, bins, mods = {}, {}, {}
for k = 1, 21 do bins[k] = 0 end
for k = 1, 19 do mods[k] = 0 end
local seed, total = 12345, 0
for i = 1, 1000 do
  seed = (seed * 1103515245 + 12345) & 2147483647
  data[i] = (seed // 65536) % 2001 - 1000
end
for _ = 1, @M@ do
  for i = 1, 1000 do
    local v = data[i]
    local q = v // 100
    if q < 0 and q * 100 ~= v then q = q + 1 end
    local b = q + 11
    bins[b] = bins[b] + 1
    local r = v % 10
    if r ~= 0 and v < 0 then r = r - 10 end
    b = r + 10
    mods[b] = mods[b] + 1
  end
end
for i = 1, 21 do total = total + bins[i] * i end
for i = 1, 19 do total = total + mods[i] * i * i end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %d", total))
