"""The illustrations and toolbar glyphs of the demo book."""
import math
import random

from raster import Canvas, mix, rgb, save

SKY_TOP, SKY_LOW = rgb('#7fb6e6'), rgb('#dcefff')


def sky(c, horizon, top=SKY_TOP, low=SKY_LOW):
    c.vgradient(0, horizon, top, low)


def cloud(c, x, y, size, colour=(255, 255, 255)):
    for dx, dy, r in ((0, 0, 1.0), (0.9, -0.35, 0.8), (1.8, 0, 0.9), (0.9, 0.25, 0.9), (-0.8, 0.15, 0.7)):
        c.circle(x + dx * size, y + dy * size, r * size, colour)


def sun(c, x, y, r):
    for k in range(4, 0, -1):
        c.circle(x, y, r * (1 + 0.25 * k), rgb('#fff3b0'), 0.25)
    c.circle(x, y, r, rgb('#ffd84a'))


def hills(c, base, amplitude, colour, seed, step=6, top=None):
    rnd = random.Random(seed)
    phase = rnd.random() * 6
    pts = [(0, c.h)]
    for x in range(0, c.w + step, step):
        y = base - amplitude * (0.6 * math.sin(x / 53 + phase) + 0.4 * math.sin(x / 23 + phase * 2))
        pts.append((x, y))
    pts.append((c.w, c.h))
    c.polygon(pts, colour)


def fir(c, x, ground, height, colour=rgb('#2f6b3a'), dark=rgb('#23502b')):
    c.rect(x - height * 0.04, ground - height * 0.15, x + height * 0.04, ground, rgb('#5a3b22'))
    tiers = 4
    for i in range(tiers):
        top = ground - height + i * height * 0.2
        bottom = top + height * 0.38
        half = height * (0.14 + 0.07 * i)
        c.polygon([(x, top), (x + half, bottom), (x - half, bottom)], colour if i % 2 == 0 else dark)


def birch(c, x, ground, height, crown=rgb('#6fae3f')):
    rnd = random.Random(int(x * 7 + height))
    w = max(2.0, height * 0.05)
    for k in range(5):
        c.circle(x + rnd.uniform(-0.22, 0.22) * height, ground - height * rnd.uniform(0.6, 0.9),
                 height * rnd.uniform(0.16, 0.24), mix(crown, (40, 90, 30), rnd.random() * 0.3))
    c.rect(x - w / 2, ground - height * 0.85, x + w / 2, ground, rgb('#f4f1e8'))
    for k in range(int(height / 9)):
        y = ground - rnd.uniform(0.05, 0.8) * height
        side = rnd.choice((-1, 1))
        c.rect(x - w / 2 if side < 0 else x, y, x if side < 0 else x + w / 2, y + max(1, w * 0.35),
               rgb('#2b2b2b'))


def broadleaf(c, x, ground, height, crown=rgb('#4f8f35')):
    rnd = random.Random(int(x * 13 + height))
    c.rect(x - height * 0.05, ground - height * 0.5, x + height * 0.05, ground, rgb('#6b4a2b'))
    for k in range(7):
        c.circle(x + rnd.uniform(-0.3, 0.3) * height, ground - height * rnd.uniform(0.55, 0.85),
                 height * rnd.uniform(0.18, 0.27), mix(crown, (30, 70, 25), rnd.random() * 0.35))


def mushroom(c, x, ground, size):
    c.rect(x - size * 0.25, ground - size, x + size * 0.25, ground, rgb('#f3ead7'))
    c.ellipse(x, ground - size, size * 0.8, size * 0.45, rgb('#d8352a'))
    c.rect(x - size * 0.9, ground - size, x + size * 0.9, ground - size * 0.7, rgb('#f3ead7'))
    for dx in (-0.4, 0.1, 0.45):
        c.circle(x + dx * size, ground - size * 1.15, size * 0.1, (255, 255, 255))


def flower(c, x, y, size, petals=rgb('#ffffff'), centre=rgb('#f2c12e')):
    c.line(x, y, x + size * 0.3, y + size * 3, max(1, size * 0.25), rgb('#3f7f2a'))
    for k in range(6):
        a = k * math.pi / 3
        c.circle(x + math.cos(a) * size * 0.7, y + math.sin(a) * size * 0.7, size * 0.55, petals)
    c.circle(x, y, size * 0.5, centre)


