-- A reference is an upvalue here: the work reaches the variables of the
-- enclosing function through the closure.
local function main()
  local i, acc, total = @Z@, @Z@, 0
  local function work()
    for _ = 1, @M@ do
      i = @Z@
      for _ = 1, 99 do i = i + 1; acc = i - acc end
      total = total + acc
    end
  end
  local t = os.clock()
  work()
  print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.0f", total))
end
main()
