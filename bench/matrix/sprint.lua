local i, total = 0, 0
local t = os.clock()
for _ = 1, @M@ do
  local text = string.format("v=%d;", i)
  total = total + #text
  i = i + 1
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.0f", total))
