"""Reads a compiled Windows resource file (.res) back and checks the version
record and the application icon of mirutena.exe against the window icon file.

Usage: check_res.py RESOURCES.res WINDOW_ICON.ico
Prints one line per fault and exits 1 if there is any.
"""

import struct
import sys

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
JAPANESE = 0x0411
UNICODE_CODE_PAGE = 1200

EXPECTED_STRINGS = {
    'FileVersion': '1.00',
    'ProductVersion': '1.00',
    'ProductName': 'ver2.2',
    'FileDescription': 'アクセサリー時計',
    'Comments': 'ミルテナver2.2',
    'InternalName': 'mirutena',
    'OriginalFilename': 'mirutena.exe',
}
# Values of our own choosing: present and not empty.
OWN_STRINGS = ('CompanyName', 'LegalCopyright', 'LegalTrademarks')

faults = []


def check(condition, message):
    if not condition:
        faults.append(message)
    return condition


def align4(n):
    return (n + 3) & ~3


def read_id(data, at):
    """A type or name of a resource header: an ordinal or a string."""
    if struct.unpack_from('<H', data, at)[0] == 0xFFFF:
        return struct.unpack_from('<H', data, at + 2)[0], at + 4
    end = at
    while struct.unpack_from('<H', data, end)[0] != 0:
        end += 2
    return data[at:end].decode('utf-16-le'), end + 2


def read_resources(data):
    """{(type, name): (language, bytes)}, without the leading empty entry."""
    resources = {}
    at = 0
    while at < len(data):
        data_size, header_size = struct.unpack_from('<II', data, at)
        kind, after = read_id(data, at + 8)
        name, after = read_id(data, after)
        after = align4(after)
        _, _, language = struct.unpack_from('<IHH', data, after)
        body = data[at + header_size:at + header_size + data_size]
        if (kind, name) != (0, 0):
            check((kind, name) not in resources, f'resource {kind}/{name} appears twice')
            resources[(kind, name)] = (language, body)
        at = align4(at + header_size + data_size)
    return resources


def read_version_node(data, at):
    """One node of a version record: (key, value bytes, is text, children)."""
    length, value_length, is_text = struct.unpack_from('<HHH', data, at)
    end = at + length
    key_end = at + 6
    while struct.unpack_from('<H', data, key_end)[0] != 0:
        key_end += 2
    key = data[at + 6:key_end].decode('utf-16-le')
    value_at = align4(key_end + 2)
    value_size = value_length * 2 if is_text else value_length
    value = data[value_at:value_at + value_size]
    children = []
    child_at = align4(value_at + value_size)
    while child_at < end:
        child = read_version_node(data, child_at)
        children.append(child[:4])
        child_at = align4(child[4])
    return key, value, is_text, children, end


def text(value):
    return value.decode('utf-16-le').rstrip('\0')


def check_version(resources):
    if not check((RT_VERSION, 1) in resources, 'no version record 1'):
        return
    language, body = resources[(RT_VERSION, 1)]
    check(language == JAPANESE, f'version record language {language:#06x}')
    key, fixed, _, children, _ = read_version_node(body, 0)
    check(key == 'VS_VERSION_INFO', f'version record key {key!r}')
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from('<6I', fixed)
    check(signature == 0xFEEF04BD, 'fixed version part has the wrong signature')
    check((file_ms, file_ls) == (0x00010000, 0), f'file version {file_ms:#x}, {file_ls:#x}, not 1,0,0,0')
    check((product_ms, product_ls) == (0x00010000, 0),
          f'product version {product_ms:#x}, {product_ls:#x}, not 1,0,0,0')

    blocks = {child[0]: child for child in children}
    check(set(blocks) == {'StringFileInfo', 'VarFileInfo'}, f'version blocks {sorted(blocks)}')
    tables = {table[0]: table for table in blocks.get('StringFileInfo', ('', b'', 0, []))[3]}
    if check(set(tables) == {'041104B0'}, f'string tables {sorted(tables)}, not only 041104B0'):
        strings = {entry[0]: text(entry[1]) for entry in tables['041104B0'][3]}
        check(all(entry[2] == 1 for entry in tables['041104B0'][3]), 'a string value is not text')
        check(set(strings) == set(EXPECTED_STRINGS) | set(OWN_STRINGS),
              f'string names {sorted(strings)}')
        for name, wanted in EXPECTED_STRINGS.items():
            check(strings.get(name) == wanted, f'{name} is {strings.get(name)!r}, not {wanted!r}')
        for name in OWN_STRINGS:
            check(strings.get(name, '').strip() != '', f'{name} is empty')
        company = strings.get('CompanyName', '')
        check(company != '' and company in strings.get('LegalCopyright', ''),
              'LegalCopyright does not name the maker')
    variables = {entry[0]: entry[1] for entry in blocks.get('VarFileInfo', ('', b'', 0, []))[3]}
    translation = variables.get('Translation', b'')
    check(translation == struct.pack('<HH', JAPANESE, UNICODE_CODE_PAGE),
          f'Translation is {translation.hex()}, not 0x0411, 1200')


def check_icon(resources, icon_file):
    reserved, kind, count = struct.unpack_from('<HHH', icon_file, 0)
    size, offset = struct.unpack_from('<II', icon_file, 14)
    image = icon_file[offset:offset + size]
    check((reserved, kind, count, size) == (0, 1, 1, 744) and len(image) == 744,
          'the window icon file is not one 744-byte icon image')

    icons = sorted(name for kind, name in resources if kind == RT_ICON)
    groups = sorted(name for kind, name in resources if kind == RT_GROUP_ICON)
    check(groups == [1], f'icon groups {groups}, not only 1')
    check(icons == [30001], f'icon images {icons}, not only 30001')
    if (RT_GROUP_ICON, 1) in resources:
        _, group = resources[(RT_GROUP_ICON, 1)]
        if check(len(group) == 20, f'icon group of {len(group)} bytes, not one entry'):
            header = struct.unpack_from('<HHH', group, 0)
            entry = struct.unpack_from('<BBBBHHIH', group, 6)
            check(header == (0, 1, 1), f'icon group header {header}')
            wanted = (32, 32, 16, 0, 1, 4, 744, 30001)
            check(entry == wanted, f'icon group entry {entry}, not {wanted}')
    if (RT_ICON, 30001) in resources:
        _, stored = resources[(RT_ICON, 30001)]
        check(stored == image, 'icon image 30001 differs from the window icon image')


def main():
    resources = read_resources(open(sys.argv[1], 'rb').read())
    check(set(kind for kind, _ in resources) == {RT_ICON, RT_GROUP_ICON, RT_VERSION},
          f'resource types {sorted(set(kind for kind, _ in resources))}')
    for (kind, name), (language, _) in resources.items():
        check(language == JAPANESE, f'resource {kind}/{name} has language {language:#06x}')
    check_version(resources)
    check_icon(resources, open(sys.argv[2], 'rb').read())
    for fault in faults:
        print(fault)
    print(f'{len(resources)} resources read, {len(faults)} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
