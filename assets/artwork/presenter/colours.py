"""The presenter's colour table: colours.txt, one column a portrait."""

import pathlib

TABLE = pathlib.Path(__file__).with_name('colours.txt')
PORTRAITS = 6


def _rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def load():
    """name -> list of six (r, g, b), in the table's order."""
    table = {}
    for line in TABLE.read_text().splitlines():
        if not line.strip() or line.startswith('#'):
            continue
        name, *values = line.split()
        if len(values) not in (1, PORTRAITS) or name in table:
            raise ValueError(f'bad colour row: {line}')
        table[name] = [_rgb(v) for v in values] * (PORTRAITS // len(values))
    return table
