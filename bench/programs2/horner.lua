local t = os.clock()
local c = { 0.5, -1.25, 0.75, 0.375, -0.3125, 0.0625, 0.03125, -0.0078125, 0.0009765625 }
local x, y, dy, prev, total, turns = 0.0, 0.0, 0.0, 0.0, 0.0, 0
local function horner(at)
  local k = 9
  y = c[9]; dy = 0
  for _ = 1, 8 do
    k = k - 1; dy = dy * at + y; y = y * at + c[k]
  end
  return y
end
for _ = 1, @M@ do
  prev = 0.0
  for i = 0, 499 do
    x = -3 + i * 0.012
    horner(x)
    total = total + y + dy / 64
    if dy * prev < 0.0 then turns = turns + 1 end
    prev = dy
  end
end
local p, xp = 0.0, 1.0
for k = 1, 9 do p = p + c[k] * xp; xp = xp * 1.5 end
local d = p - horner(1.5)
if d < 0 then d = -d end
if d < 1.0e-9 then turns = turns + 1 end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.6f", total + turns))
