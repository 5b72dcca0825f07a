-- An INT holds 16 bits, signed: int16() stores as QEL stores into one.
local t = os.clock()
local function int16(x) x = x & 65535; if x > 32767 then x = x - 65536 end return x end
local ring = {}
for k = 1, 32 do ring[k] = 0 end
local head, tail, count = 0, 0, 0
local dropped, produced, total = 0, 0, 0
local function put(value)
  value = int16(value)
  if count >= 32 then dropped = dropped + 1; return end
  ring[head + 1] = value
  head = (head + 1) % 32
  count = count + 1
end
local function get()
  local v = ring[tail + 1]
  tail = (tail + 1) % 32
  count = count - 1
  return v
end
for _ = 1, @M@ do
  local step = 0
  for _ = 1, 200 do
    for _ = 1, step % 7 * 2 do
      put(produced * 2749 + 13)
      produced = produced + 1
    end
    for _ = 1, 3 do
      if count > 0 then
        local got = get()
        total = total + got * (step % 5 + 1)
      end
    end
    step = step + 1
  end
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %d", total + dropped * 1000))
