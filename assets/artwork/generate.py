"""Rebuilds every built-in picture file from the artwork sources.

Writes assets/pictures/ (the stored pictures), assets/icons/ (PNG renditions
of the window icon for desktops) and assets/preview.png, all committed, and
4x previews into build/artwork/: every portrait with symbols and eyes, the
symbols over the map's sea and land, and the logo. With --out DIR the same
tree is written under DIR instead of the repository, for comparing.
Run it through script/artwork, with Debian's python3.

The output is the same byte for byte on every run, and on every machine with
the same Debian packages: the generator pins what would otherwise vary with
the CPU or the run (see pinned_environment).
"""

import argparse
import io
import os
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]

WINDOW_ICON = 'symbol4_pig.ico'
ICON_SIZES = (32, 64, 128, 256)
PREVIEW_SCALE = 4

# Where the window shows the forecast slots and the two eye overlays, in pixels.
SLOTS = [(168, 8), (136, 104), (80, 152), (72, 88), (16, 120), (128, 64)]
EYE_PLACES = [(169, 75), (200, 75)]

# Tones of the map that the symbols must stand out against: sea, land, cloud.
GROUNDS = [(40, 34, 118), (56, 58, 158), (84, 124, 204), (54, 124, 54), (122, 172, 74),
           (244, 246, 252)]
SHEET_CELL = 40


def pinned_environment():
    """The environment variables that make numpy and Python reproducible here.

    Set before numpy loads: numpy picks SIMD kernels for the CPU it runs on,
    and their transcendental functions may round differently from one CPU to
    the next, so only the baseline kernels are allowed. Hash seeds fix the
    order of sets; one BLAS thread fixes the order of sums.
    """
    from numpy.core._multiarray_umath import __cpu_dispatch__, __cpu_features__
    return {
        'PYTHONHASHSEED': '0',
        'PYTHONDONTWRITEBYTECODE': '1',
        'NPY_DISABLE_CPU_FEATURES': ' '.join(f for f in __cpu_dispatch__ if __cpu_features__.get(f)),
        'OPENBLAS_NUM_THREADS': '1',
        'OMP_NUM_THREADS': '1',
    }


def ensure_pinned():
    """Re-runs this script in the pinned environment unless it already runs in it."""
    if os.environ.get('MIRUTENA_ARTWORK_PINNED') == '1':
        return
    env = dict(os.environ, **pinned_environment(), MIRUTENA_ARTWORK_PINNED='1')
    os.execve(sys.executable, [sys.executable, *sys.argv], env)


class Output:
    """The tree written into: the repository, or a mirror of it under --out."""

    def __init__(self, base):
        self.base = base
        self.pictures = base / 'assets' / 'pictures'
        self.icons = base / 'assets' / 'icons'
        self.preview = base / 'assets' / 'preview.png'
        self.previews = base / 'build' / 'artwork'

    def write_if_changed(self, path, data):
        path.parent.mkdir(parents=True, exist_ok=True)
        if not path.exists() or path.read_bytes() != data:
            path.write_bytes(data)
            print(f'wrote {path.relative_to(self.base)}')

    def write_preview(self, name, image):
        self.previews.mkdir(parents=True, exist_ok=True)
        scaled = image.resize((image.width * PREVIEW_SCALE, image.height * PREVIEW_SCALE),
                              Image.NEAREST)
        scaled.save(self.previews / name)


def png_bytes(image):
    out = io.BytesIO()
    image.save(out, format='PNG', optimize=False)
    return out.getvalue()


def open_picture(files, name):
    image = Image.open(io.BytesIO(files[name]))
    return image.convert('RGBA')


def compose(files, portrait, frame, symbol_names):
    scene = open_picture(files, portrait)
    for place, name in zip(SLOTS, symbol_names):
        symbol = open_picture(files, name)
        scene.alpha_composite(symbol, place)
    for eye, place in zip((1, 2), EYE_PLACES):
        picture = open_picture(files, f'eye{eye}_{frame}.ico')
        scene.alpha_composite(picture, place)
    return scene


def symbol_sheet(files, symbol_names):
    """Every symbol on every ground: one row a symbol, one column a ground."""
    margin = (SHEET_CELL - 32) // 2
    sheet = Image.new('RGBA', (SHEET_CELL * len(GROUNDS), SHEET_CELL * len(symbol_names)))
    for row, name in enumerate(symbol_names):
        symbol = open_picture(files, name)
        for column, ground in enumerate(GROUNDS):
            corner = (column * SHEET_CELL, row * SHEET_CELL)
            sheet.paste(ground + (255,), corner + (corner[0] + SHEET_CELL, corner[1] + SHEET_CELL))
            sheet.alpha_composite(symbol, (corner[0] + margin, corner[1] + margin))
    return sheet


def all_pictures():
    files = {}
    for module in (portraits, eyes, symbols, logo):
        for name, data in module.pictures().items():
            if name in files:
                sys.exit(f'{name} is made twice')
            files[name] = data
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--out', type=pathlib.Path, default=ROOT,
                        help='write the tree under this folder instead of the repository')
    out = Output(parser.parse_args().out.resolve())

    files = all_pictures()
    for name, data in sorted(files.items()):
        out.write_if_changed(out.pictures / name, data)
    stale = {p.name for p in out.pictures.iterdir()} - set(files)
    for name in sorted(stale):
        (out.pictures / name).unlink()
        print(f'removed {name}')

    icon = open_picture(files, WINDOW_ICON)
    for size in ICON_SIZES:
        scaled = icon.resize((size, size), Image.NEAREST)
        out.write_if_changed(out.icons / f'mirutena-{size}.png', png_bytes(scaled))

    symbol_names = sorted(n for n in files if n.startswith('symbol'))
    # Every symbol once and one twice, so each shows against the map.
    rotation = symbol_names + symbol_names[:1]
    for index in range(1, 7):
        for frame in ('open', 'closed', 'start'):
            shift = index % 6
            scene = compose(files, f'portrait{index}.bmp', frame, rotation[shift:] + rotation[:shift])
            out.write_preview(f'portrait{index}-{frame}.png', scene)
    out.write_preview('symbols.png', symbol_sheet(files, symbol_names))
    out.write_preview('logo.png', open_picture(files, 'logo.bmp'))
    readme_scene = compose(files, 'portrait1.bmp', 'open', rotation)
    out.write_if_changed(out.preview, png_bytes(readme_scene.resize((512, 384), Image.NEAREST)))
    print(f'previews in {out.previews}')


if __name__ == '__main__':
    ensure_pinned()
    # Only now, in the pinned environment: these bring in numpy.
    from PIL import Image

    import eyes
    import logo
    import portraits
    import symbols
    main()
