-- An INT holds 16 bits and a CHAR 8, signed: int16() and char() store as
-- QEL stores into the members. MOD takes the sign of the number divided,
-- as math.fmod does on integers; every level is a multiple of 1/4, exact
-- in a FLOAT.
local t = os.clock()
local function int16(x) x = x & 65535; if x > 32767 then x = x - 65536 end return x end
local function char(x) x = x & 255; if x > 127 then x = x - 256 end return x end
local fmod = math.fmod
local frames = {}
local s1, s2, h, total = 0, 0, 0, 0
for k = 1, 64 do
  frames[k] = { id = int16(k * 997), stamp = k * k, level = k * 0.5, flag = char(k) }
end
local function fold(f)
  local v = math.tointeger(f.id + (f.stamp & 255) + (f.flag & 255) + f.level * 4.0)
  s1 = fmod(s1 + v, 255)
  s2 = fmod(s2 + s1, 255)
  h = ((h << 5) ~ (h >> 3) ~ v) & 65535
end
for _ = 1, @M@ do
  for k = 1, 64 do
    local f = frames[k]
    f.stamp = f.stamp + f.id * 3
    f.level = f.level + 0.25
    if f.level > 50.0 then f.level = f.level - 50.0 end
    if fmod(f.stamp, 7) == 0 then f.flag = char(f.flag + 1) end
  end
  s1, s2, h = 0, 0, 0
  for k = 1, 64 do fold(frames[k]) end
  total = total + s1 + s2 * 256 + h * 65536
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %d", total))
