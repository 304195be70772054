"""The version dialog's logo: a pig face on a waving flag, with its caption.

logo/emblem.txt holds the picture without its caption, one character a pixel
in KEY below. The caption is set under the face in the pixel font of
logo/font.txt, white with a dark purple rim so it reads on the flag.
"""

import pathlib

import formats

SOURCES = pathlib.Path(__file__).resolve().with_name('logo')

# Seven colours; the other nine entries of the 16-entry palette stay black.
PALETTE = [
    (72, 24, 72),     # K dark purple: outlines
    (232, 72, 120),   # R pinkish red: the flag
    (184, 120, 168),  # M mauve: the flag's shaded folds
    (244, 140, 176),  # p pink: ears, snout, lit folds
    (250, 186, 208),  # q light pink: the face
    (255, 226, 236),  # - pale pink: the ground
    (255, 255, 255),  # W white: the caption
] + [(0, 0, 0)] * 9
KEY = {'K': 0, 'R': 1, 'M': 2, 'p': 3, 'q': 4, '-': 5, 'W': 6}
INK, RIM = KEY['W'], KEY['K']

CAPTION = 'MIRUTENA'
CAPTION_CENTRE_X = 37   # the face's centre column
CAPTION_TOP = 61
LETTER_GAP = 1


def read_font(text):
    """Glyphs by letter, each a list of rows with 'X' for ink."""
    glyphs, letter = {}, None
    for line in text.splitlines():
        if not line.strip() or line.startswith('#'):
            continue
        if len(line) == 1 and line not in 'X.':
            letter = line
            glyphs[letter] = []
        else:
            glyphs[letter].append(line)
    return glyphs


def caption_ink(text, glyphs):
    """The set of (x, y) ink pixels of a line of text, from its top-left corner, and its width."""
    ink, x = set(), 0
    for letter in text:
        rows = glyphs[letter]
        ink |= {(x + i, y) for y, row in enumerate(rows) for i, ch in enumerate(row) if ch == 'X'}
        x += len(rows[0]) + LETTER_GAP
    return ink, x - LETTER_GAP


def set_caption(rows, ink, left, top):
    ink = {(left + x, top + y) for x, y in ink}
    rim = {(x + dx, y + dy) for x, y in ink for dx in (-1, 0, 1) for dy in (-1, 0, 1)} - ink
    for x, y in rim:
        rows[y][x] = RIM
    for x, y in ink:
        rows[y][x] = INK


def pictures():
    rows, _ = formats.parse_pixmap((SOURCES / 'emblem.txt').read_text(), KEY)
    ink, width = caption_ink(CAPTION, read_font((SOURCES / 'font.txt').read_text()))
    set_caption(rows, ink, CAPTION_CENTRE_X - width // 2, CAPTION_TOP)
    return {'logo.bmp': formats.bitmap(rows, PALETTE, 4, 16)}