def bell(c, x, y, size):
    c.line(x, y - size, x + size * 0.2, y + size * 3, max(1, size * 0.22), rgb('#3f7f2a'))
    c.polygon([(x - size * 0.6, y + size * 0.6), (x - size * 0.4, y - size * 0.5), (x + size * 0.4, y - size * 0.5),
               (x + size * 0.6, y + size * 0.6)], rgb('#6c63c9'))


def butterfly(c, x, y, size, colour):
    c.ellipse(x - size * 0.6, y - size * 0.3, size * 0.6, size * 0.5, colour)
    c.ellipse(x + size * 0.6, y - size * 0.3, size * 0.6, size * 0.5, colour)
    c.ellipse(x - size * 0.45, y + size * 0.35, size * 0.4, size * 0.35, mix(colour, (255, 255, 255), 0.3))
    c.ellipse(x + size * 0.45, y + size * 0.35, size * 0.4, size * 0.35, mix(colour, (255, 255, 255), 0.3))
    c.ellipse(x, y, size * 0.12, size * 0.6, rgb('#3a2a1a'))


def water(c, top, colour_top, colour_low, x0=0, x1=None):
    c.vgradient(top, c.h, colour_top, colour_low, x0, x1)


def waves(c, y0, y1, seed, colour=(235, 246, 255)):
    rnd = random.Random(seed)
    for k in range(int((y1 - y0) * c.w / 900)):
        x, y = rnd.uniform(0, c.w), rnd.uniform(y0, y1)
        length = 6 + (y - y0) / (y1 - y0 + 1) * 18
        c.line(x, y, x + length, y, 1.2, colour)


def reed(c, x, ground, height):
    c.line(x, ground, x + height * 0.05, ground - height, max(1, height * 0.035), rgb('#5d7f2a'))
    c.ellipse(x + height * 0.05, ground - height * 0.82, height * 0.05, height * 0.13, rgb('#6b4424'))


def bird(c, x, y, size, colour=rgb('#333333')):
    c.polyline([(x - size, y - size * 0.3), (x - size * 0.45, y - size * 0.45), (x, y)], max(1, size * 0.18), colour)
    c.polyline([(x, y), (x + size * 0.45, y - size * 0.45), (x + size, y - size * 0.3)], max(1, size * 0.18), colour)


# ---- the illustrations

def title_picture(w=480, h=260):
    c = Canvas(w, h)
    sky(c, h * 0.62)
    sun(c, w * 0.8, h * 0.2, h * 0.08)
    cloud(c, w * 0.15, h * 0.17, h * 0.05)
    cloud(c, w * 0.52, h * 0.1, h * 0.035)
    hills(c, h * 0.55, h * 0.05, rgb('#9cc4a0'), 1)
    hills(c, h * 0.62, h * 0.06, rgb('#6fa35e'), 2)
    for i in range(26):
        x = i * w / 25 + (i % 3) * 3
        (fir if i % 3 else birch)(c, x, h * 0.66 + (i % 2) * 3, h * (0.2 + 0.05 * (i % 4)))
    c.vgradient(h * 0.66, h, rgb('#86c05a'), rgb('#5d9a3c'))
    river = [(w * 0.42, h * 0.66), (w * 0.5, h * 0.66), (w * 0.62, h * 0.78), (w * 0.58, h),
             (w * 0.3, h), (w * 0.44, h * 0.8)]
    c.polygon(river, rgb('#5d9fd6'))
    c.polygon([(w * 0.45, h * 0.68), (w * 0.49, h * 0.68), (w * 0.56, h * 0.8), (w * 0.5, h), (w * 0.42, h),
               (w * 0.47, h * 0.8)], rgb('#7fb8e3'))
    rnd = random.Random(5)
    for k in range(40):
        x, y = rnd.uniform(0, w), rnd.uniform(h * 0.72, h * 0.97)
        if w * 0.28 < x < w * 0.64:
            continue
        flower(c, x, y, rnd.uniform(1.5, 3), rnd.choice([rgb('#ffffff'), rgb('#f7e06b'), rgb('#e9a0c8')]))
    bird(c, w * 0.3, h * 0.25, 7)
    bird(c, w * 0.36, h * 0.3, 5)
    return c


