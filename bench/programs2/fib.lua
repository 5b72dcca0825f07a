local t = os.clock()
local n, total = 18, 0
local function fib(k)
  if k < 2 then return k end
  return fib(k - 1) + fib(k - 2)
end
for _ = 1, @M@ do
  total = total + fib(n)
  if n == 20 then n = 18 else n = n + 1 end
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %d", total))
