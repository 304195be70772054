"""The satellite-style map behind every portrait: Japan and the mainland coast.

scene() paints it from the committed land mask (map/landmask.png, remade by
map/make_landmask) with seeded noise only, so it needs neither GMT nor
anything random: every call gives the same pixels. Run this file to write a
4x preview with the forecast slots and the presenter's side marked.
"""

import pathlib

import numpy as np
from PIL import Image, ImageDraw

MASK = pathlib.Path(__file__).resolve().with_name('map') / 'landmask.png'
WIDTH, HEIGHT = 256, 192
FACTOR, MARGIN = 4, 8        # mask pixels a picture pixel; mask margin in picture pixels
SEED = 20240718
TONES = 96                   # leaves most of a 256-colour palette to the presenter

# Where the forecast symbols stand, in pixels; clouds thin out under them.
SLOTS = [(168, 8), (136, 104), (80, 152), (72, 88), (16, 120), (128, 64)]
SLOT_SIZE = 32

DEEP_SEA = (40, 34, 118)
OPEN_SEA = (56, 58, 158)
SHALLOWS = (84, 124, 204)
COAST = (150, 196, 222)
LOWLAND = (122, 172, 74)
FOREST = (54, 124, 54)
MOUNTAIN = (36, 86, 48)
STEPPE = (118, 134, 72)
CLOUD = (244, 246, 252)
CLOUD_SHADE = (176, 186, 212)


def _land():
    """Land fraction of every pixel, margin included, from the supersampled mask."""
    mask = np.asarray(Image.open(MASK).convert('L'), dtype=np.float32) / 255
    rows, cols = (HEIGHT + 2 * MARGIN), (WIDTH + 2 * MARGIN)
    if mask.shape != (rows * FACTOR, cols * FACTOR):
        raise ValueError(f'{MASK.name} is {mask.shape}, not the framing of this map')
    return mask.reshape(rows, FACTOR, cols, FACTOR).mean(axis=(1, 3))


def _blur(field, sigma):
    radius = int(3 * sigma + 1)
    offsets = np.arange(-radius, radius + 1)
    kernel = np.exp(-0.5 * (offsets / sigma) ** 2)
    kernel /= kernel.sum()
    out = field
    for axis in (0, 1):
        pad = [(0, 0), (0, 0)]
        pad[axis] = (radius, radius)
        padded = np.pad(out, pad, mode='edge')
        size = out.shape[axis]
        out = sum(w * np.take(padded, np.arange(i, i + size), axis=axis)
                  for i, w in enumerate(kernel))
    return out


def _noise(rng, shape, cells, octaves=4):
    """Smooth fractal noise in 0..1: bicubic-interpolated random grids, finer ones weaker."""
    height, width = shape
    total = np.zeros(shape, dtype=np.float64)
    weight, amplitude = 0.0, 1.0
    for octave in range(octaves):
        step = max(cells / 2 ** octave, 1.5)
        grid = rng.random((int(height / step) + 3, int(width / step) + 3)).astype(np.float32)
        big = Image.fromarray(grid, mode='F').resize(
            (int(grid.shape[1] * step), int(grid.shape[0] * step)), Image.BICUBIC)
        total += amplitude * np.asarray(big)[:height, :width]
        weight += amplitude
        amplitude *= 0.55
    total /= weight
    low, high = np.percentile(total, (1, 99))
    return np.clip((total - low) / (high - low), 0, 1)


def _mix(a, b, t):
    t = np.asarray(t)[..., None]
    return np.asarray(a, dtype=np.float64) * (1 - t) + np.asarray(b, dtype=np.float64) * t


def _smooth(t, low, high):
    t = np.clip((t - low) / (high - low), 0, 1)
    return t * t * (3 - 2 * t)


def _sea(land, rng):
    near = _blur(land, 1.2)
    far = _blur(land, 6.0)
    depth = np.clip(1.6 * far + 1.2 * near, 0, 1)
    texture = _noise(rng, land.shape, 24, 3)
    sea = _mix(DEEP_SEA, OPEN_SEA, _smooth(depth + 0.25 * texture, 0.05, 0.55))
    sea = _mix(sea, SHALLOWS, _smooth(depth, 0.35, 1.0))
    # A thin bright rim where the surf meets the shore.
    rim = np.clip(near - land, 0, 1)
    return _mix(sea, COAST, _smooth(rim, 0.1, 0.45) * 0.7)


def _ground(land, rng):
    inland = _smooth(_blur(land, 3.0), 0.55, 1.0)
    relief = _noise(rng, land.shape, 16, 4)
    ridges = 1 - np.abs(2 * _noise(rng, land.shape, 10, 3) - 1)
    height = 0.45 * inland + 0.35 * relief + 0.2 * ridges
    ground = _mix(LOWLAND, FOREST, _smooth(height, 0.15, 0.5))
    ground = _mix(ground, MOUNTAIN, _smooth(height, 0.5, 0.85))
    # The far continent dries out towards the north-west.
    rows, cols = np.mgrid[0:land.shape[0], 0:land.shape[1]]
    dry = _smooth((1 - cols / land.shape[1]) * 0.9 + (1 - rows / land.shape[0]) * 0.6, 0.9, 1.4)
    return _mix(ground, STEPPE, dry * inland * (0.4 + 0.6 * relief))


