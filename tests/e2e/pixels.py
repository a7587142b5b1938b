#!/usr/bin/env python3
"""Reads what a screenshot shows, for the end-to-end scripts: one binary PPM (P6) in, one answer out.

    pixels.py SHOT.ppm pixel X Y          -> RRGGBB
    pixels.py SHOT.ppm dark X Y W H       -> share of dark pixels (luma below half), 0 to 1
    pixels.py SHOT.ppm red X Y W H        -> 1 when the rectangle is mostly pure red, else 0
    pixels.py SHOT.ppm row-of X RRGGBB    -> the first row (from the top) whose pixel in column X has that colour
    pixels.py SHOT.ppm pixels X Y ...     -> RRGGBB of each point, one per line ("-" outside the shot)
    pixels.py SHOT.ppm darks W H X Y ...  -> the dark share of each W x H rectangle, one per line
"""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise SystemExit("not an 8-bit binary PPM: " + path)
    return int(fields[1]), int(fields[2]), data[pos + 1:]


def main(argv):
    width, height, pixels = read_ppm(argv[1])

    def rgb(x, y):
        if not (0 <= x < width and 0 <= y < height):
            raise SystemExit("outside the shot: %d,%d" % (x, y))
        i = (y * width + x) * 3
        return pixels[i], pixels[i + 1], pixels[i + 2]

    def region(args):
        x, y, w, h = (int(a) for a in args)
        return [rgb(px, py) for py in range(y, y + h) for px in range(x, x + w)]

    command = argv[2]
    if command == "pixel":
        print("%02X%02X%02X" % rgb(int(argv[3]), int(argv[4])))
    elif command == "dark":
        area = region(argv[3:7])
        dark = sum(1 for r, g, b in area if 0.299 * r + 0.587 * g + 0.114 * b < 128)
        print("%.4f" % (dark / len(area)))
    elif command == "red":
        area = region(argv[3:7])
        red = sum(1 for r, g, b in area if r > 230 and g < 25 and b < 25)
        print(1 if red >= 0.9 * len(area) else 0)
    elif command == "row-of":
        x, wanted = int(argv[3]), argv[4].upper()
        for y in range(height):
            if "%02X%02X%02X" % rgb(x, y) == wanted:
                print(y)
                return
        raise SystemExit(1)
    elif command == "pixels":
        points = [int(a) for a in argv[3:]]
        for x, y in zip(points[0::2], points[1::2]):
            inside = 0 <= x < width and 0 <= y < height
            print("%02X%02X%02X" % rgb(x, y) if inside else "-")
    elif command == "darks":
        w, h = argv[3], argv[4]
        corners = argv[5:]
        for x, y in zip(corners[0::2], corners[1::2]):
            area = region([x, y, w, h])
            dark = sum(1 for r, g, b in area if 0.299 * r + 0.587 * g + 0.114 * b < 128)
            print("%.4f" % (dark / len(area)))
    else:
        raise SystemExit("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv)
