local Counter = {}
Counter.__index = Counter
function Counter.new() return setmetatable({total = 0}, Counter) end
function Counter:add(n) self.total = self.total + n end
local c = Counter.new()
for i = 1, 500000 do
    c:add(i % 3)
end
local items = {}
for i = 0, 999 do items[i] = (i * 7919) % 1000 end
for i = 0, 998 do
    for j = 0, 998 - i do
        if items[j] > items[j + 1] then
            items[j], items[j + 1] = items[j + 1], items[j]
        end
    end
end
print(c.total, items[0], items[999])