def forest_picture(w=360, h=220):
    c = Canvas(w, h)
    sky(c, h * 0.55, rgb('#9cc7ea'), rgb('#e8f4ff'))
    hills(c, h * 0.5, h * 0.04, rgb('#7ea987'), 3)
    for i in range(16):
        fir(c, i * w / 15, h * 0.62, h * 0.32, rgb('#4e8a5a'), rgb('#437a4e'))
    c.vgradient(h * 0.6, h, rgb('#6b9a3e'), rgb('#4a7a2c'))
    rnd = random.Random(7)
    trees = sorted(((rnd.uniform(0, w), rnd.uniform(0.72, 0.98) * h, rnd.choice('fbbl')) for _ in range(13)),
                   key=lambda t: t[1])
    for x, ground, kind in trees:
        height = h * (0.35 + (ground / h - 0.7) * 1.4)
        {'f': fir, 'b': birch, 'l': broadleaf}[kind](c, x, ground, height)
    for x, size in ((w * 0.2, 7), (w * 0.27, 5), (w * 0.7, 6)):
        mushroom(c, x, h * 0.95, size)
    for k in range(30):
        x, y = rnd.uniform(0, w), rnd.uniform(h * 0.85, h)
        c.circle(x, y, 1.6, rgb('#1d3f8f') if k % 2 else rgb('#c3223a'))
    return c


def meadow_picture(w=360, h=220):
    c = Canvas(w, h)
    sky(c, h * 0.45)
    sun(c, w * 0.15, h * 0.15, h * 0.07)
    cloud(c, w * 0.6, h * 0.14, h * 0.05)
    for i in range(22):
        broadleaf(c, i * w / 20, h * 0.45, h * 0.14, rgb('#5b8f46'))
    c.vgradient(h * 0.43, h, rgb('#a6d36a'), rgb('#5f9e3a'))
    rnd = random.Random(11)
    items = sorted(((rnd.uniform(0, w), rnd.uniform(h * 0.48, h * 0.98)) for _ in range(90)), key=lambda p: p[1])
    for x, y in items:
        size = 1.2 + (y / h - 0.45) * 6
        kind = rnd.random()
        if kind < 0.45:
            flower(c, x, y, size)
        elif kind < 0.65:
            bell(c, x, y, size)
        elif kind < 0.85:
            flower(c, x, y, size, rgb('#f5d02c'), rgb('#e08a1e'))
        else:
            flower(c, x, y, size, rgb('#d94a6a'), rgb('#7a1d33'))
    butterfly(c, w * 0.45, h * 0.4, 8, rgb('#f08a24'))
    butterfly(c, w * 0.7, h * 0.55, 6, rgb('#4aa3df'))
    return c


def river_picture(w=360, h=220):
    c = Canvas(w, h)
    sky(c, h * 0.42)
    cloud(c, w * 0.2, h * 0.12, h * 0.045)
    cloud(c, w * 0.72, h * 0.2, h * 0.035)
    hills(c, h * 0.42, h * 0.04, rgb('#6f9f68'), 4)
    for i in range(18):
        (fir if i % 2 else broadleaf)(c, i * w / 17, h * 0.44, h * 0.16)
    c.vgradient(h * 0.43, h, rgb('#7fb04c'), rgb('#5c8f36'))
    river = [(w * 0.35, h * 0.44), (w * 0.62, h * 0.44), (w * 0.85, h * 0.62), (w, h * 0.75), (w, h),
             (w * 0.05, h), (w * 0.3, h * 0.7), (w * 0.45, h * 0.55)]
    c.polygon(river, rgb('#4d8fcb'))
    c.polygon([(w * 0.4, h * 0.46), (w * 0.58, h * 0.46), (w * 0.75, h * 0.62), (w * 0.88, h * 0.8), (w * 0.7, h),
               (w * 0.25, h), (w * 0.38, h * 0.72), (w * 0.48, h * 0.56)], rgb('#69a6da'))
    waves(c, h * 0.5, h, 5)
    for x in range(4, int(w * 0.3), 7):
        reed(c, x + (x % 3), h * (0.9 + (x % 5) * 0.02), h * (0.22 + (x % 4) * 0.03))
    for x, y in ((w * 0.55, h * 0.85), (w * 0.62, h * 0.9)):
        c.ellipse(x, y, 13, 4, rgb('#3f8a3a'))
        flower(c, x, y - 3, 3, rgb('#ffffff'), rgb('#f2c12e'))
    bird(c, w * 0.55, h * 0.2, 8)
    return c


