local t = os.clock()
local data, ring, avg = {}, {}, {}
local seed, k, running, total = 12345, 0, 0, 0.0
for i = 1, 1000 do
  seed = (seed * 1103515245 + 12345) & 2147483647
  data[i] = (seed // 65536) % 4096
end
for _ = 1, @M@ do
  running = 0; k = 0
  for i = 1, 16 do ring[i] = 0 end
  for i = 1, 1000 do
    running = running - ring[k + 1] + data[i]
    ring[k + 1] = data[i]
    k = (k + 1) % 16
    avg[i] = running / 16.0
  end
  for i = 1, 1000 do total = total + avg[i] end
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.4f", total))
