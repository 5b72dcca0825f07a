local t = os.clock()
local readings, fails = {}, {}
local low = { -90.0, -80.0, -70.0, -60.0, -50.0, -40.0, -30.0, -20.0 }
local high = { 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0, 90.0 }
local seed, total = 12345, 0
for i = 1, 1000 do
  seed = (seed * 1103515245 + 12345) & 2147483647
  readings[i] = ((seed // 65536) % 2001 - 1000) / 10.0
end
for _ = 1, @M@ do
  for i = 1, 8 do fails[i] = 0 end
  local first, ch = 0, 1
  for i = 1, 1000 do
    local x = readings[i]
    if x < low[ch] or x > high[ch] then
      fails[ch] = fails[ch] + 1
      if first == 0 then first = i end
    end
    if ch == 8 then ch = 1 else ch = ch + 1 end
  end
  for i = 1, 8 do total = total + fails[i] * i end
  total = total + first
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %d", total))
