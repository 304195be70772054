"""Writers for the stored picture formats: palette bitmaps and 16-colour icons.

Every writer is deterministic: the same pixels give the same bytes.
"""

import struct

# The standard 16-colour VGA palette, in the Windows order, as (r, g, b).
VGA = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

# One character a pixel in the text pixel maps of icons; '.' is transparent.
VGA_KEY = {
    'K': 0, 'r': 1, 'g': 2, 'y': 3, 'b': 4, 'm': 5, 't': 6, 's': 7,
    'd': 8, 'R': 9, 'G': 10, 'Y': 11, 'B': 12, 'M': 13, 'C': 14, 'W': 15,
}
TRANSPARENT = '.'

ICON_SIZE = 32


def _palette_bytes(palette):
    return b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in palette)


def _pack_row(row, bits):
    """One row of palette indices, packed and padded to a multiple of 4 bytes."""
    if bits == 8:
        data = bytes(row)
    elif bits == 4:
        padded = list(row) + [0] * (len(row) % 2)
        data = bytes((padded[i] << 4) | padded[i + 1] for i in range(0, len(padded), 2))
    elif bits == 1:
        padded = list(row) + [0] * (-len(row) % 8)
        data = bytes(
            sum(bit << (7 - j) for j, bit in enumerate(padded[i:i + 8]))
            for i in range(0, len(padded), 8))
    else:
        raise ValueError(f'unsupported depth {bits}')
    return data + b'\0' * (-len(data) % 4)


def _info_header(width, height, bits, image_size, colours_used):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, image_size,
                       0, 0, colours_used, 0)


def bitmap(rows, palette, bits, colours_used):
    """A top-down palette bitmap file from rows of indices, top row first.

    colours_used is the header's field: 0 means 2**bits palette entries.
    The rows start at a multiple of 4 bytes into the file (zero bytes pad
    the gap after the palette), so that a program holding the file at an
    aligned address can use the rows in place.
    """
    height, width = len(rows), len(rows[0])
    entries = colours_used or (1 << bits)
    if len(palette) != entries:
        raise ValueError(f'palette has {len(palette)} entries, the header says {entries}')
    if any(len(row) != width for row in rows):
        raise ValueError('ragged rows')
    if any(not 0 <= i < entries for row in rows for i in row):
        raise ValueError('pixel index outside the palette')
    pixels = b''.join(_pack_row(row, bits) for row in rows)
    headers = 14 + 40 + 4 * entries
    offset = headers + (-headers % 4)
    file_header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    # A negative height marks the rows as stored top row first.
    return (file_header + _info_header(width, -height, bits, len(pixels), colours_used)
            + _palette_bytes(palette) + b'\0' * (offset - headers) + pixels)


def icon(rows, mask):
    """A 32 x 32, 16-colour icon file with the VGA palette.

    rows hold VGA indices, mask rows hold 1 where the pixel is transparent;
    both top row first. Transparent pixels must be black (index 0). The
    directory entry's planes and bit count are 0, as in the stored icons.
    """
    if len(rows) != ICON_SIZE or any(len(r) != ICON_SIZE for r in rows):
        raise ValueError('an icon is 32 x 32')
    for row, bits in zip(rows, mask):
        if any(bit and index for index, bit in zip(row, bits)):
            raise ValueError('a transparent icon pixel must be black')
    colour = b''.join(_pack_row(row, 4) for row in reversed(rows))
    and_mask = b''.join(_pack_row(bits, 1) for bits in reversed(mask))
    image = (_info_header(ICON_SIZE, 2 * ICON_SIZE, 4, len(colour) + len(and_mask), 0)
             + _palette_bytes(VGA) + colour + and_mask)
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', ICON_SIZE, ICON_SIZE, 16, 0, 0, 0, len(image), 6 + 16)
    return directory + entry + image


def parse_pixmap(text, key=VGA_KEY):
    """Rows of indices and a mask from a text pixel map, one character a pixel.

    Blank lines and lines starting with '#' are skipped.
    """
    lines = [line for line in text.splitlines() if line.strip() and not line.startswith('#')]
    rows, mask = [], []
    for line in lines:
        line = line.rstrip('\n')
        rows.append([0 if ch == TRANSPARENT else key[ch] for ch in line])
        mask.append([1 if ch == TRANSPARENT else 0 for ch in line])
    return rows, mask


def icon_from_pixmap(text):
    rows, mask = parse_pixmap(text)
    return icon(rows, mask)