def swamp_picture(w=360, h=220):
    c = Canvas(w, h)
    sky(c, h * 0.45, rgb('#a9c3d8'), rgb('#e9f0f3'))
    for i in range(14):
        birch(c, i * w / 13 + 5, h * 0.47, h * 0.15, rgb('#7c9f4c'))
        fir(c, i * w / 13 + 14, h * 0.47, h * 0.13, rgb('#5b7f4a'), rgb('#506f40'))
    c.vgradient(h * 0.45, h, rgb('#8a9a4e'), rgb('#6c7a3a'))
    rnd = random.Random(3)
    for k in range(9):
        x, y = rnd.uniform(0, w), rnd.uniform(h * 0.55, h * 0.95)
        c.ellipse(x, y, 30 + y / h * 20, 5 + y / h * 4, rgb('#7a9bb0'))
    for k in range(28):
        x, y = rnd.uniform(0, w), rnd.uniform(h * 0.55, h)
        c.ellipse(x, y, 10 + y / h * 10, 4 + y / h * 4, rgb('#a3b14f'))
        for j in range(3):
            c.circle(x + rnd.uniform(-6, 6), y - 2, 1.5 + y / h, rgb('#c0203a'))
    # a crane
    x, y = w * 0.72, h * 0.62
    c.line(x - 2, y, x - 4, y + 28, 1.5, rgb('#333333'))
    c.line(x + 2, y, x + 3, y + 28, 1.5, rgb('#333333'))
    c.ellipse(x, y - 4, 14, 7, rgb('#9a9da3'))
    c.polygon([(x + 10, y - 8), (x + 16, y - 30), (x + 19, y - 30), (x + 14, y - 6)], rgb('#9a9da3'))
    c.circle(x + 18, y - 31, 3, rgb('#222222'))
    c.circle(x + 18.5, y - 33, 1.2, rgb('#dd2222'))
    c.line(x + 20, y - 31, x + 28, y - 29, 1.4, rgb('#555555'))
    c.polygon([(x - 12, y - 6), (x - 22, y), (x - 10, y + 1)], rgb('#333333'))
    return c


def field_picture(w=360, h=220):
    c = Canvas(w, h)
    sky(c, h * 0.4, rgb('#6fa8dc'), rgb('#d8ecfb'))
    sun(c, w * 0.78, h * 0.12, h * 0.06)
    cloud(c, w * 0.25, h * 0.15, h * 0.04)
    for i in range(26):
        broadleaf(c, i * w / 25, h * 0.4, h * 0.1, rgb('#547e3c'))
    c.vgradient(h * 0.39, h, rgb('#f1d47a'), rgb('#d9a83c'))
    vanishing = (w * 0.5, h * 0.36)
    for k in range(-12, 13):
        x = w * 0.5 + k * w * 0.09
        c.line(vanishing[0] + k * 6, h * 0.4, x, h, 1.0 + abs(k) * 0.05, rgb('#cf9b33'))
    rnd = random.Random(9)
    for k in range(70):
        x = rnd.uniform(0, w)
        base = h * rnd.uniform(0.82, 1.02)
        c.line(x, base, x + 2, base - 28, 1.0, rgb('#b07f22'))
        for j in range(5):
            c.ellipse(x + 2 - j * 0.1, base - 28 + j * 3.5, 1.6, 2.2, rgb('#e2b448'))
    for x in (w * 0.12, w * 0.31, w * 0.86):
        flower(c, x, h * 0.92, 3, rgb('#3b6fd1'), rgb('#223f8a'))
    bird(c, w * 0.45, h * 0.14, 5)
    return c


