local function inc(a) return a + 1 end
local acc = 0
local t = os.clock()
for _ = 1, @M@ do acc = inc(acc) end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.0f", acc))
