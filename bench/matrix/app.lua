local text, n, i, total = {}, 0, 0, 0
local t = os.clock()
for _ = 1, @M@ do
  n = 0
  i = 1
  for _ = 1, 99 do n = n + 1; text[n] = i + 27; i = i + 1 end
  total = total + n + text[50]
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.0f", total))
