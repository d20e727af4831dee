def build():
    s = ''
    for i in range(1, 100001):
        s = s + 'x'
    return s


if __name__ == "__main__":
    print(len(build()))
