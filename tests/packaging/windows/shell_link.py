"""Reads a Windows shortcut (.lnk, the Shell Link Binary File Format):
its target's path, working folder, arguments and icon."""

import struct

HEADER_SIZE = 0x4C
HAS_TARGET_ID_LIST = 0x01
HAS_LINK_INFO = 0x02
IS_UNICODE = 0x80
# The optional strings that follow the link info, in the order they are stored.
STRINGS = ((0x04, 'name'), (0x08, 'relative_path'), (0x10, 'working_dir'),
           (0x20, 'arguments'), (0x40, 'icon_location'))
VOLUME_ID_AND_LOCAL_BASE_PATH = 0x01


def _c_string(data, at, unicode):
    if unicode:
        end = at
        while data[end:end + 2] != b'\0\0':
            end += 2
        return data[at:end].decode('utf-16-le')
    return data[at:data.index(b'\0', at)].decode('cp1252')


def _target(data, at):
    """The local path the link info holds: its base path and common suffix."""
    header_size, flags = struct.unpack_from('<II', data, at + 4)
    if not flags & VOLUME_ID_AND_LOCAL_BASE_PATH:
        return None
    base, suffix = struct.unpack_from('<I4xI', data, at + 16)
    if header_size >= 0x24:
        base_w, suffix_w = struct.unpack_from('<II', data, at + 28)
        return _c_string(data, at + base_w, True) + _c_string(data, at + suffix_w, True)
    return _c_string(data, at + base, False) + _c_string(data, at + suffix, False)


def read(path):
    with open(path, 'rb') as f:
        data = f.read()
    size, = struct.unpack_from('<I', data, 0)
    if size != HEADER_SIZE:
        raise ValueError(f'{path}: not a shortcut (header size {size})')
    flags, = struct.unpack_from('<I', data, 0x14)
    icon_index, = struct.unpack_from('<i', data, 0x38)
    link = {'icon_index': icon_index, 'target': None}
    at = HEADER_SIZE
    if flags & HAS_TARGET_ID_LIST:
        id_list_size, = struct.unpack_from('<H', data, at)
        at += 2 + id_list_size
    if flags & HAS_LINK_INFO:
        link['target'] = _target(data, at)
        link_info_size, = struct.unpack_from('<I', data, at)
        at += link_info_size
    unicode = bool(flags & IS_UNICODE)
    for flag, name in STRINGS:
        link[name] = None
        if flags & flag:
            count, = struct.unpack_from('<H', data, at)
            width = 2 if unicode else 1
            text = data[at + 2:at + 2 + count * width]
            # Wine counts a terminating NUL in, which Windows does not write.
            link[name] = text.decode('utf-16-le' if unicode else 'cp1252').rstrip('\0')
            at += 2 + count * width
    return link