def _spiral(shape, centre, radius, arms, twist, eye=True):
    """A cyclone's cloud, turning anticlockwise: dense core, clear eye, trailing arms."""
    rows, cols = np.mgrid[0:shape[0], 0:shape[1]].astype(np.float64)
    dx, dy = cols - centre[0], centre[1] - rows
    r = np.hypot(dx, dy) + 1e-6
    angle = np.arctan2(dy, dx)
    phase = angle + twist * np.log(r / radius)
    band = (0.5 + 0.5 * np.cos(arms * phase)) ** 2
    envelope = np.exp(-(r / radius) ** 1.6)
    core = _smooth(1 - r / (0.45 * radius), 0, 0.5)
    clear = _smooth(r, 1.2, 3.0) if eye else 1
    return np.clip(np.maximum(band * envelope * 1.4, core) * clear, 0, 1)


def _combed(rng, shape, direction, stretch, cells):
    """Noise drawn out along a direction, for cloud streets."""
    size = int(np.hypot(*shape)) + 4
    field = _noise(rng, (size, size // stretch + 2), cells / stretch, 3)
    image = Image.fromarray(field.astype(np.float32), mode='F').resize((size, size), Image.BICUBIC)
    angle = np.degrees(np.arctan2(-direction[1], direction[0]))
    image = image.rotate(angle, resample=Image.BICUBIC)
    top, left = (size - shape[0]) // 2, (size - shape[1]) // 2
    return np.asarray(image)[top:top + shape[0], left:left + shape[1]].astype(np.float64)


def _upwind(land, direction, start, stop):
    """How much land lies between start and stop pixels upwind of each pixel."""
    ux, uy = direction
    total = np.zeros_like(land)
    steps = range(start, stop)
    for t in steps:
        dx, dy = int(round(t * ux)), int(round(t * uy))
        shifted = np.pad(land, ((max(dy, 0), max(-dy, 0)), (max(dx, 0), max(-dx, 0))), mode='edge')
        total += shifted[max(-dy, 0):max(-dy, 0) + land.shape[0], max(-dx, 0):max(-dx, 0) + land.shape[1]]
    return total / len(steps)


def _clouds(land, rng):
    shape = land.shape
    rows, cols = np.mgrid[0:shape[0], 0:shape[1]].astype(np.float64)
    x, y = cols - MARGIN, rows - MARGIN
    fluff = _noise(rng, shape, 12, 4)
    grain = _noise(rng, shape, 4, 2)

    typhoon = _spiral(shape, (26 + MARGIN, 178 + MARGIN), 40, 2, 1.5)

    # A low over the Sea of Okhotsk, its cold front trailing south-west.
    low = _spiral(shape, (236 + MARGIN, 18 + MARGIN), 26, 1, 1.2, eye=False)
    front_x = 236 - 0.35 * (y - 18) - 0.001 * (y - 18) ** 2
    # Sharp on its leading (eastern) edge, frayed behind it.
    across = x - front_x
    front = np.exp(-(across / np.where(across > 0, 3.5, 10.0)) ** 2) * _smooth(y, 10, 40)

    # Winter-monsoon streets: they form some way off a coast, downwind of the land.
    wind = (0.78, 0.62)
    offshore = _smooth(_upwind(land, wind, 10, 60), 0.15, 0.6) * (1 - _upwind(land, wind, 0, 8))
    streets = _blur(_smooth(_combed(rng, shape, wind, 10, 5), 0.5, 0.9), 0.6) * offshore * _smooth(x, 20, 50)

    cloud = np.maximum.reduce([
        typhoon * (0.6 + 0.4 * fluff),
        np.maximum(low, front * (0.4 + 0.6 * _smooth(fluff, 0.2, 0.6))) * (0.6 + 0.4 * grain),
        streets * (0.3 + 0.3 * offshore) * (0.3 + 0.7 * _smooth(fluff, 0.3, 0.7)),
    ])
    clear = np.zeros(shape)
    for sx, sy in SLOTS:
        clear[MARGIN + sy:MARGIN + sy + SLOT_SIZE, MARGIN + sx:MARGIN + sx + SLOT_SIZE] = 1
    return np.clip(cloud, 0, 1) * (1 - 0.5 * _blur(clear, 4.0))


def _render():
    rng = np.random.default_rng(SEED)
    land = _land()
    picture = _mix(_sea(land, rng), _ground(land, rng), land)
    cloud = _clouds(land, rng)
    tone = _mix(CLOUD_SHADE, CLOUD, _smooth(cloud, 0.2, 0.9))
    picture = _mix(picture, tone, np.clip(cloud * 0.92, 0, 1))
    picture = picture[MARGIN:MARGIN + HEIGHT, MARGIN:MARGIN + WIDTH]
    return np.clip(np.rint(picture), 0, 255).astype(np.uint8)


def scene():
    """The map as RGB pixels, shape (192, 256, 3), dtype uint8, in at most TONES colours."""
    image = Image.fromarray(_render(), mode='RGB')
    toned = image.quantize(colors=TONES, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    return np.asarray(toned.convert('RGB'))


def _preview(path):
    image = Image.fromarray(scene(), mode='RGB').resize((WIDTH * 4, HEIGHT * 4), Image.NEAREST)
    marks = ImageDraw.Draw(image)
    for x, y in SLOTS:
        marks.rectangle((4 * x, 4 * y, 4 * (x + SLOT_SIZE) - 1, 4 * (y + SLOT_SIZE) - 1),
                        outline=(255, 255, 0), width=2)
    # Roughly where the presenter stands: her face and, below it, her body.
    marks.rectangle((4 * 170, 4 * 55, 4 * 235, 4 * 130), outline=(255, 0, 255), width=2)
    marks.rectangle((4 * 150, 4 * 130, 4 * WIDTH - 1, 4 * HEIGHT - 1), outline=(255, 0, 255), width=2)
    path.parent.mkdir(parents=True, exist_ok=True)
    image.save(path)
    print(f'wrote {path}')


if __name__ == '__main__':
    _preview(pathlib.Path(__file__).resolve().parents[2] / 'build' / 'artwork' / 'map-preview.png')
