"""Layered flat drawing: parts painted back to front with automatic outlines.

A Figure holds, for each pixel of the portrait, the part on top and a colour
name; None is left for the map.
"""

import numpy as np

from presenter import raster as R


class Figure:
    """Parts painted back to front. Each part outlines itself where it lies
    over a part behind it or over the map; shades go on before the outlines,
    details after them."""

    def __init__(self):
        self.depth = np.zeros((R.HEIGHT, R.WIDTH), np.int16)
        self.colour = np.full((R.HEIGHT, R.WIDTH), None, object)
        self.parts = {}
        self.base = {}
        self.lines = {}
        self.seamless = set()
        self.later = []
        self.line = R.empty()

    def part(self, name, mask, colour, line='line'):
        level = len(self.parts) + 1
        self.parts[name] = level
        self.base[level] = colour
        self.lines[level] = line
        self.depth[mask] = level
        self.colour[mask] = colour

    def sprite(self, name, text, key, origin):
        """A part from a text pixel map of colour keys; '.' is left empty."""
        x0, y0 = origin
        rows = [r for r in text.splitlines() if r and not r.startswith('#')]
        cells = [(x0 + dx, y0 + dy, key[ch]) for dy, row in enumerate(rows)
                 for dx, ch in enumerate(row) if ch != '.']
        self.part(name, R.pixels((x, y) for x, y, _ in cells), None)
        for x, y, colour in cells:
            self.colour[y, x] = colour

    def seam(self, front, back):
        """No outline where front lies over back."""
        self.seamless.add((self.parts[front], self.parts[back]))

    def visible(self, *names):
        return np.isin(self.depth, [self.parts[n] for n in names])

    def shade(self, mask, colour, on):
        self.colour[mask & self.visible(*on)] = colour

    def detail(self, mask, colour, on=None):
        """Painted once the outlines are drawn: over the given parts but not
        their outlines, or with no parts given over anything."""
        self.later.append((mask, colour, on))

    def paint(self, mask, colour, on=None):
        where = mask if on is None else mask & self.visible(*on) & ~self.line
        self.colour[where] = colour

    def finish(self):
        """Outlines, then the details."""
        d = self.depth
        for nb in _neighbours(d):
            behind = nb < d
            for front, back in self.seamless:
                behind &= ~((d == front) & (nb == back))
            self.line |= behind
        for level, colour in self.lines.items():
            self.colour[self.line & (d == level)] = colour
        self._smooth()
        for mask, colour, on in self.later:
            self.paint(mask, colour, on)

    def _smooth(self):
        """A pixel whose colour none of its neighbours shares takes the colour
        most of its neighbours in the same part have, so that shading leaves
        no specks; parts drawn pixel by pixel keep theirs."""
        d, c = self.depth, self.colour
        near = list(zip(_neighbours(d), _neighbours(c), _neighbours(self.line)))
        lone = ~self.line & (d > 0)
        for _, nc, _ in near:
            lone &= nc != c
        for y, x in zip(*np.nonzero(lone)):
            if self.base[d[y, x]] is None:
                continue
            votes = [nc[y, x] for nd, nc, nl in near if nd[y, x] == d[y, x] and not nl[y, x]]
            if votes:
                c[y, x] = max(sorted(set(votes)), key=votes.count)


def _neighbours(grid):
    """The grid seen from each pixel's four neighbours, edges repeated."""
    padded = np.pad(grid, 1, mode='edge')
    h, w = grid.shape
    return [padded[1 + dy:1 + dy + h, 1 + dx:1 + dx + w] for dy, dx in ((-1, 0), (1, 0), (0, -1), (0, 1))]
