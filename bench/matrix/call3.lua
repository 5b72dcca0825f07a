local function step(a, b, c) return a + b - c end
local acc, i = 0, 0
local t = os.clock()
for _ = 1, @M@ do acc = step(acc, i, 3); i = i + 1 end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.0f", acc))
