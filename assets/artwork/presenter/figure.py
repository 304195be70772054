"""The weather presenter, drawn as flat layered shapes with dark outlines.

draw(variant) gives, for each portrait pixel, the name of a colour from
colours.txt, or None where the map shows. Light comes from the upper left.
The face is the same in every variant, and it has no eyes: the eye pictures
lie over it at EYE_PLACES.
"""

import pathlib

import numpy as np

import eyes
from presenter import raster as R
from presenter.layers import Figure

EYE_PLACES = [(169, 75), (200, 75)]
JACKETS = (4, 5)
BUTTONED = (1, 2, 3)
RIBBONED = (6,)

HERE = pathlib.Path(__file__).resolve().parent


def _pixel_map(name):
    return (HERE / f'{name}.txt').read_text()


# Small parts drawn pixel by pixel, and their keys to colour names.
PIG = _pixel_map('pig'), {'o': 'line', 'k': 'line', 'p': 'pig', 's': 'pig_shade', 'n': 'snout'}
FIST = _pixel_map('fist'), {'o': 'line', 'h': 'skin', 'd': 'skin_shade'}
PENDANT = _pixel_map('pendant'), {'o': 'line', 'y': 'gold', 'l': 'gold_light', 's': 'gold_shade'}
EARRING = _pixel_map('earring'), {'o': 'line', 'e': 'earring', 'l': 'earring_light',
                                  's': 'earring_shade'}
RIBBON = _pixel_map('ribbon'), {'o': 'line', 'r': 'ribbon', 's': 'ribbon_shade'}

# The pointing arm, and the centre of the pig face at the pointer's tip.
SHOULDER, WRIST, HAND = (167, 153), (139, 145), (133, 142)
TIP = (101, 127)

HEAD = (205, 74, 45, 35)  # the ellipse the hair is shaded by: centre and radii

# The fringe's lower edge, left to right: notch, tip, notch, tip, ... notch.
FRINGE = [(164, 66), (170, 75), (178, 64), (184, 74), (192, 63), (198, 73), (206, 63), (212, 73),
          (220, 63), (226, 73), (234, 64), (239, 75), (246, 66)]


def draw(variant):
    f = Figure()
    back_hair(f)
    torso = body(f)
    arm(f, variant)
    neckline(f, variant, torso)
    face(f)
    front_hair(f, variant)
    f.finish()
    features(f, variant)
    return f.colour


def hair_shade(f, mask, name):
    """Cel shade on the lower right of the hair."""
    cx, cy, rx, ry = HEAD
    f.shade(mask & ~R.ellipse(cx - 7, cy - 5, rx, ry), 'hair_shade', on=[name])


def back_hair(f):
    hair = R.polygon(R.path(
        (203, 40), ((184, 40), (170, 49)), ((161, 57), (161, 70)), ((160, 84), (161, 94)),
        ((161, 100), (158, 103)), ((164, 104), (169, 103)), (200, 106), (240, 114),
        ((246, 118), (253, 116)), ((251, 111), (251, 100)), ((253, 80), (249, 62)),
        ((243, 48), (225, 42)), ((214, 39), (203, 40))))
    f.part('back_hair', hair, 'hair', 'hair_line')
    hair_shade(f, hair, 'back_hair')
    # The inside of the hair, behind the face, lies in shadow.
    f.shade(R.ellipse(205, 95, 37, 22), 'hair_shade', on=['back_hair'])


def body(f):
    torso = R.shape([(147, 200), (151, 168), (158, 153), (172, 144), (194, 136), (210, 136),
                     (232, 141), (248, 148), (258, 158), (258, 200)])
    f.part('torso', torso, 'cloth')
    return torso


