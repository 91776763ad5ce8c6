#!/usr/bin/env python3
"""Holds a frame's drawn texts to what a screen reader reads.

    read_every_text.py TRACE FROM TO TREE [--live]

TRACE is Wine's DrawText trace; the frame's texts are its DrawTextExW lines from
line FROM up to line TO (a whole paint). TREE is `probe accessible`'s output. Every
drawn text must lie in a child's name or description; the product name and the
version badge are the window's own name, and with --live a usage figure may have moved on between the paint and the reading.
Prints each text not read and exits 1 when there is one.
"""
import re
import sys

DRAWN = re.compile(r'DrawTextExW L"((?:[^"\\]|\\.)*)"')


def decode(escaped):
    """Wine's debug string: \\xxxx for a UTF-16 unit, C escapes otherwise."""
    out = []
    i = 0
    while i < len(escaped):
        c = escaped[i]
        if c == "\\" and i + 1 < len(escaped):
            n = escaped[i + 1]
            if re.match(r"[0-9a-fA-F]{4}", escaped[i + 1:i + 5]):
                out.append(chr(int(escaped[i + 1:i + 5], 16)))
                i += 5
                continue
            out.append({"n": "\n", "r": "\r", "t": "\t"}.get(n, n))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def main():
    trace, first, last, tree = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    live = "--live" in sys.argv[5:]
    with open(trace, encoding="utf-8", errors="replace") as f:
        lines = f.readlines()[first - 1:last]
    texts = []
    for line in lines:
        match = DRAWN.search(line)
        if match:
            texts.append(decode(match.group(1)))
    read = []
    with open(tree, encoding="utf-8") as f:
        for row in f:
            fields = row.rstrip("\n").split("|")
            if len(fields) >= 5:
                read.append(fields[3] + "\n" + fields[4])
    version = [t for t in texts if t.startswith("v") and t[1:2].isdigit()]
    missing = []
    for text in texts:
        # The tree's fields had their line breaks and separators turned into spaces.
        wanted = text.replace("|", " ").replace("\n", " ").replace("\r", " ")
        if not wanted or text == "Quillmarsh" or text in version:
            continue
        if live and re.fullmatch(r"\d+\.\d%", text):
            continue
        if not any(wanted in element for element in read):
            missing.append(text)
    print(f"{len(texts)} texts drawn, {len(read)} children read, {len(missing)} not read")
    for text in missing:
        print(f"  not read: {text!r}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
