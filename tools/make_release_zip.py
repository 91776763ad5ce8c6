#!/usr/bin/env python3
"""Writes a zip whose bytes follow from the names and contents of its entries
and one time alone: the entries in the order given, each with that time, the
same attributes and no extra fields, and stored, not compressed (deflate's
bytes depend on the zlib of the machine; the program is a few hundred KB).

usage: make_release_zip.py OUTPUT.zip EPOCH NAME=FILE...

EPOCH is the time in seconds since 1970 (the commit's), written as UTC; zip
times start in 1980, so an earlier one is written as 1980-01-01 00:00."""
import os
import sys
import time
import zipfile

EARLIEST = 315532800  # 1980-01-01 00:00:00 UTC


def entry(name, epoch):
    info = zipfile.ZipInfo(name, date_time=time.gmtime(max(epoch, EARLIEST))[:6])
    info.compress_type = zipfile.ZIP_STORED
    info.create_system = 3  # Unix attributes: a regular file, rw-r--r--
    info.external_attr = 0o100644 << 16
    return info


def parse(argv):
    if len(argv) < 4:
        sys.exit('usage: make_release_zip.py OUTPUT.zip EPOCH NAME=FILE...')
    try:
        epoch = int(argv[2])
    except ValueError:
        sys.exit(f'make_release_zip.py: EPOCH is not a whole number of seconds: {argv[2]}')
    entries = []
    for pair in argv[3:]:
        name, sep, path = pair.partition('=')
        if not sep or not name or not path:
            sys.exit(f'make_release_zip.py: not NAME=FILE: {pair}')
        if name in (n for n, _ in entries):
            sys.exit(f'make_release_zip.py: {name} is named twice')
        entries.append((name, path))
    return argv[1], epoch, entries


def main():
    output, epoch, entries = parse(sys.argv)
    partial = output + '.partial'
    try:
        with zipfile.ZipFile(partial, 'w') as archive:
            for name, path in entries:
                with open(path, 'rb') as source:
                    archive.writestr(entry(name, epoch), source.read())
    except OSError as error:
        if os.path.exists(partial):
            os.remove(partial)
        sys.exit(f'make_release_zip.py: {error}')
    os.replace(partial, output)


if __name__ == '__main__':
    main()
