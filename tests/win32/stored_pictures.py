"""The built-in pictures read from their stored files, for checks that
compare what the window shows with what it was given to show.

Only what the stored files use: top-down palette bitmaps of 4 or 8 bits
and 32 x 32 icons of 4 bits with a transparency mask, bottom-up.
"""

import os
import struct

PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets',
                        'pictures')
PORTRAITS = [f'portrait{n}.bmp' for n in range(1, 7)]
SYMBOLS = ['symbol0_sun.ico', 'symbol1_cloud.ico', 'symbol2_umbrella.ico',
           'symbol3_snowman.ico', 'symbol4_pig.ico']
LOGO = 'logo.bmp'


class Picture:
    """Rows of (r, g, b) pixels, top row first; None where transparent."""

    def __init__(self, rows):
        self.rows = rows
        self.width, self.height = len(rows[0]), len(rows)

    def pixel(self, x, y):
        return self.rows[y][x]


def _rows_of_indices(data, offset, width, height, bits, top_down=False):
    stride = (width * bits + 31) // 32 * 4
    rows = []
    for y in range(height):
        row = data[offset + y * stride:offset + (y + 1) * stride]
        if bits == 8:
            rows.append(list(row[:width]))
        elif bits == 4:
            rows.append([(row[x // 2] >> (4 if x % 2 == 0 else 0)) & 0xF for x in range(width)])
        elif bits == 1:
            rows.append([(row[x // 8] >> (7 - x % 8)) & 1 for x in range(width)])
        else:
            raise ValueError(f'{bits} bits a pixel')
    return rows if top_down else rows[::-1]


def _palette(data, offset, entries):
    return [tuple(data[offset + 4 * i + 2 - c] for c in range(3)) for i in range(entries)]


def _dib(data, offset, height_of_colour):
    """Colour rows and the palette of the device-independent bitmap at offset."""
    size, width, _, _, bits, _, _, _, _, used, _ = struct.unpack_from('<IiiHHIIiiII', data, offset)
    entries = used or 1 << bits
    palette = _palette(data, offset + size, entries)
    pixels = offset + size + 4 * entries
    return width, bits, palette, pixels, _rows_of_indices(data, pixels, width, height_of_colour,
                                                          bits)


def read(name):
    with open(os.path.join(PICTURES, name), 'rb') as stored:
        data = stored.read()
    if name.endswith('.bmp'):
        # A negative height: rows stored top first, where the file header says.
        pixels = struct.unpack_from('<I', data, 10)[0]
        height = -struct.unpack_from('<i', data, 22)[0]
        width, bits, palette, _, _ = _dib(data, 14, 0)
        rows = _rows_of_indices(data, pixels, width, height, bits, top_down=True)
        return Picture([[palette[i] for i in row] for row in rows])
    # An icon: the directory's one entry, then the colour rows and the mask.
    image = struct.unpack_from('<I', data, 6 + 12)[0]
    height = struct.unpack_from('<i', data, image + 8)[0] // 2
    width, bits, palette, pixels, rows = _dib(data, image, height)
    stride = (width * bits + 31) // 32 * 4
    mask = _rows_of_indices(data, pixels + stride * height, width, height, 1)
    return Picture([[None if hidden else palette[i] for i, hidden in zip(row, bits_row)]
                    for row, bits_row in zip(rows, mask)])
