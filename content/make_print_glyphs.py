#!/usr/bin/env python3
"""Draws the glyphs of the demo course's print preview toolbar as 24-bit BMP files.

    python3 content/make_print_glyphs.py [DEMO_FOLDER]

The files go to DEMO_FOLDER/content/img/print/ (default: content/demo).
"""
import os
import struct
import sys

SIZE = 24
BACKGROUND = (0xEC, 0xE8, 0xDC)  # the toolbar's colour, as the other glyphs of the course
INK = (0x2B, 0x3E, 0x57)
PAPER = (0xFF, 0xFF, 0xFF)
ACCENT = (0x3A, 0x5F, 0x8F)
RED = (0xC8, 0x42, 0x3B)
GREY = (0x9A, 0x9A, 0x9A)

DIGITS = {  # 3 x 5 pixels, rows top to bottom
    "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"],
    "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"],
    "#": ["101", "111", "101", "111", "101"],
}


class Canvas:
    def __init__(self):
        self.pixels = [[BACKGROUND] * SIZE for _ in range(SIZE)]

    def dot(self, x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.pixels[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.dot(x, y0, colour)
            self.dot(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.dot(x0, y, colour)
            self.dot(x1, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            self.fill(x, y, x + width - 1, y + width - 1, colour)

    def triangle(self, points, colour):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        for y in range(min(ys), max(ys) + 1):
            for x in range(min(xs), max(xs) + 1):
                if inside(points, x, y):
                    self.dot(x, y, colour)

    def ring(self, cx, cy, radius, colour, width=2):
        for y in range(SIZE):
            for x in range(SIZE):
                distance = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if radius - width < distance <= radius:
                    self.dot(x, y, colour)

    def text(self, x, y, characters, colour):
        for character in characters:
            for row, bits in enumerate(DIGITS[character]):
                for column, bit in enumerate(bits):
                    if bit == "1":
                        self.dot(x + column, y + row, colour)
            x += 4

    def page(self, x0, y0, x1, y1):
        self.fill(x0, y0, x1, y1, PAPER)
        self.frame(x0, y0, x1, y1, INK)

    def bmp(self):
        row_bytes = SIZE * 3
        padding = (4 - row_bytes % 4) % 4
        data = bytearray()
        for row in reversed(self.pixels):  # bottom-up
            for r, g, b in row:
                data += bytes((b, g, r))
            data += b"\0" * padding
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        return header + info + bytes(data)


def inside(points, x, y):
    (ax, ay), (bx, by), (cx, cy) = points

    def side(px, py, qx, qy):
        return (x - qx) * (py - qy) - (px - qx) * (y - qy)

    d1, d2, d3 = side(ax, ay, bx, by), side(bx, by, cx, cy), side(cx, cy, ax, ay)
    negative = d1 < 0 or d2 < 0 or d3 < 0
    positive = d1 > 0 or d2 > 0 or d3 > 0
    return not (negative and positive)


def printer(c):
    c.page(7, 2, 16, 9)
    c.fill(3, 9, 20, 16, INK)
    c.fill(5, 11, 6, 12, (0x7C, 0xC5, 0x76))
    c.page(7, 14, 16, 21)
    c.line(9, 17, 14, 17, GREY)
    c.line(9, 19, 13, 19, GREY)


def paged(c, digits):
    c.page(5, 2, 18, 21)
    c.text(12 - 2 * len(digits), 10, digits, ACCENT)


def arrow_left(c, x):
    c.triangle([(x, 12), (x + 7, 5), (x + 7, 19)], ACCENT)


def arrow_right(c, x):
    c.triangle([(x + 7, 12), (x, 5), (x, 19)], ACCENT)


def magnifier(c):
    c.ring(10, 10, 7, INK)
    c.line(15, 15, 20, 20, INK, 2)


def glyph_first(c):
    c.fill(5, 5, 6, 19, ACCENT)
    arrow_left(c, 9)


def glyph_last(c):
    arrow_right(c, 8)
    c.fill(17, 5, 18, 19, ACCENT)


def glyph_goto(c):
    c.page(10, 3, 20, 20)
    c.line(2, 12, 12, 12, RED, 2)
    c.triangle([(15, 12), (10, 7), (10, 17)], RED)


def glyph_two(c):
    c.page(2, 4, 11, 19)
    c.page(13, 4, 22, 19)


def glyph_fit(c):
    c.page(8, 6, 15, 17)
    for x, y, dx, dy in ((2, 2, 1, 1), (21, 2, -1, 1), (2, 21, 1, -1), (21, 21, -1, -1)):
        c.line(x, y, x + 4 * dx, y, ACCENT)
        c.line(x, y, x, y + 4 * dy, ACCENT)


def glyph_fit_width(c):
    c.page(7, 4, 16, 19)
    c.line(1, 12, 22, 12, ACCENT)
    c.triangle([(1, 12), (4, 9), (4, 15)], ACCENT)
    c.triangle([(22, 12), (19, 9), (19, 15)], ACCENT)


def glyph_move(c):
    c.fill(6, 11, 17, 20, INK)
    for x in (6, 9, 12, 15):
        c.fill(x, 4 + (x % 3), x + 1, 11, INK)
    c.line(17, 13, 20, 9, INK, 2)


def glyph_print_zoom(c):
    c.page(3, 2, 13, 16)
    c.text(5, 6, "#", GREY)
    c.ring(15, 15, 6, INK)
    c.line(19, 19, 22, 22, INK, 2)


def glyph_orient(c):
    c.page(3, 2, 12, 15)
    c.page(8, 11, 21, 20)
    c.line(15, 4, 19, 8, RED)
    c.triangle([(19, 9), (16, 9), (19, 6)], RED)


def glyph_close(c):
    c.line(5, 5, 17, 17, RED, 2)
    c.line(17, 5, 5, 17, RED, 2)


GLYPHS = {
    "print": printer,
    "print_odd": lambda c: paged(c, "13"),
    "print_even": lambda c: paged(c, "24"),
    "first": glyph_first,
    "prev": lambda c: arrow_left(c, 7),
    "next": lambda c: arrow_right(c, 9),
    "last": glyph_last,
    "goto": glyph_goto,
    "one": lambda c: c.page(6, 3, 17, 20),
    "two": glyph_two,
    "fit": glyph_fit,
    "fit_width": glyph_fit_width,
    "zoom": magnifier,
    "move": glyph_move,
    "print_zoom": glyph_print_zoom,
    "num": lambda c: paged(c, "#"),
    "orient": glyph_orient,
    "close": glyph_close,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    demo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "demo")
    folder = os.path.join(demo, "content", "img", "print")
    os.makedirs(folder, exist_ok=True)
    for name, draw in GLYPHS.items():
        canvas = Canvas()
        draw(canvas)
        with open(os.path.join(folder, name + ".bmp"), "wb") as out:
            out.write(canvas.bmp())


if __name__ == "__main__":
    main()
