-- A QEL CHAR holds a signed byte: char() stores as APP and = store into a
-- char array.
local t = os.clock()
local src, packed, unpacked = {}, {}, {}
local nsrc, npacked, nunpacked = 0, 0, 0
local seed, runs, pass, total = 12345, 0, 0, 0
local function char(v) v = v & 255; if v > 127 then v = v - 256 end return v end
local function rand()
  seed = (seed * 1103515245 + 12345) & 2147483647
  return seed // 65536
end
local function encode()
  npacked = 0
  local n, p = nsrc, 1
  while p <= n do
    local cur = src[p]
    local run = 1
    while p + run <= n and src[p + run] == cur and run < 250 do run = run + 1 end
    npacked = npacked + 1; packed[npacked] = char(run)
    npacked = npacked + 1; packed[npacked] = cur
    p = p + run
  end
end
local function decode()
  nunpacked = 0
  local q = 1
  for _ = 1, npacked // 2 do
    local cnt = packed[q] & 255
    for _ = 1, cnt do nunpacked = nunpacked + 1; unpacked[nunpacked] = packed[q + 1] end
    q = q + 2
  end
end
local function same()
  if nsrc ~= nunpacked then return 0 end
  for k = 1, nsrc do if src[k] ~= unpacked[k] then return 0 end end
  return 1
end
while nsrc <= 1200 do
  local c = rand() % 6 + 65
  local len
  if runs % 9 == 8 then len = rand() % 100 + 100 else len = rand() % 12 + 1 end
  for _ = 1, len do nsrc = nsrc + 1; src[nsrc] = c end
  runs = runs + 1
end
for _ = 1, @M@ do
  encode()
  decode()
  total = total + same() + npacked
  for i = 1, npacked do total = total + packed[i] * i end
  pass = pass + 1
  src[pass * 37 % nsrc + 1] = pass % 6 + 65
end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %d", total))