def arm(f, variant):
    """The arm held out to the left, the pointer in its fist."""
    cuff = 'blouse' if variant in JACKETS else 'collar'
    stick = R.line([(HAND[0] + 3, HAND[1] + 2), (TIP[0] + 5, TIP[1] + 2)], width=2)
    f.part('stick', stick, 'line')
    f.sprite('pig', *PIG, (TIP[0] - 6, TIP[1] - 6))
    sleeve = R.tube(SHOULDER, WRIST, 8.5, 5.5)
    f.part('sleeve', sleeve, 'cloth')
    # The sleeve grows out of the shoulder: outlined only underneath, at the armpit.
    f.seam('sleeve', 'torso')
    (sx, sy), (wx, wy) = SHOULDER, WRIST
    y, x = np.mgrid[0:R.HEIGHT, 0:R.WIDTH]
    below = (y - sy) * (wx - sx) < (x - sx) * (wy - sy)
    f.detail(sleeve & below & (x < sx - 1) & R.shifted(f.visible('torso'), 0, -1), 'line')
    f.shade(R.shifted(sleeve, 1, 3) & ~sleeve, 'cloth_shade', on=['torso'])
    f.shade(R.edge_band(sleeve, 0, -2), 'cloth_light', on=['sleeve'])
    f.shade(R.edge_band(sleeve, 0, 3), 'cloth_shade', on=['sleeve'])
    band = R.tube((WRIST[0] + 2, WRIST[1] + 1), WRIST, 6, 6) & R.tube(SHOULDER, WRIST, 9, 6)
    f.part('cuff', band, cuff)
    f.shade(R.edge_band(f.visible('cuff'), 0, 2), cuff + '_shade', on=['cuff'])
    f.sprite('fist', *FIST, (HAND[0] - 5, HAND[1] - 5))


def neckline(f, variant, torso):
    neck = R.polygon([(196, 112), (209, 112), (210, 139), (195, 139)])
    f.part('neck', neck, 'skin')
    f.shade(R.edge_band(torso, -2, -2), 'cloth_light', on=['torso'])
    f.shade(R.edge_band(torso, 4, 4) | R.shifted(neck, 3, 5) | ~R.ellipse(190, 190, 52, 60),
            'cloth_shade', on=['torso'])
    f.shade(R.shifted(R.ellipse(202, 110, 18, 16), 1, 4) | R.edge_band(neck, 3, 0),
            'skin_shade', on=['neck'])
    if variant in JACKETS:
        blouse = R.polygon([(188, 136), (216, 136), (202, 188)])
        f.part('blouse', blouse, 'blouse')
        f.shade(R.shifted(neck, 2, 3) | R.edge_band(blouse, 2, 0), 'blouse_shade', on=['blouse'])
        lapel = [(189, 136), (202, 187), (197, 185), (183, 153), (178, 150), (182, 139)]
        lapels = R.polygon(lapel) | R.polygon([(404 - x, y) for x, y in lapel])
        f.part('lapels', lapels, 'cloth')
        f.shade(R.edge_band(lapels, 2, 0), 'cloth_shade', on=['lapels'])
        f.detail(R.line([(196, 139), (202, 147), (208, 139)]), 'gold_shade', on=['neck', 'blouse'])
        f.sprite('pendant', *PENDANT, (200, 147))
    else:
        left = R.path((196, 135), ((176, 138), (166, 148)), ((168, 162), (182, 163)),
                      ((195, 160), (201, 150)), ((199, 142), (196, 135)))
        right = R.path((208, 135), ((228, 138), (238, 147)), ((237, 161), (222, 163)),
                       ((209, 160), (203, 150)), ((205, 142), (208, 135)))
        collar = R.polygon(left) | R.polygon(right)
        f.part('collar', collar, 'collar')
        f.shade(R.edge_band(collar, 2, 2), 'collar_shade', on=['collar'])


def face(f):
    skin = R.shape([(178, 56), (169, 70), (167, 86), (169, 101), (176, 113), (188, 123),
                    (200, 127), (212, 125), (225, 117), (235, 105), (239.5, 90), (239, 72),
                    (230, 56), (205, 50)])
    f.part('face', skin, 'skin')
    f.shade(R.edge_band(skin, 3, 1), 'skin_shade', on=['face'])


