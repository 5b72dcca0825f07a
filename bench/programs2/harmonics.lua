local t = os.clock()
local wave, amp = {}, {}
local total, best = 0.0, 0
local w = 2 * 3.14159265358979 / 64
for k = 1, 64 do
  wave[k] = 1.5 * math.sin(w * k) + 0.25 * math.sin(3 * w * k + 0.5) + 0.125 * math.cos(5 * w * k)
end
for _ = 1, @M@ do
  for h = 1, 8 do
    local re, im = 0.0, 0.0
    for k = 1, 64 do
      re = re + wave[k] * math.cos(w * h * k)
      im = im + wave[k] * math.sin(w * h * k)
    end
    amp[h] = math.sqrt(re * re + im * im) / 32
  end
  best = 1
  for h = 2, 8 do
    if amp[h] > amp[best] then best = h end
  end
  total = total + amp[best] + best
  wave[best * 8] = wave[best * 8] + 0.001
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.6f", total))
