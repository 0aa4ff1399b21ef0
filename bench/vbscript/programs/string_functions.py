# The same work as string_functions.vbs with str methods.
def run():
    total = 0
    for i in range(1, 200001):
        s = "  The quick brown fox " + str(i) + " jumps over the lazy dog  "
        t = s.strip(" ")
        total += len(t) + (t.find("fox") + 1) + (t.lower().find("lazy") + 1)
        t = t.upper().replace("O", "0")
        total += len(t[4:14]) + (t.rfind("0") + 1)
        parts = t.split(" ")
        total += (len(parts) - 1) + len("-".join(parts))
        total += len(t[:8][::-1] + t[-3:])
    return total
