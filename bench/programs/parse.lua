-- The reply's characters as codes in a table, as QEL's CHAR array holds them.
local t = os.clock()
local reply = { ("-8778,-20114,-4125,12659,-26836,-25253,23823,5119,-23832,-6035,8193,-26199,29618,3255,-15930,-27543,-24368,-1581,-2595,-25422,-14228,-24056,6113,-2179,-26127,24188,7057,-21887,-15370,11328,11119,8207,-25946,7821,8374,-4004,-26751,-15512,-26948,6481"):byte(1, -1) }
local total = 0
for _ = 1, @M@ do
  local n, neg, count = 0, false, 0
  for i = 1, #reply do
    local c = reply[i]
    if c == 44 then
      count = count + 1
      if neg then n = -n end
      total = total + n * count
      n = 0; neg = false
    elseif c == 45 then
      neg = true
    else
      n = n * 10 + c - 48
    end
  end
  count = count + 1
  if neg then n = -n end
  total = total + n * count
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %d", total))
