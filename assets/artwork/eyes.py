"""The presenter's eyes: three pictures for each eye, from text pixel maps.

eyes/eye<N>_<frame>.txt holds one picture, one character a pixel in the VGA
key of formats.py. Eye 1 is on the viewer's left, eye 2 on the right. The
portraits leave the eye areas bare, so every drawn pixel must stay inside the
area they keep free, and the start picture must be its closed frame plus a
brow, or the face would show a seam when the first blink replaces it.
"""

import pathlib

import numpy as np

import formats

SOURCES = pathlib.Path(__file__).resolve().with_name('eyes')
EYES = (1, 2)
FRAMES = ('start', 'open', 'closed')

# The part of each 32 x 32 square that may be drawn: columns and rows, inclusive.
COLUMNS = (9, 29)
ROWS = (1, 26)
# Pixels the brow adds to the closed frame in each start picture.
BROW_PIXELS = {1: 13, 2: 18}
# The lower-right corner of eye 1's pictures: part of the nose, the same in all three.
NOSE = (slice(22, 27), slice(26, 30))


def source(eye, frame):
    return (SOURCES / f'eye{eye}_{frame}.txt').read_text()


def load(eye, frame):
    """Indices and mask (1 = transparent) of one picture, as arrays."""
    rows, mask = formats.parse_pixmap(source(eye, frame))
    return np.array(rows), np.array(mask)


def check(pictures):
    """Raises ValueError where the eye pictures break the rules above."""
    for (eye, frame), (rows, mask) in pictures.items():
        name = f'eye{eye}_{frame}'
        if rows.shape != (formats.ICON_SIZE, formats.ICON_SIZE):
            raise ValueError(f'{name} is {rows.shape[1]} x {rows.shape[0]}, not 32 x 32')
        ys, xs = np.nonzero(mask == 0)
        if len(xs) and (xs.min() < COLUMNS[0] or xs.max() > COLUMNS[1]
                        or ys.min() < ROWS[0] or ys.max() > ROWS[1]):
            raise ValueError(f'{name} draws outside columns {COLUMNS} and rows {ROWS}')
    for eye in EYES:
        start_rows, start_mask = pictures[eye, 'start']
        closed_rows, closed_mask = pictures[eye, 'closed']
        drawn = closed_mask == 0
        if (start_mask[drawn] != 0).any() or (start_rows[drawn] != closed_rows[drawn]).any():
            raise ValueError(f'eye{eye}_start changes pixels of eye{eye}_closed')
        brow = (start_mask == 0) & ~drawn
        if (start_rows[brow] != 0).any():
            raise ValueError(f'eye{eye}_start adds pixels that are not black')
        if brow.sum() != BROW_PIXELS[eye]:
            raise ValueError(f'eye{eye}_start adds {brow.sum()} pixels, not {BROW_PIXELS[eye]}')
    corners = [np.where(pictures[1, frame][1] == 0, pictures[1, frame][0], -1)[NOSE]
               for frame in FRAMES]
    if any(not np.array_equal(corners[0], c) for c in corners[1:]) or (corners[0] < 0).all():
        raise ValueError('the nose corner of eye 1 differs between its pictures or is empty')


def all_pictures():
    pictures = {(eye, frame): load(eye, frame) for eye in EYES for frame in FRAMES}
    check(pictures)
    return pictures


def brows():
    """For each eye, the mask of the brow pixels that its start picture adds."""
    pictures = all_pictures()
    return [(pictures[eye, 'start'][1] == 0) & (pictures[eye, 'closed'][1] == 1) for eye in EYES]


def pictures():
    all_pictures()
    return {f'eye{eye}_{frame}.ico': formats.icon_from_pixmap(source(eye, frame))
            for eye in EYES for frame in FRAMES}
