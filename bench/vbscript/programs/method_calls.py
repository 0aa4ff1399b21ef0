class Counter:
    def __init__(self):
        self.total = 0

    def add(self, n):
        self.total = self.total + n

def run():
    c = Counter()
    for i in range(1, 1000001):
        c.add(i % 3)
    return c.total
