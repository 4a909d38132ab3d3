"""A tiny supersampled rasteriser: shapes are filled at S times the size, then box-filtered down."""
import math
import struct
import subprocess
import zlib

S = 3


def rgb(text):
    text = text.lstrip('#')
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


class Canvas:
    def __init__(self, w, h, colour=(255, 255, 255)):
        self.w, self.h = w, h
        self.W, self.H = w * S, h * S
        row = bytes(colour) * self.W
        self.rows = [bytearray(row) for _ in range(self.H)]

    # ---- spans in supersampled pixels
    def span(self, y, x0, x1, colour):
        if y < 0 or y >= self.H:
            return
        x0 = max(0, int(math.floor(x0)))
        x1 = min(self.W, int(math.ceil(x1)))
        if x1 <= x0:
            return
        self.rows[y][x0 * 3:x1 * 3] = bytes(colour) * (x1 - x0)

    def blend_span(self, y, x0, x1, colour, alpha):
        if y < 0 or y >= self.H:
            return
        x0 = max(0, int(math.floor(x0)))
        x1 = min(self.W, int(math.ceil(x1)))
        row = self.rows[y]
        for x in range(x0, x1):
            i = x * 3
            for c in range(3):
                row[i + c] = int(row[i + c] + (colour[c] - row[i + c]) * alpha)

    # ---- shapes in picture pixels (floats)
    def rect(self, x0, y0, x1, y1, colour):
        for y in range(int(y0 * S), int(y1 * S)):
            self.span(y, x0 * S, x1 * S, colour)

    def vgradient(self, y0, y1, c0, c1, x0=0, x1=None):
        x1 = self.w if x1 is None else x1
        a, b = int(y0 * S), int(y1 * S)
        for y in range(a, b):
            self.span(y, x0 * S, x1 * S, mix(c0, c1, (y - a) / max(1, b - a - 1)))

    def polygon(self, points, colour, alpha=1.0):
        pts = [(x * S, y * S) for x, y in points]
        ys = [p[1] for p in pts]
        top, bottom = max(0, int(min(ys))), min(self.H - 1, int(math.ceil(max(ys))))
        n = len(pts)
        for y in range(top, bottom + 1):
            sy = y + 0.5
            xs = []
            for i in range(n):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
                if (ay <= sy < by) or (by <= sy < ay):
                    xs.append(ax + (sy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                if alpha >= 1.0:
                    self.span(y, xs[i] + 0.5, xs[i + 1] + 0.5, colour)
                else:
                    self.blend_span(y, xs[i] + 0.5, xs[i + 1] + 0.5, colour, alpha)

    def ellipse(self, cx, cy, rx, ry, colour, alpha=1.0):
        cx, cy, rx, ry = cx * S, cy * S, rx * S, ry * S
        for y in range(int(cy - ry), int(math.ceil(cy + ry)) + 1):
            d = (y + 0.5 - cy) / ry if ry else 2
            if abs(d) > 1:
                continue
            half = rx * math.sqrt(1 - d * d)
            if alpha >= 1.0:
                self.span(y, cx - half + 0.5, cx + half + 0.5, colour)
            else:
                self.blend_span(y, cx - half + 0.5, cx + half + 0.5, colour, alpha)

    def circle(self, cx, cy, r, colour, alpha=1.0):
        self.ellipse(cx, cy, r, r, colour, alpha)

    def line(self, x0, y0, x1, y1, width, colour):
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy) or 1
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], colour)

    def polyline(self, points, width, colour):
        for a, b in zip(points, points[1:]):
            self.line(a[0], a[1], b[0], b[1], width, colour)
            self.circle(b[0], b[1], width / 2, colour)

    # ---- output
    def pixels(self):
        """Rows of the picture, RGB bytes, each pixel the mean of its S x S samples."""
        out = []
        n = S * S
        for y in range(self.h):
            src = self.rows[y * S:(y + 1) * S]
            row = bytearray(self.w * 3)
            for x in range(self.w):
                for c in range(3):
                    total = 0
                    for r in src:
                        base = x * S * 3 + c
                        for k in range(S):
                            total += r[base + k * 3]
                    row[x * 3 + c] = (total + n // 2) // n
            out.append(bytes(row))
        return out


def write_png(path, rows, w, h):
    raw = b''.join(b'\x01' + sub_filter(r) for r in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    data = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
    open(path, 'wb').write(data)


def sub_filter(row):
    out = bytearray(row)
    for i in range(len(row) - 1, 2, -1):
        out[i] = (row[i] - row[i - 3]) & 0xff
    return bytes(out)


def write_bmp(path, rows, w, h):
    pad = (4 - w * 3 % 4) % 4
    body = b''
    for r in reversed(rows):
        bgr = bytearray(r)
        bgr[0::3], bgr[2::3] = r[2::3], r[0::3]
        body += bytes(bgr) + b'\x00' * pad
    header = struct.pack('<2sIHHI', b'BM', 54 + len(body), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    open(path, 'wb').write(header + info + body)


def write_via_convert(path, rows, w, h, *options):
    ppm = b'P6 %d %d 255\n' % (w, h) + b''.join(rows)
    subprocess.run(['convert', 'ppm:-', *options, path], input=ppm, check=True)


def picture_size(path):
    """Width and height of a PNG, GIF or baseline/progressive JPEG file, read from its header."""
    data = open(path, 'rb').read()
    if data.startswith(b'\x89PNG'):
        return struct.unpack('>II', data[16:24])
    if data.startswith(b'GIF'):
        return struct.unpack('<HH', data[6:10])
    if data.startswith(b'\xff\xd8'):
        return jpeg_size(data, path)
    raise ValueError(path)


def jpeg_size(data, path):
    # Segments follow the start marker; the first start-of-frame (C0..CF, not DHT, JPG or DAC) holds the size.
    i = 2
    while i + 9 <= len(data) and data[i] == 0xff:
        marker, length = data[i + 1], struct.unpack('>H', data[i + 2:i + 4])[0]
        if 0xc0 <= marker <= 0xcf and marker not in (0xc4, 0xc8, 0xcc):
            height, width = struct.unpack('>HH', data[i + 5:i + 9])
            return width, height
        i += 2 + length
    raise ValueError(path)


def save(canvas, path):
    rows = canvas.pixels()
    if path.endswith('.png'):
        write_png(path, rows, canvas.w, canvas.h)
    elif path.endswith('.bmp'):
        write_bmp(path, rows, canvas.w, canvas.h)
    elif path.endswith('.jpg'):
        write_via_convert(path, rows, canvas.w, canvas.h, '-strip', '-quality', '86', '-sampling-factor', '2x2')
    elif path.endswith('.gif'):
        write_via_convert(path, rows, canvas.w, canvas.h, '-strip', '+dither', '-colors', '96')
    else:
        raise ValueError(path)
