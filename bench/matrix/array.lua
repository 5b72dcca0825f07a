local a, acc, i, total = {}, @Z@, 1, 0
for k = 1, 99 do a[k] = @Z@ end
local t = os.clock()
for _ = 1, @M@ do
  i = 1
  for _ = 1, 99 do a[i] = i - acc; acc = a[i]; i = i + 1 end
  total = total + acc
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.0f", total))
