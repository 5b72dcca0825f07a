local i, acc, total = @Z@, @Z@, 0
local t = os.clock()
for _ = 1, @M@ do
  i = @Z@
  for _ = 1, 99 do
    i = i + 1
    if i > acc then acc = acc + 2 else acc = acc - 1 end
  end
  total = total + acc
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.0f", total))
