-- The line's characters as codes in a table, as QEL's CHAR array holds
-- them; the PTR local is an index into the settings.
local t = os.clock()
local line = { ("SET 3 -83.06;SET 2 -74.07;ZERO;SET 2 -53.08;SET 7 72.15;ZERO;GET 1;GET 7;SET 4 71.17;SET 3 73.39;GET 3;SET 4 -12.70;GET 1;GET 8;GET 7;GET 8;GET 8;SET 4 89.99;SET 5 -43.93;SET 2 65.53;SET 6 62.53;SET 2 -43.88;SET 8 -8.11;ZERO;GET 2;SET 5 -36.91;SET 6 59.45;SET 2 -7.27;GET 3;GET 7;SET 8 21.57;SET 5 55.70;SET 7 -87.48;STOP;SET 3 29.84;SET 8 33.36;SET 7 -78.72;SET 3 58.99;STOP;GET 7;SET 1 7.5;GET 1;"):byte(1, -1) }
local settings = {}
for k = 1, 8 do settings[k] = 0.0 end
local rate, unknown, total = 0, 0, 0.0
local function wordhash(w)
  local h = 0
  for k = 1, #w do h = (h * 31 + w:byte(k)) % 10007 end
  return h
end
local hset, hget, hrate, hzero = wordhash("SET"), wordhash("GET"), wordhash("RATE"), wordhash("ZERO")
local function parse()
  local state, h, ch, v, scale, neg, frac, slot = 0, 0, 0, 0.0, 1.0, false, false, 0
  for i = 1, #line do
    local c = line[i]
    if c == 59 then
      if h == hset then
        slot = ch
        local x = v / scale
        if neg then x = -x end
        settings[slot] = x
      elseif h == hget then
        total = total + settings[slot] * ch
      elseif h == hrate then
        rate = ch
      elseif h == hzero then
        for k = 1, 8 do settings[k] = 0.0 end
      else
        unknown = unknown + 1
      end
      state, h, ch, v, scale, neg, frac = 0, 0, 0, 0.0, 1.0, false, false
    elseif c == 32 then
      state = state + 1
    elseif state == 0 then
      h = (h * 31 + c) % 10007
    elseif state == 1 then
      ch = ch * 10 + c - 48
      if h == hget then slot = ch end
    elseif c == 45 then
      neg = true
    elseif c == 46 then
      frac = true
    else
      v = v * 10.0 + (c - 48)
      if frac then scale = scale * 10.0 end
    end
  end
end
for _ = 1, @M@ do
  parse()
  total = total + rate
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.4f", total + unknown))