def front_hair(f, variant):
    """The fringe, the locks beside the cheeks, and what hangs from them."""
    edge = [FRINGE[0]]
    for i in range(1, len(FRINGE) - 1, 2):
        (lx, _), (tx, ty), (rx, ry) = FRINGE[i - 1:i + 2]
        edge.append(((lx + 1, ty - 3), (tx, ty)))
        edge.append(((rx - 1, ty - 1), (rx, ry)))
    fringe = R.polygon(R.path((246, 66), ((247, 50), (226, 43)), ((203, 38), (182, 43)),
                              ((162, 50), (164, 66)), *edge))
    f.part('bangs', fringe, 'hair', 'hair_line')
    f.seam('bangs', 'back_hair')
    side_l = R.polygon(R.path((163, 62), ((173, 62), (174, 74)), ((176, 88), (172, 100)),
                              ((164, 90), (163, 78))))
    side_r = R.polygon(R.path((247, 62), ((238, 62), (237, 74)), ((235, 92), (240, 107)),
                              ((247, 94), (248, 78))))
    sides = side_l | side_r
    f.part('locks', sides, 'hair', 'hair_line')
    f.seam('locks', 'bangs')
    f.shade(R.shifted(fringe, 1, 2) | R.shifted(sides, 2, 1), 'skin_shade', on=['face'])
    for mask, name in ((fringe, 'bangs'), (sides, 'locks')):
        hair_shade(f, mask, name)
        f.shade(R.edge_band(mask, 2, 2), 'hair_shade', on=[name])
    shine = R.ellipse(203, 77, 41, 29) & ~R.ellipse(204, 80, 41, 28) & R.polygon(
        [(160, 40), (226, 40), (200, 66), (160, 66)])
    shine |= R.line([(165, 70), (168, 80)], width=2) & side_l
    f.shade(shine, 'hair_light', on=['bangs', 'locks'])
    strands = R.curve([(168, 68), (170, 84), (170, 96)]) | R.curve([(242, 68), (241, 86), (242, 100)])
    for nx, ny in FRINGE[2:-1:2]:
        strands |= R.line([(nx, ny), (nx + (205 - nx) * 0.2, ny - 13)])
    f.detail(strands, 'hair_shade', on=['bangs', 'locks'])
    f.sprite('earring_l', *EARRING, (168, 101))
    f.sprite('earring_r', *EARRING, (238, 106))
    if variant in RIBBONED:
        f.sprite('ribbon', *RIBBON, (230, 44))


def features(f, variant):
    """Mouth, cheeks, brows and buttons, drawn over the finished outlines."""
    mouth = R.polygon(R.path((191, 108), ((202, 112), (214, 107)), ((212, 120), (202, 120)),
                             ((192, 120), (191, 108))))
    inside = R.shifted(mouth, 1, 0) & R.shifted(mouth, -1, 0) & R.shifted(mouth, 0, 1) \
        & R.shifted(mouth, 0, -1)
    upper_teeth = R.shifted(mouth, 0, 2) & ~R.shifted(mouth, 0, 4) & R.shifted(mouth, 3, 0) \
        & R.shifted(mouth, -3, 0)
    f.paint(mouth, 'mouth')
    f.paint(mouth & R.ellipse(203, 119, 6, 3.2), 'tongue')
    f.paint(mouth & upper_teeth, 'teeth')
    f.paint(mouth & ~inside, 'line')
    for cx in (182, 227):
        f.paint(R.ellipse(cx, 104, 6, 2.6), 'blush')
        f.paint(R.line([(cx - 3, 105), (cx - 2, 103)]) | R.line([(cx, 105), (cx + 1, 103)])
                | R.line([(cx + 3, 105), (cx + 4, 103)]), 'blush_line')
    f.paint(brows(), 'brow')
    f.paint(R.pixels([(198, 99), (197, 100), (198, 100)]), 'skin_shade')  # under the nose that eye 1 draws
    if variant in BUTTONED:
        for y in (163, 174, 185):
            f.paint(R.ellipse(202, y, 2.6, 2.6), 'line')
            f.paint(R.ellipse(202, y, 1.5, 1.5), 'button')
            f.paint(R.pixels([(203, y + 1)]), 'button_shade')


def brows():
    """The thin arcs above the eyes: where the start pictures draw their brows."""
    mask = R.empty()
    for (x, y), brow in zip(EYE_PLACES, eyes.brows()):
        ys, xs = np.nonzero(brow)
        mask[ys + y, xs + x] = True
    return mask
