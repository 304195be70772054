"""Rebuilds every built-in picture file from the artwork sources.

Writes assets/pictures/ (the stored pictures), assets/icons/ (PNG renditions
of the window icon for desktops) and assets/preview.png, all committed, and
4x previews of every portrait with symbols and eyes into build/artwork/.
Run it through script/artwork, with Debian's python3.
"""

import io
import pathlib
import sys

from PIL import Image

import eyes
import logo
import portraits
import symbols

ROOT = pathlib.Path(__file__).resolve().parents[2]
PICTURES = ROOT / 'assets' / 'pictures'
ICONS = ROOT / 'assets' / 'icons'
PREVIEWS = ROOT / 'build' / 'artwork'

WINDOW_ICON = 'symbol4_pig.ico'
ICON_SIZES = (32, 64, 128, 256)

# Where the window shows the forecast slots and the two eye overlays, in pixels.
SLOTS = [(168, 8), (136, 104), (80, 152), (72, 88), (16, 120), (128, 64)]
EYE_PLACES = [(169, 75), (200, 75)]


def write_if_changed(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)
        print(f'wrote {path.relative_to(ROOT)}')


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


def main():
    files = {}
    for module in (portraits, eyes, symbols, logo):
        for name, data in module.pictures().items():
            if name in files:
                sys.exit(f'{name} is made twice')
            files[name] = data
    for name, data in sorted(files.items()):
        write_if_changed(PICTURES / name, data)
    stale = {p.name for p in PICTURES.iterdir()} - set(files)
    for name in sorted(stale):
        (PICTURES / name).unlink()
        print(f'removed {name}')

    icon = open_picture(files, WINDOW_ICON)
    for size in ICON_SIZES:
        scaled = icon.resize((size, size), Image.NEAREST)
        write_if_changed(ICONS / f'mirutena-{size}.png', png_bytes(scaled))

    symbol_names = sorted(n for n in files if n.startswith('symbol'))
    # Every symbol once and one twice, so each shows against the map.
    rotation = symbol_names + symbol_names[:1]
    for index in range(1, 7):
        for frame in ('open', 'closed', 'start'):
            scene = compose(files, f'portrait{index}.bmp', frame, rotation[index % 6:] + rotation[:index % 6])
            big = scene.resize((scene.width * 4, scene.height * 4), Image.NEAREST)
            PREVIEWS.mkdir(parents=True, exist_ok=True)
            big.save(PREVIEWS / f'portrait{index}-{frame}.png')
    readme_scene = compose(files, 'portrait1.bmp', 'open', rotation)
    write_if_changed(ROOT / 'assets' / 'preview.png',
                     png_bytes(readme_scene.resize((512, 384), Image.NEAREST)))
    print(f'previews in {PREVIEWS.relative_to(ROOT)}')


if __name__ == '__main__':
    main()
