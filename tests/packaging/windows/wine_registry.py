"""Reads a wine prefix's registry file (user.reg, system.reg) as wine writes
it when its server ends: {key: {value name: value}}, key names as Windows
writes them (one backslash between parts), strings decoded, dwords as ints,
other types as their text in the file."""

import re

ESCAPE = re.compile(r'\\(x[0-9a-fA-F]{1,4}|.)')
SIMPLE = {'n': '\n', 'r': '\r', 't': '\t', '0': '\0'}
VALUE = re.compile(r'^("(?:[^"\\]|\\.)*"|@)=(.*)$')


def unescape(text):
    def one(match):
        code = match.group(1)
        if code[0] == 'x':
            return chr(int(code[1:], 16))
        return SIMPLE.get(code, code)
    return ESCAPE.sub(one, text)


def decode(raw):
    if raw.startswith('"') and raw.endswith('"'):
        return unescape(raw[1:-1])
    if raw.startswith('dword:'):
        return int(raw[6:], 16)
    return raw


def read(path):
    keys = {}
    current = None
    with open(path, encoding='utf-8', errors='surrogateescape') as f:
        lines = iter(f.read().splitlines())
    for line in lines:
        if line.startswith('['):
            current = keys.setdefault(unescape(line[1:line.rindex(']')]), {})
            continue
        match = VALUE.match(line)
        if current is None or not match:
            continue
        raw = match.group(2)
        # Long binary values go on over lines that end in a backslash.
        while raw.endswith('\\'):
            raw = raw[:-1] + next(lines).strip()
        name = '' if match.group(1) == '@' else unescape(match.group(1)[1:-1])
        current[name] = decode(raw)
    return keys
