"""Reads the Windows resources of mirutena.exe back, from a compiled resource
file (.res) or from the program itself, and checks the version record, the
application icon against the window icon file, and the application manifest.

Usage: check_res.py RESOURCES.res|PROGRAM.exe WINDOW_ICON.ico
Prints one line per fault and exits 1 if there is any.
"""

import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
NEUTRAL, JAPANESE = 0, 0x0411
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


def read_pe_resources(data):
    """The same, from the resource section of a PE program."""
    pe = struct.unpack_from('<I', data, 0x3C)[0]
    if data[:2] != b'MZ' or data[pe:pe + 4] != b'PE\0\0':
        check(False, 'not a PE program')
        return {}
    sections, optional_size = struct.unpack_from('<H12xH', data, pe + 6)
    optional = pe + 24
    if not check(struct.unpack_from('<H', data, optional)[0] == 0x20B, 'not a 64-bit program'):
        return {}
    root_rva, _ = struct.unpack_from('<II', data, optional + 112 + 2 * 8)
    section_table = optional + optional_size

    def file_offset(rva):
        for i in range(sections):
            _, virtual_size, address, raw_size, raw_at = struct.unpack_from(
                '<8sIIII', data, section_table + 40 * i)
            if address <= rva < address + max(virtual_size, raw_size):
                return raw_at + rva - address
        raise ValueError(f'address {rva:#x} is in no section')

    if not check(root_rva != 0, 'the program has no resources'):
        return {}
    root = file_offset(root_rva)

    def entries(directory):
        named, numbered = struct.unpack_from('<HH', data, root + directory + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from('<II', data, root + directory + 16 + 8 * i)
            if name & 0x80000000:
                at = root + (name & 0x7FFFFFFF)
                length = struct.unpack_from('<H', data, at)[0]
                name = data[at + 2:at + 2 + 2 * length].decode('utf-16-le')
            yield name, target

    resources = {}
    for kind, names in entries(0):
        for name, languages in entries(names & 0x7FFFFFFF):
            for language, leaf in entries(languages & 0x7FFFFFFF):
                rva, size = struct.unpack_from('<II', data, root + leaf)
                check((kind, name) not in resources, f'resource {kind}/{name} appears twice')
                at = file_offset(rva)
                resources[(kind, name)] = (language, data[at:at + size])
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


ASSEMBLY = '{urn:schemas-microsoft-com:asm.v1}'
ASSEMBLY_V3 = '{urn:schemas-microsoft-com:asm.v3}'
COMPATIBILITY = '{urn:schemas-microsoft-com:compatibility.v1}'
SETTINGS_2005 = '{http://schemas.microsoft.com/SMI/2005/WindowsSettings}'
SETTINGS_2016 = '{http://schemas.microsoft.com/SMI/2016/WindowsSettings}'
SETTINGS_2019 = '{http://schemas.microsoft.com/SMI/2019/WindowsSettings}'
WINDOWS_10 = '{8e0f7a12-bfb3-4fe8-b9a5-4fd50fa15a9a}'


def check_manifest(resources):
    manifests = sorted(name for kind, name in resources if kind == RT_MANIFEST)
    if not check(manifests == [1], f'manifests {manifests}, not only 1'):
        return
    language, body = resources[(RT_MANIFEST, 1)]
    check(language == NEUTRAL, f'manifest language {language:#06x}, not neutral')
    try:
        root = ElementTree.fromstring(body)
    except ElementTree.ParseError as error:
        check(False, f'manifest is not XML: {error}')
        return
    check(root.tag == f'{ASSEMBLY}assembly', f'manifest root {root.tag}')

    def text(path):
        found = root.find(path)
        return found.text.strip() if found is not None and found.text else None

    settings = f'{ASSEMBLY_V3}application/{ASSEMBLY_V3}windowsSettings/'
    awareness = text(settings + f'{SETTINGS_2016}dpiAwareness')
    check(awareness == 'PerMonitorV2', f'DPI awareness {awareness!r}, not PerMonitorV2')
    # Windows before 10 1607 reads only the older element.
    aware = text(settings + f'{SETTINGS_2005}dpiAware')
    check(aware == 'true/pm', f'dpiAware {aware!r}, not true/pm')
    code_page = text(settings + f'{SETTINGS_2019}activeCodePage')
    check(code_page == 'UTF-8', f'active code page {code_page!r}, not UTF-8')

    controls = [identity.attrib for identity in root.iter(f'{ASSEMBLY}assemblyIdentity')
                if identity.get('name') == 'Microsoft.Windows.Common-Controls']
    wanted = {'type': 'win32', 'name': 'Microsoft.Windows.Common-Controls', 'version': '6.0.0.0',
              'processorArchitecture': '*', 'publicKeyToken': '6595b64144ccf1df', 'language': '*'}
    check(controls == [wanted], f'common controls dependency {controls}, not version 6')

    systems = [system.get('Id') for system in root.iter(f'{COMPATIBILITY}supportedOS')]
    check(systems == [WINDOWS_10], f'supported systems {systems}, not Windows 10 and later')
    level = root.find(f'.//{ASSEMBLY_V3}requestedExecutionLevel')
    check(level is not None and level.get('level') == 'asInvoker', 'asks for more than the user\'s rights')


def main():
    data = open(sys.argv[1], 'rb').read()
    resources = read_pe_resources(data) if data[:2] == b'MZ' else read_resources(data)
    check(set(kind for kind, _ in resources) == {RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST},
          f'resource types {sorted(set(kind for kind, _ in resources))}')
    for (kind, name), (language, _) in resources.items():
        check(kind == RT_MANIFEST or language == JAPANESE,
              f'resource {kind}/{name} has language {language:#06x}')
    check_version(resources)
    check_icon(resources, open(sys.argv[2], 'rb').read())
    check_manifest(resources)
    for fault in faults:
        print(fault)
    print(f'{len(resources)} resources read, {len(faults)} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