def mountains_picture(w=360, h=220):
    c = Canvas(w, h)
    sky(c, h * 0.75, rgb('#5f97cf'), rgb('#d9e9f7'))
    cloud(c, w * 0.1, h * 0.15, h * 0.04)
    peaks = [(-20, 0.75, 0), (60, 0.3, 1), (150, 0.12, 2), (250, 0.25, 3), (330, 0.4, 4), (400, 0.75, 5)]
    for i, (x, top, _) in enumerate(peaks[1:-1], 1):
        px = x * w / 360
        py = top * h
        left, right = peaks[i - 1][0] * w / 360, peaks[i + 1][0] * w / 360
        base = h * 0.75
        c.polygon([(left, base), (px, py), (right, base)], mix(rgb('#6d7c8f'), rgb('#4f5d6e'), i / 5))
        c.polygon([(px, py), (px + (right - px) * 0.5, py + (base - py) * 0.5), (px, base)],
                  mix(rgb('#56647a'), rgb('#3f4b5c'), i / 5))
        snow = 0.22
        c.polygon([(px, py), (px + (right - px) * snow, py + (base - py) * snow),
                   (px + (right - px) * snow * 0.4, py + (base - py) * snow * 1.15),
                   (px - (px - left) * snow * 0.2, py + (base - py) * snow * 0.9),
                   (px - (px - left) * snow, py + (base - py) * snow)], (250, 252, 255))
    hills(c, h * 0.8, h * 0.03, rgb('#6e9f5a'), 8)
    c.vgradient(h * 0.83, h, rgb('#9ccd6a'), rgb('#6ea544'))
    for i in range(12):
        fir(c, i * w / 11 + 8, h * 0.86 + (i % 2) * 4, h * 0.14)
    c.polygon([(w * 0.55, h), (w * 0.6, h * 0.86), (w * 0.66, h * 0.86), (w * 0.75, h)], rgb('#c9b07a'))
    return c


def city_picture(w=360, h=220):
    c = Canvas(w, h)
    sky(c, h * 0.7, rgb('#8fbde6'), rgb('#eef6fd'))
    rnd = random.Random(2)
    x = 0
    while x < w:
        bw, bh = rnd.uniform(28, 48), rnd.uniform(0.25, 0.5) * h
        colour = rnd.choice([rgb('#c9b9a3'), rgb('#b0a8a0'), rgb('#d8c7a8'), rgb('#a9b4bf')])
        c.rect(x, h * 0.68 - bh, x + bw, h * 0.7, colour)
        for wy in range(int(h * 0.68 - bh + 6), int(h * 0.66), 11):
            for wx in range(int(x + 5), int(x + bw - 6), 9):
                c.rect(wx, wy, wx + 5, wy + 6, rgb('#f7e7a2') if rnd.random() < 0.3 else rgb('#6f8ca6'))
        x += bw + rnd.uniform(2, 8)
    c.rect(0, h * 0.7, w, h * 0.78, rgb('#8d8d8d'))
    for k in range(12):
        c.rect(k * 32 + 4, h * 0.735, k * 32 + 20, h * 0.745, (240, 240, 240))
    c.vgradient(h * 0.78, h, rgb('#8cc45c'), rgb('#5f9b3c'))
    c.rect(0, h * 0.86, w, h * 0.9, rgb('#d9c9a0'))
    for i in range(7):
        (broadleaf if i % 2 else birch)(c, i * w / 6.5 + 20, h * 0.86, h * 0.3)
    c.rect(w * 0.42, h * 0.9, w * 0.55, h * 0.92, rgb('#7a4f2a'))
    c.rect(w * 0.43, h * 0.92, w * 0.44, h * 0.96, rgb('#444444'))
    c.rect(w * 0.53, h * 0.92, w * 0.54, h * 0.96, rgb('#444444'))
    for x, y in ((w * 0.2, h * 0.15), (w * 0.26, h * 0.2), (w * 0.7, h * 0.1)):
        bird(c, x, y, 5)
    # a bird feeder on the nearest tree
    c.rect(w * 0.78, h * 0.62, w * 0.83, h * 0.66, rgb('#9a6b3c'))
    c.polygon([(w * 0.775, h * 0.62), (w * 0.805, h * 0.59), (w * 0.835, h * 0.62)], rgb('#7a4f2a'))
    return c


