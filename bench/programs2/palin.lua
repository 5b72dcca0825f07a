-- The char arrays are tables of codes with their ready counts beside them.
local t = os.clock()
local text = { ("level radar sensor rotor probe civic gauge refer meter stats noon kayak value madam scale tenet level offset deed range solos drift racecar phase reviver pulse minim bias redder trace sagas input wow output peep signal repaper anode did cathode"):byte(1, -1) }
local ntext = #text
local word, rev, prev = {}, {}, {}
local nword, nrev, nprev = 0, 0, 0
local palins, ordered, total = 0, 0, 0
local function strcmp(a, na, b, nb)
  local k, r = 1, 0
  while true do
    if k > na or k > nb then r = na - nb; break end
    r = a[k] - b[k]
    if r ~= 0 then break end
    k = k + 1
  end
  return r
end
local function flip()
  local lo, hi = 1, ntext
  while lo < hi do
    text[lo], text[hi] = text[hi], text[lo]
    lo = lo + 1
    hi = hi - 1
  end
end
local function words()
  local i, n = 1, ntext
  nprev = 0
  while i <= n do
    nword = 0
    while i <= n do
      local c = text[i]
      if c == 32 then break end
      nword = nword + 1; word[nword] = c
      i = i + 1
    end
    i = i + 1
    nrev = 0
    for j = nword, 1, -1 do nrev = nrev + 1; rev[nrev] = word[j] end
    local same = 1
    if nword ~= nrev then same = 0 else
      for k = 1, nword do if word[k] ~= rev[k] then same = 0; break end end
    end
    palins = palins + same
    local r = strcmp(prev, nprev, word, nword)
    if r <= 0 then ordered = ordered + 1 end
    total = total + r
    for k = 1, nword do prev[k] = word[k] end
    nprev = nword
  end
end
for _ = 1, @M@ do flip(); words() end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %d", total + palins * 1000 + ordered * 1000000))
