local t = os.clock()
local chans, samples = {}, {}
for k = 1, 8 do chans[k] = {n = 0, sum = 0.0, lo = 0.0, hi = 0.0} end
local seed, total = 12345, 0.0
for i = 1, 1000 do
  seed = (seed * 1103515245 + 12345) & 2147483647
  samples[i] = ((seed // 65536) % 4001 - 2000) / 8.0
end
for k = 1, 8 do local c = chans[k]; c.lo = 1000.0; c.hi = -1000.0 end
for _ = 1, @M@ do
  for i = 1, 1000 do
    local x = samples[i]
    local c = chans[i % 8 + 1]
    c.n = c.n + 1
    c.sum = c.sum + x
    if x < c.lo then c.lo = x end
    if x > c.hi then c.hi = x end
  end
end
for k = 1, 8 do local c = chans[k]; total = total + c.n + c.sum + c.hi * k - c.lo * k end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.3f", total))