def seasons_picture(w=400, h=250):
    c = Canvas(w, h, rgb('#ffffff'))
    pw, ph = w / 2, h / 2
    rnd = random.Random(4)

    def panel(col, row, sky_top, sky_low, ground_top, ground_low, draw):
        x0, y0 = col * pw, row * ph
        c.vgradient(y0, y0 + ph * 0.6, sky_top, sky_low, x0, x0 + pw)
        c.vgradient(y0 + ph * 0.6, y0 + ph, ground_top, ground_low, x0, x0 + pw)
        draw(x0, y0)

    def spring(x0, y0):
        sun(c, x0 + pw * 0.8, y0 + ph * 0.2, 9)
        for k in range(6):
            c.ellipse(x0 + rnd.uniform(10, pw - 10), y0 + rnd.uniform(ph * 0.7, ph * 0.95), 14, 3, (250, 250, 250))
        birch(c, x0 + pw * 0.3, y0 + ph * 0.75, ph * 0.55, rgb('#b5df7a'))
        for k in range(5):
            flower(c, x0 + rnd.uniform(pw * 0.5, pw - 8), y0 + rnd.uniform(ph * 0.68, ph * 0.86), 2,
                   rgb('#f7e06b'), rgb('#e08a1e'))
        bird(c, x0 + pw * 0.55, y0 + ph * 0.2, 5)
        bird(c, x0 + pw * 0.62, y0 + ph * 0.28, 4)

    def summer(x0, y0):
        sun(c, x0 + pw * 0.2, y0 + ph * 0.2, 11)
        broadleaf(c, x0 + pw * 0.65, y0 + ph * 0.78, ph * 0.62, rgb('#3f8f2c'))
        for k in range(9):
            flower(c, x0 + rnd.uniform(8, pw - 8), y0 + rnd.uniform(ph * 0.7, ph * 0.92), 2)

    def autumn(x0, y0):
        cloud(c, x0 + pw * 0.2, y0 + ph * 0.2, 8, rgb('#e1e4e8'))
        broadleaf(c, x0 + pw * 0.45, y0 + ph * 0.8, ph * 0.6, rgb('#e08a1e'))
        for k in range(22):
            c.ellipse(x0 + rnd.uniform(6, pw - 6), y0 + rnd.uniform(ph * 0.3, ph * 0.98), 2.2, 1.4,
                      rnd.choice([rgb('#e0621e'), rgb('#f2b233'), rgb('#b5421a')]))
        bird(c, x0 + pw * 0.75, y0 + ph * 0.15, 4)
        bird(c, x0 + pw * 0.82, y0 + ph * 0.22, 4)
        bird(c, x0 + pw * 0.68, y0 + ph * 0.22, 4)

    def winter(x0, y0):
        fir(c, x0 + pw * 0.3, y0 + ph * 0.85, ph * 0.6)
        for k in range(4):
            c.polygon([(x0 + pw * 0.3, y0 + ph * (0.25 + 0.12 * k)), (x0 + pw * (0.36 + 0.03 * k), y0 + ph * (0.33 + 0.12 * k)),
                       (x0 + pw * (0.24 - 0.03 * k), y0 + ph * (0.33 + 0.12 * k))], (250, 252, 255))
        c.ellipse(x0 + pw * 0.7, y0 + ph * 0.82, 12, 9, (255, 255, 255))
        c.circle(x0 + pw * 0.7, y0 + ph * 0.66, 8, (255, 255, 255))
        c.circle(x0 + pw * 0.7, y0 + ph * 0.54, 6, (255, 255, 255))
        c.polygon([(x0 + pw * 0.7 + 5, y0 + ph * 0.54), (x0 + pw * 0.7 + 11, y0 + ph * 0.555),
                   (x0 + pw * 0.7 + 5, y0 + ph * 0.57)], rgb('#f08a24'))
        for k in range(40):
            c.circle(x0 + rnd.uniform(2, pw - 2), y0 + rnd.uniform(2, ph - 2), 1.1, (255, 255, 255))

    panel(0, 0, rgb('#8fc3ee'), rgb('#dff0ff'), rgb('#9fcf6a'), rgb('#77a94a'), spring)
    panel(1, 0, rgb('#4f9ee8'), rgb('#cfe8ff'), rgb('#6fbf4a'), rgb('#4a9a2f'), summer)
    panel(0, 1, rgb('#a9b7c6'), rgb('#e6e9ec'), rgb('#c9a35a'), rgb('#9c7a3a'), autumn)
    panel(1, 1, rgb('#9aaec4'), rgb('#e8eef5'), rgb('#f4f7fb'), rgb('#dfe7f0'), winter)
    c.rect(pw - 1.5, 0, pw + 1.5, h, (255, 255, 255))
    c.rect(0, ph - 1.5, w, ph + 1.5, (255, 255, 255))
    return c


def leaf_icon(size=24):
    c = Canvas(size, size, rgb('#fff8e1'))
    c.polygon([(3, 21), (5, 9), (12, 3), (21, 2), (20, 11), (14, 18)], rgb('#5aa33c'))
    c.line(4, 20, 17, 6, 1.3, rgb('#2f6b24'))
    return c


# ---- toolbar glyphs: 32 by 32, on the toolbar's paper colour like the other glyphs

GLYPH_BG = rgb('#ece8dc')
BLUE = rgb('#2f66a8')


def glyph():
    return Canvas(32, 32, GLYPH_BG)


