return function()
    local s = ""
    for i = 1, 200000 do
        s = s .. string.char(65 + i % 26)
    end
    return #s
end
