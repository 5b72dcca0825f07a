local t = os.clock()
local limit, count, sum, gap = 8000, 0, 0, 0
local flags = {}
for i = 1, limit do flags[i] = 0 end
for _ = 1, @M@ do
  for i = 2, limit do flags[i] = 1 end
  local p = 2
  while p * p <= limit do
    if flags[p] ~= 0 then
      local m = p * p
      while m <= limit do
        flags[m] = 0
        m = m + p
      end
    end
    p = p + 1
  end
  count, sum, gap = 0, 0, 0
  local last = 2
  for i = 2, limit do
    if flags[i] ~= 0 then
      count = count + 1
      sum = sum + i
      if i - last > gap then gap = i - last end
      last = i
    end
  end
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %d", count * 100000000 + sum * 100 + gap))
