"""Private font set-ups for the face tests: a folder of faces and a
fontconfig file that lists only them, for the environment of the processes
that are to see them (FONTCONFIG_FILE) and no other.

The Japanese faces are renamed copies of Debian's IPAPGothic: the design
face by its two names, a Yu Gothic-like face whose kana and kanji are wider
(as the real one's are) and a Meiryo-like one. DejaVu Sans stands for the
faces of the window system's own menus and dialogs; it has no Japanese
glyphs. Where no Japanese face is installed it is the face the window
system maps the missing ones to, and is made with an ascent far above its em,
as faces with stacked accents have: text placed by its cell instead of its em
is pushed down. The set-up of DejaVu faces alone has them all as Debian ships
them (fonts-dejavu-core, fonts-dejavu-extra), among them a maths face whose
cell reaches 2.4 em above the baseline and 1.9 em below it.

  font_setups.py FOLDER SETUP    makes the set-up, prints its fonts.conf
"""

import glob
import os
import sys

from fontTools.ttLib import TTFont

IPA_P_GOTHIC = '/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf'
DEJAVU = '/usr/share/fonts/truetype/dejavu'
DEJAVU_SANS = os.path.join(DEJAVU, 'DejaVuSans.ttf')
ENGLISH = 0x409
JAPANESE = 0x411
# How much wider than IPAPGothic's the wide face's full-width characters are.
WIDE = 1.17


def tall(source, target, times=2.6):
    """A copy of the face whose ascent is that many times its em."""
    font = TTFont(source)
    ascent = round(font['head'].unitsPerEm * times)
    font['OS/2'].usWinAscent = ascent
    font['OS/2'].sTypoAscender = ascent
    font['hhea'].ascent = ascent
    font.save(target)


def renamed(source, target, names, widen=1.0):
    """A copy of the face answering to the names (language: family); the
    advances of its characters from U+3000 on multiplied by widen."""
    font = TTFont(source)
    table = font['name']
    english = names[ENGLISH]
    table.names = [record for record in table.names if record.nameID not in (1, 3, 4, 6, 16, 17)]
    for language, family in names.items():
        for name_id, text in ((1, family), (2, 'Regular'), (4, family)):
            table.setName(text, name_id, 3, 1, language)
    table.setName(english.replace(' ', '') + '-Regular', 6, 3, 1, ENGLISH)
    table.setName(english + ' test copy', 3, 3, 1, ENGLISH)
    if widen != 1.0:
        metrics = font['hmtx'].metrics
        for code, glyph in font.getBestCmap().items():
            if code >= 0x3000:
                advance, bearing = metrics[glyph]
                metrics[glyph] = (round(advance * widen), bearing)
    font.save(target)


DESIGN = ('design.ttf', {ENGLISH: 'MS PGothic', JAPANESE: 'ＭＳ Ｐゴシック'}, 1.0)
YU_GOTHIC = ('yu_gothic_ui.ttf', {ENGLISH: 'Yu Gothic UI'}, WIDE)
MEIRYO = ('meiryo.ttf', {ENGLISH: 'Meiryo', JAPANESE: 'メイリオ'}, 1.0)

# Set-up: the Japanese faces it has.
SETUPS = {
    'design': [DESIGN],
    'yu_gothic_and_meiryo': [YU_GOTHIC, MEIRYO],
    'no_japanese_face': [],
    # Not one face, not even the window system's.
    'no_font': None,
    # Debian's DejaVu faces as they are and nothing else (below).
    'dejavu': [],
}


def make(folder, setup):
    """Makes the set-up's faces and fontconfig file in the folder (anew);
    returns the path of the fontconfig file."""
    fonts = os.path.join(folder, 'fonts')
    os.makedirs(fonts, exist_ok=True)
    for name in os.listdir(fonts):
        os.remove(os.path.join(fonts, name))
    if setup == 'dejavu':
        for path in glob.glob(os.path.join(DEJAVU, '*.ttf')):
            os.symlink(path, os.path.join(fonts, os.path.basename(path)))
    elif SETUPS[setup]:
        for file_name, names, widen in SETUPS[setup]:
            renamed(IPA_P_GOTHIC, os.path.join(fonts, file_name), names, widen)
        os.symlink(DEJAVU_SANS, os.path.join(fonts, 'DejaVuSans.ttf'))
    elif SETUPS[setup] is not None:
        tall(DEJAVU_SANS, os.path.join(fonts, 'DejaVuSans.ttf'))
    cache = os.path.join(folder, 'cache')
    conf = os.path.join(folder, 'fonts.conf')
    with open(conf, 'w') as out:
        out.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                  f'<fontconfig>\n  <dir>{fonts}</dir>\n  <cachedir>{cache}</cachedir>\n'
                  '</fontconfig>\n')
    return conf


if __name__ == '__main__':
    print(make(sys.argv[1], sys.argv[2]))
