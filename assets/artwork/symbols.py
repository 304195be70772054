"""The five forecast symbols, 32 x 32 icons drawn as text pixel maps.

symbols/<name>.txt holds one symbol, one character a pixel in the VGA key of
formats.py, '.' transparent. Each motif has a dark outline so that it stays
legible over both the sea and the land of the map behind it.
"""

import pathlib

import formats

SOURCES = pathlib.Path(__file__).resolve().with_name('symbols')
# In the order of the forecast slots' random choice, 0 to 4.
NAMES = ('symbol0_sun', 'symbol1_cloud', 'symbol2_umbrella', 'symbol3_snowman', 'symbol4_pig')


def pictures():
    return {f'{name}.ico': formats.icon_from_pixmap((SOURCES / f'{name}.txt').read_text())
            for name in NAMES}
