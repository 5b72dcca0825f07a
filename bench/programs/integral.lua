local t = os.clock()
local c0, c1, c2, c3 = -1.5, 2.25, 0.375, 0.0625
local total = 0.0
local function curve(x) return ((x * c3 + c2) * x + c1) * x + c0 end
local function area(lo, hi, depth)
  if depth == 0 then return (curve(lo) + curve(hi)) * (hi - lo) / 2.0 end
  local mid = (lo + hi) / 2.0
  return area(lo, mid, depth - 1) + area(mid, hi, depth - 1)
end
for _ = 1, @M@ do
  for i = 0, 7 do
    local lo = i * 0.5
    total = total + area(lo, lo + 1.5, 8)
  end
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.9f", total))
