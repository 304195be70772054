"""What a screenshot of the gadget shows, told apart by its pixels: the
stored pictures where they are drawn as they are, and the glyphs of a text
where they differ from what lies beneath. From the glyphs come their box,
their slant and the width of their strokes, which tell size, italic and
bold apart whatever face drew them.
"""

import stored_pictures

# Icon elements of the main window, in design pixels: the six forecast
# slots and the two eye overlays.
SLOTS = [(168, 8), (136, 104), (80, 152), (72, 88), (16, 120), (128, 64)]
EYES = [(169, 75), (200, 75)]
ICON = 32
EYE_PICTURES = ['eye1_open.ico', 'eye1_closed.ico', 'eye1_start.ico',
                'eye2_open.ico', 'eye2_closed.ico', 'eye2_start.ico']


class Scene:
    """The pictures a screenshot of the main window shows at a scale: the
    portrait and the icon on each icon element, each the stored picture that
    matches best."""

    def __init__(self, shot, scale):
        self.shot, self.scale = shot, scale
        portraits = [stored_pictures.read(name) for name in stored_pictures.PORTRAITS]
        self.portrait = max(portraits, key=lambda p: self.matching(p, 0, 0))
        icons = [stored_pictures.read(name)
                 for name in stored_pictures.SYMBOLS + EYE_PICTURES]
        self.icons = {place: max(icons, key=lambda icon: self.matching(icon, *place))
                      for place in SLOTS + EYES}

    def shown(self, x, y):
        return self.shot.pixel(x * self.scale, y * self.scale)

    def matching(self, picture, left, top):
        return sum(1 for y in range(picture.height) for x in range(picture.width)
                   if self.shown(left + x, top + y)
                   == (picture.pixel(x, y) or self.portrait.pixel(left + x, top + y)))

    def beneath_labels(self, x, y):
        """The design pixel as the pictures alone draw it."""
        for (left, top) in reversed(SLOTS + EYES):
            if left <= x < left + ICON and top <= y < top + ICON:
                colour = self.icons[(left, top)].pixel(x - left, y - top)
                if colour:
                    return colour
        return self.portrait.pixel(x, y)

    def misdrawn(self, place, skip=lambda x, y: False):
        """Device pixels of the icon element at place that do not show its icon
        over the portrait, each design pixel at scale x scale device pixels."""
        left, top = place
        icon = self.icons[place]
        wrong = []
        for y in range(ICON):
            for x in range(ICON):
                if skip(left + x, top + y):
                    continue
                wanted = icon.pixel(x, y) or self.portrait.pixel(left + x, top + y)
                wrong += [((left + x) * self.scale + dx, (top + y) * self.scale + dy)
                          for dy in range(self.scale) for dx in range(self.scale)
                          if self.shot.pixel((left + x) * self.scale + dx,
                                             (top + y) * self.scale + dy) != wanted]
        return wrong

    def glyphs(self, box, colour):
        """Ink of a label of that colour in the box (design pixels, left, top,
        right, bottom): how far each differing device pixel has gone from
        what lies beneath toward the text's colour."""
        s = self.scale
        left, top, right, bottom = box
        return Ink({(x, y): coverage(self.shot.pixel(x, y),
                                     self.beneath_labels(x // s, y // s), colour)
                    for y in range(top * s, bottom * s) for x in range(left * s, right * s)})


def coverage(seen, beneath, colour):
    if seen == beneath:
        return 0.0
    towards = [c - b for c, b in zip(colour, beneath)]
    reach = sum(t * t for t in towards)
    if reach < 3 * 40 * 40:
        # The text's colour on much the same colour: drawn, but by how much is unsure.
        return 0.5
    moved = sum((s - b) * t for s, b, t in zip(seen, beneath, towards)) / reach
    return min(max(moved, 0.0), 1.0)


def plain_background(shot, box):
    """Ink of dark text on a plain background, the box in device pixels: the
    background is the colour seen most."""
    left, top, right, bottom = box
    points = [(x, y) for y in range(top, bottom) for x in range(left, right)]
    colours = [shot.pixel(x, y) for x, y in points]
    background = max(set(colours), key=colours.count)
    return Ink({point: coverage(seen, background, (0, 0, 0))
                for point, seen in zip(points, colours)})


class Ink:
    """Device pixels and how much of each a glyph covers."""

    def __init__(self, cover):
        self.cover = {point: c for point, c in cover.items() if c > 0.15}

    def box(self):
        """Left, top, right, bottom of the ink, the last two past its end."""
        if not self.cover:
            return None
        xs = [x for x, _ in self.cover]
        ys = [y for _, y in self.cover]
        return min(xs), min(ys), max(xs) + 1, max(ys) + 1

    def slant(self):
        """The shear (columns to the right a row up) that stands the strokes
        most upright: about 0 for upright glyphs, 0.2 or so for italic."""
        _, top, _, bottom = self.box()
        middle = (top + bottom) / 2

        def sharpness(shear):
            columns = {}
            for (x, y), c in self.cover.items():
                column = round(x + shear * (y - middle))
                columns[column] = columns.get(column, 0) + c
            return sum(v * v for v in columns.values())
        shears = [i / 40 for i in range(-8, 21)]
        return max(shears, key=sharpness)

    def stroke(self):
        """The width of the strokes in device pixels: the median of the ink
        across each run of inked pixels along a row."""
        runs = []
        for (x, y), c in sorted(self.cover.items(), key=lambda item: (item[0][1], item[0][0])):
            if runs and runs[-1][0] == (x - 1, y):
                runs[-1] = [(x, y), runs[-1][1] + c]
            else:
                runs.append([(x, y), c])
        widths = sorted(width for _, width in runs)
        return widths[len(widths) // 2]
