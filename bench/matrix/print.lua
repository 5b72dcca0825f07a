local out, n, bytes, i, total = {}, 0, 0, 0, 0
local t = os.clock()
for _ = 1, @M@ do
  n, bytes = 0, 0
  for _ = 1, 99 do
    local line = string.format("%d\n", i)
    n = n + 1; out[n] = line; bytes = bytes + #line
    i = i + 1
  end
  total = total + bytes
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.0f", total))
