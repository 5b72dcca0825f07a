-- The reference to the count of iterations is an upvalue here.
local t = os.clock()
local xs = {}
local seed, iters, worst, total = 12345, 0, 0.0, 0.0
for i = 1, 400 do
  seed = (seed * 1103515245 + 12345) & 2147483647
  xs[i] = ((seed // 65536) % 30000 + 1) / 7.0
end
local function root(x)
  local y
  if x < 1.0 then y = 1.0 else y = x / 2.0 end
  local n = 0
  while true do
    local last = y
    y = (y + x / y) * 0.5
    n = n + 1
    local d = y - last
    if d < 0 then d = -d end
    if d <= y * 1.0e-12 then break end
    if n >= 60 then break end
  end
  iters = iters + n
  return y
end
for _ = 1, @M@ do
  for i = 1, 400 do
    local r = root(xs[i])
    local err = r - math.sqrt(xs[i])
    if err < 0 then err = -err end
    if err > worst then worst = err end
    total = total + r
  end
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.6f", total + iters + worst * 1.0e12))
