local t = os.clock()
local n, seed, pass, total = 12, 12345, 0, 0.0
local ma, mb, mc = {}, {}, {}
for i = 1, 144 do
  seed = (seed * 1103515245 + 12345) & 2147483647
  ma[i] = ((seed // 65536) % 41 - 20) / 4.0
  mb[i] = ((seed // 65536) % 37 - 18) / 8.0
  mc[i] = 0.0
end
local function mul(a, b, c)
  local row = 0
  for _ = 1, n do
    for col = 1, n do
      local s = 0.0
      for k = 1, n do s = s + a[row + k] * b[(k - 1) * n + col] end
      c[row + col] = s
    end
    row = row + n
  end
end
for _ = 1, @M@ do
  mul(ma, mb, mc)
  for i = 1, 144, n + 1 do total = total + mc[i] end
  for i = 1, 144 do total = total + mc[i] * 0.001 end
  local p = pass % 144 + 1
  ma[p] = ma[p] + 0.125
  pass = pass + 7
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.6f", total))
