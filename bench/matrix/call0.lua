local function one() return 1 end
local acc = 0
local t = os.clock()
for _ = 1, @M@ do acc = acc + one() end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.0f", acc))
