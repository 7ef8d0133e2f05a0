#!/usr/bin/env python3
"""Checks that every hand-written "N sites" (or "N web sites", "N hosts") in the tree says how many sites
password-rules.json has.

The count is typed by hand in the README, the docs, the manual page, the copyright texts and the
command-line help; a new rules file must not leave them behind. The files looked at are the tracked text
files that .gitattributes does not mark as generated (tools/handwritten.sh); a generated table says its
own count.

    python3 tools/siterules/check_site_count.py    # exit 1 and name each place that disagrees
"""

import pathlib
import re
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parents[1]
sys.path.insert(0, str(HERE))

from make_site_table import DEFAULT_RULES, read_sites  # noqa: E402

# A number before "sites" or "hosts", "web" allowed between; the words may be split over lines, and a manual
# page may keep them together with "\ ". "site" alone is left out: "1033 site" is not a count of sites.
SPACE = r"(?:\s|\\ )+"
# The rules file itself, and the rule's own test, whose texts are wrong counts on purpose.
SKIPPED = {DEFAULT_RULES, HERE / "test_check_site_count.py"}
COUNT = re.compile(rf"(?<![\w.,])(\d[\d,]*){SPACE}(?:web{SPACE})?(?:sites|hosts)\b", re.IGNORECASE)


def counts_in(text):
    """(line, count) for each count of sites in the text."""
    return [(text.count("\n", 0, m.start()) + 1, int(m.group(1).replace(",", ""))) for m in COUNT.finditer(text)]


def problems(files, expected):
    """(found, wrong): how many counts the files hold, and a message for each that is not `expected`."""
    found, wrong = 0, []
    for name, text in files:
        for line, count in counts_in(text):
            found += 1
            if count != expected:
                wrong.append(f"{name}:{line}: {count} sites, but {DEFAULT_RULES.name} has {expected}")
    return found, wrong


def tracked_texts():
    listed = subprocess.run([str(REPO / "tools" / "handwritten.sh"), "*"], capture_output=True, text=True,
                            check=True).stdout.splitlines()
    for name in listed:
        path = REPO / name
        if path in SKIPPED or not path.is_file():
            continue
        try:
            yield name, path.read_text(encoding="utf-8")
        except UnicodeDecodeError:
            continue  # binary: images, the UTF-16 language files (which give no count)


def main():
    expected = len(read_sites(DEFAULT_RULES))
    found, wrong = problems(tracked_texts(), expected)
    for message in wrong:
        print(message)
    if found == 0:
        sys.exit("no count of sites found; the pattern no longer matches how the texts say it")
    if wrong:
        sys.exit(f"{len(wrong)} of {found} counts of sites disagree with {DEFAULT_RULES.name}")
    print(f"{found} counts of sites, all {expected}")


if __name__ == "__main__":
    main()
