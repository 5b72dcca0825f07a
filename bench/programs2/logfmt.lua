-- The line is a Lua string, its characters read back by byte().
local t = os.clock()
local readings = { 1.25, -0.5, 3.75, 12.125, -7.0625, 0.03125, 99.5, -42.25 }
local secs, total = 43000, 0
local function hexdigit(v)
  if v < 10 then return string.char(v + 48) end
  return string.char(v - 10 + 65)
end
for _ = 1, @M@ do
  local line = string.format("%02d:%02d:%02d", secs // 3600 % 24, secs // 60 % 60, secs % 60)
  for ch = 1, 8 do
    line = line .. string.format(" %d=%.3f", ch, readings[ch])
  end
  local csum = 0
  for k = 1, #line do csum = csum + line:byte(k) * k end
  local d = csum & 255
  line = line .. hexdigit(d >> 4) .. hexdigit(d & 15)
  local n = #line
  total = total + n + csum
  total = total + line:byte(n) + line:byte(n - 1) * 256
  secs = secs + 37
  local r = secs % 8 + 1
  readings[r] = readings[r] + 0.5
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %d", total))
