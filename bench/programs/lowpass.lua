local t = os.clock()
local samples, out = {}, {}
local seed, spikes, y, k, limit, total = 12345, 0, 0.0, 0.125, 40.0, 0.0
for i = 1, 1000 do
  seed = (seed * 1103515245 + 12345) & 2147483647
  local v = (seed // 65536) % 1000 / 4.0
  if i % 20 == 0 then v = v + 100.0 end
  samples[i] = v
end
for _ = 1, @M@ do
  y = 0.0
  for i = 1, 1000 do
    local x = samples[i]
    local d = x - y
    if d < 0 then d = -d end
    if d > limit then
      spikes = spikes + 1
    else
      y = y + (x - y) * k
    end
    out[i] = y
  end
  for i = 1, 1000 do total = total + out[i] end
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.6f", total + spikes))
