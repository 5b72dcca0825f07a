local t = os.clock()
local height = { 0, 0, 0 }
local moves, tallest, check, total = 0, 0, 0, 0
local function hanoi(n, from, to, via)
  if n == 0 then return end
  hanoi(n - 1, from, via, to)
  moves = moves + 1
  height[from] = height[from] - 1
  height[to] = height[to] + 1
  if height[to] > tallest then tallest = height[to] end
  check = (check + (from * 3 + to) * (moves % 7 + 1)) % 65521
  hanoi(n - 1, via, to, from)
end
for _ = 1, @M@ do
  height[1], height[2], height[3] = 10, 0, 0
  tallest = 0
  hanoi(10, 1, 3, 2)
  total = total + check + tallest + height[3]
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %d", total + moves))
