"""The six portraits: the presenter in one of six dresses in front of the map.

Every colour is exact: the presenter's come from presenter/colours.txt and
the map's from map.scene(), so each portrait's palette is simply the sorted
list of the colours it uses, with no lossy quantizing.
"""

import numpy as np

import eyes
import formats
import map
from presenter import colours, figure, raster

PORTRAITS = range(1, colours.PORTRAITS + 1)
PALETTE_SIZE = 256


def render(variant, background, table):
    """The portrait as an RGB array."""
    names = figure.draw(variant)
    image = background.copy()
    for name, rgb in table.items():
        image[names == name] = rgb[variant - 1]
    return image


def eye_pixels():
    """Where any of the eye pictures draws a pixel, on the portrait."""
    mask = np.zeros((raster.HEIGHT, raster.WIDTH), bool)
    for (eye, _), (_, transparent) in eyes.all_pictures().items():
        x, y = figure.EYE_PLACES[eye - 1]
        mask[y:y + formats.ICON_SIZE, x:x + formats.ICON_SIZE] |= transparent == 0
    return mask


def check_faces(images):
    """The eye pictures must fall on the same face in every portrait."""
    under = eye_pixels()
    first = images[0][under]
    for variant, image in zip(PORTRAITS, images):
        if (image[under] != first).any():
            raise ValueError(f'portrait {variant} differs from portrait 1 under the eyes')


def bitmap(image):
    flat = image.reshape(-1, 3)
    palette, indices = np.unique(flat, axis=0, return_inverse=True)
    if len(palette) > PALETTE_SIZE:
        raise ValueError(f'{len(palette)} colours do not fit a {PALETTE_SIZE}-entry palette')
    entries = [tuple(int(c) for c in rgb) for rgb in palette]
    entries += [(0, 0, 0)] * (PALETTE_SIZE - len(entries))
    rows = indices.reshape(image.shape[:2]).tolist()
    return formats.bitmap(rows, entries, 8, 0)


def pictures():
    background = map.scene()
    table = colours.load()
    images = [render(variant, background, table) for variant in PORTRAITS]
    check_faces(images)
    return {f'portrait{variant}.bmp': bitmap(image) for variant, image in zip(PORTRAITS, images)}
