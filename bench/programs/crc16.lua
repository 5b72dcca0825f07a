-- A QEL CHAR holds a signed byte: char() stores as = stores into one.
local t = os.clock()
local frame = {}
local seed, total = 12345, 0
local function char(v) v = v & 255; if v > 127 then v = v - 256 end return v end
for i = 1, 64 do
  seed = (seed * 1103515245 + 12345) & 2147483647
  frame[i] = char((seed // 65536) % 256)
end
for _ = 1, @M@ do
  local crc = 65535
  for i = 1, 64 do
    crc = crc ~ ((frame[i] & 255) << 8)
    for _ = 1, 8 do
      if crc & 32768 ~= 0 then
        crc = ((crc << 1) ~ 4129) & 65535
      else
        crc = (crc << 1) & 65535
      end
    end
  end
  total = total + crc
  frame[1] = char(crc)
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %d", total))
