# The same work as regexp.vbs with the re module.
import re


def run():
    r = re.compile(r"(\w+)@(\w+)\.com")
    text = "contact alice@example.com or bob@test.com for info; carol@site.org is not matched"
    total = 0
    for i in range(1, 20001):
        ms = list(r.finditer(text + str(i)))
        total += len(ms)
        for m in ms:
            total += len(m.group(1)) + m.start()
        total += len(r.sub(r"\2 at \1", text))
        if r.search("user" + str(i) + "@host.com"):
            total += 1
    r2 = re.compile(r"^\s*(\d+)\s*,\s*(\d+)\s*$")
    for i in range(1, 20001):
        m = r2.search(" " + str(i) + " , " + str(i * 2) + " ")
        total += int(m.group(2))
    return total
