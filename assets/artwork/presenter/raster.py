"""Hard-edged rasterising for the presenter: filled curves, lines and masks.

Everything works on boolean masks the size of the portrait, with no
anti-aliasing, so every pixel is one flat colour.
"""

import numpy as np
from PIL import Image, ImageDraw

WIDTH, HEIGHT = 256, 192


def empty():
    return np.zeros((HEIGHT, WIDTH), bool)


def _draw(paint):
    image = Image.new('1', (WIDTH, HEIGHT), 0)
    paint(ImageDraw.Draw(image))
    return np.array(image, bool)


def spline(points, closed=True, steps=12):
    """Points along a Catmull-Rom curve through the given points."""
    pts = [np.array(p, float) for p in points]
    if closed:
        ring = [pts[-1]] + pts + pts[:2]
    else:
        ring = [pts[0]] + pts + [pts[-1]]
    out = []
    for i in range(1, len(ring) - 2):
        p0, p1, p2, p3 = ring[i - 1:i + 3]
        for s in range(steps):
            t = s / steps
            out.append(0.5 * ((2 * p1) + (-p0 + p2) * t
                              + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t
                              + (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t))
    if not closed:
        out.append(pts[-1])
    return [(float(x), float(y)) for x, y in out]


def path(start, *segments, steps=10):
    """Points along a path of straight and quadratic pieces: each segment is
    an end point, or a (control, end) pair of points for a curve."""
    out = [tuple(map(float, start))]
    here = np.array(start, float)
    for seg in segments:
        if isinstance(seg[0], (tuple, list)):
            control, end = np.array(seg[0], float), np.array(seg[1], float)
            for s in range(1, steps + 1):
                t = s / steps
                p = (1 - t) ** 2 * here + 2 * (1 - t) * t * control + t * t * end
                out.append((float(p[0]), float(p[1])))
        else:
            end = np.array(seg, float)
            out.append((float(end[0]), float(end[1])))
        here = end
    return out


def shape(points):
    """A filled closed smooth shape through the given points."""
    outline = spline(points)
    return _draw(lambda d: d.polygon(outline, fill=1, outline=1))


def polygon(points):
    return _draw(lambda d: d.polygon([tuple(p) for p in points], fill=1, outline=1))


def ellipse(cx, cy, rx, ry):
    """Pixels whose centres lie inside the ellipse."""
    y, x = np.mgrid[0:HEIGHT, 0:WIDTH]
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def tube(start, end, r0, r1):
    """A round-ended stroke from start to end whose radius goes from r0 to r1."""
    y, x = np.mgrid[0:HEIGHT, 0:WIDTH]
    (x0, y0), (x1, y1) = start, end
    dx, dy = x1 - x0, y1 - y0
    t = np.clip(((x - x0) * dx + (y - y0) * dy) / float(dx * dx + dy * dy), 0.0, 1.0)
    r = r0 + (r1 - r0) * t
    return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= r * r


def curve(points, width=1):
    """A smooth open stroke through the given points."""
    path = spline(points, closed=False)
    return _draw(lambda d: d.line(path, fill=1, width=width))


def line(points, width=1):
    return _draw(lambda d: d.line([tuple(p) for p in points], fill=1, width=width))


def pixels(coords):
    mask = empty()
    for x, y in coords:
        mask[y, x] = True
    return mask


def shifted(mask, dx, dy):
    """The mask moved by dx to the right and dy down; shapes that cross the
    frame's edge go on beyond it."""
    h, w = mask.shape
    m = max(abs(dx), abs(dy))
    padded = np.pad(mask, m, mode='edge')
    return padded[m - dy:m - dy + h, m - dx:m - dx + w]


def edge_band(mask, dx, dy):
    """The part of the mask within (dx, dy) of its edge on that side."""
    return mask & ~shifted(mask, -dx, -dy)
