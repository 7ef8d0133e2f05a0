#!/usr/bin/env python3
"""Writes resources/lang/<LCID>.lng from the tables in texts.py.

The files are UTF-16LE with a byte-order mark and CR LF line ends, as the program reads them.
Run from anywhere:  python3 tools/langfiles/make_langfiles.py [--check]
With --check nothing is written; the exit status is 1 when a committed file differs from what the
tables produce.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from texts import GROUPS, LANGUAGES  # noqa: E402

REPO = pathlib.Path(__file__).resolve().parents[2]
OUT_DIR = REPO / "resources" / "lang"
BOM = b"\xff\xfe"


def render(name, author, texts):
    lines = [
        ";Keywright language file.",
        ";This file must be saved in Unicode (UTF-16 LE) encoding.",
        "",
        ";Common translation information.",
        "[LANGUAGE]",
        f"name={name}",
        f"author={author}",
        "",
        "[STRINGS]",
    ]
    for comment, ids in GROUPS:
        lines.append(comment)
        lines.extend(f"{i}={texts[i]}" for i in ids)
        lines.append("")
    return BOM + "\r\n".join(lines).encode("utf-16-le")


def main(argv):
    check_only = "--check" in argv[1:]
    stale = []
    for lcid, name, author, texts in LANGUAGES:
        path = OUT_DIR / f"{lcid}.lng"
        data = render(name, author, texts)
        if check_only:
            if not path.exists() or path.read_bytes() != data:
                stale.append(path)
        else:
            OUT_DIR.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
            print(f"wrote {path.relative_to(REPO)}")
    for path in stale:
        print(f"out of date: {path.relative_to(REPO)}", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