def arrow_glyph(direction):
    c = glyph()
    s = direction
    tip, back = 16 - 12 * s, 16 + 11 * s
    c.polygon([(tip, 16), (16 - 1 * s, 5), (16 - 1 * s, 11), (back, 11), (back, 21), (16 - 1 * s, 21),
               (16 - 1 * s, 27)], BLUE)
    return c


def vertical_arrow_glyph(direction):
    c = glyph()
    s = direction
    tip, back = 16 - 12 * s, 16 + 11 * s
    c.polygon([(16, tip), (5, 16 - 1 * s), (11, 16 - 1 * s), (11, back), (21, back), (21, 16 - 1 * s),
               (27, 16 - 1 * s)], rgb('#3f8a3a'))
    return c


def history_glyph():
    c = glyph()
    c.circle(16, 16, 12.5, rgb('#3a3f5c'))
    c.circle(16, 16, 10, (255, 255, 255))
    for k in range(12):
        a = k * math.pi / 6
        c.circle(16 + math.cos(a) * 8, 16 + math.sin(a) * 8, 0.9, rgb('#3a3f5c'))
    c.line(16, 16, 16, 8.5, 2, rgb('#3a3f5c'))
    c.line(16, 16, 21, 19, 2, rgb('#c8423b'))
    c.circle(16, 16, 1.6, rgb('#3a3f5c'))
    return c


def star_glyph():
    c = glyph()
    pts = []
    for k in range(10):
        r = 13 if k % 2 == 0 else 5.5
        a = -math.pi / 2 + k * math.pi / 5
        pts.append((16 + math.cos(a) * r, 17 + math.sin(a) * r))
    c.polygon(pts, rgb('#b8860b'))
    inner = [(16 + (x - 16) * 0.78, 17 + (y - 17) * 0.78) for x, y in pts]
    c.polygon(inner, rgb('#f5c518'))
    return c


def index_glyph():
    c = glyph()
    c.rect(6, 4, 24, 28, (255, 255, 255))
    c.rect(6, 4, 24, 5, rgb('#8a7a5a'))
    c.rect(6, 27, 24, 28, rgb('#8a7a5a'))
    c.rect(6, 4, 7, 28, rgb('#8a7a5a'))
    c.rect(23, 4, 24, 28, rgb('#8a7a5a'))
    for y in (9, 13, 17, 21):
        c.rect(9.5, y, 20, y + 1.6, rgb('#9aa3b5'))
    c.circle(20, 19, 6.5, rgb('#2f4f7f'))
    c.circle(20, 19, 4.6, rgb('#d6e6f7'))
    c.line(24.5, 23.5, 29, 28, 3, rgb('#2f4f7f'))
    return c


# The enlarged pictures that open in the picture window; PNG, so that only Python writes them.
BIG_PICTURES = {
    'meadow_big.png': lambda: meadow_picture(720, 440), 'river_big.png': lambda: river_picture(720, 440),
    'swamp_big.png': lambda: swamp_picture(720, 440), 'field_big.png': lambda: field_picture(720, 440),
    'mountains_big.png': lambda: mountains_picture(720, 440), 'city_big.png': lambda: city_picture(720, 440),
    'seasons_big.png': lambda: seasons_picture(720, 450),
}


def write_all(folder_pictures, folder_glyphs):
    import os
    os.makedirs(folder_pictures, exist_ok=True)
    jobs = {
        'title.png': title_picture, 'forest.png': forest_picture, 'swamp.png': swamp_picture,
        'mountains.png': mountains_picture, 'meadow.jpg': meadow_picture, 'field.jpg': field_picture,
        'seasons.jpg': seasons_picture, 'river.gif': river_picture, 'city.gif': city_picture,
        'leaf.gif': leaf_icon, 'forest_big.jpg': lambda: forest_picture(720, 440),
    }
    jobs.update(BIG_PICTURES)
    for name, make in jobs.items():
        save(make(), f'{folder_pictures}/{name}')
    glyphs = {'back.bmp': lambda: arrow_glyph(1), 'forward.bmp': lambda: arrow_glyph(-1),
              'up.bmp': lambda: vertical_arrow_glyph(1),
              'down.bmp': lambda: vertical_arrow_glyph(-1), 'history.bmp': history_glyph, 'star.bmp': star_glyph, 'index.bmp': index_glyph}
    for name, make in glyphs.items():
        save(make(), f'{folder_glyphs}/{name}')
