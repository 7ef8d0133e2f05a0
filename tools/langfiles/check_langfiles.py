#!/usr/bin/env python3
"""Checks the shipped language files in resources/lang/ as the program will read them.

Reads only the .lng files (not the tables they were made from), so it also catches hand edits.
Run from anywhere:  python3 tools/langfiles/check_langfiles.py [-v] [--dir FOLDER]
-v also lists, per language, the texts much longer than their English, to review against the
narrow page panel and page list. --dir checks the .lng files of another folder.
"""

import pathlib
import re
import sys

REPO = pathlib.Path(__file__).resolve().parents[2]
LANG_DIR = REPO / "resources" / "lang"

NAMES = {
    2052: "Chinese Simplified (简体中文)",
    1029: "Czech (Český)",
    1033: "English",
    1036: "French (Français)",
    1040: "Italian (Italiano)",
    1041: "Japanese (日本語)",
    2070: "Portuguese (Português)",
    1049: "Russian (Русский)",
}

ID_RANGES = [(100, 113), (200, 216), (300, 313), (350, 383), (400, 421), (500, 518), (600, 607), (700, 701),
             (800, 816), (900, 917), (950, 950), (5000, 5004), (5020, 5029)]
EXPECTED_IDS = [str(i) for lo, hi in ID_RANGES for i in range(lo, hi + 1)]

HEADER = [
    ";Keywright language file.",
    ";This file must be saved in Unicode (UTF-16 LE) encoding.",
]
GROUP_COMMENTS = [";Simple page.", ";Pattern page.", ";Pronounceable page.", ";Passphrase page.",
                  ";Passwords list page.", ";Settings page.", ";About page.", ";Help window.", ";Site page.",
                  ";Updates.",
                  ";Common.", ";Accessibility.", ";Reserved.", ";Errors."]

# Texts whose exact English wording is easy to get wrong.
ENGLISH_PINS = {
    "213": "Can't modify the built-in default profile.\\nPlease rename it before saving.",
    "312": "Multi-character substitution (A = /-\\)",
    "508": "Set this window to stay on top",
}

# The counting messages: their words that change with the count are groups "{one|other}" in the order of
# the language's forms (src/support/Plural.h). English writes a group in each; a translation may word the
# message so that it needs none.
PLURAL_IDS = {"211", "375", "377", "380", "381", "419", "420", "421"}
PLURAL_FORMS = {2052: 1, 1029: 3, 1033: 2, 1036: 2, 1040: 2, 1041: 1, 2070: 2, 1049: 3}
GROUP = re.compile(r"\{([^{}]*)\}")

PROJECT = "Keywright"
SUPPORT_ADDRESS = "support@keywright.example"

TOKEN = re.compile(r"%[ds]|\\[ntr]")
LITERAL = re.compile(r"\([^()]*\)")


def strip(s):
    # The reader trims every character up to U+0020 at both ends.
    i, j = 0, len(s)
    while i < j and s[i] <= " ":
        i += 1
    while j > i and s[j - 1] <= " ":
        j -= 1
    return s[i:j]


def parse(text):
    """Sections as the program reads them: last section of a name wins, last key wins."""
    sections = {}
    current = None
    duplicates = []
    for raw in re.split(r"\r\n|\r|\n", text):
        line = strip(raw)
        if not line or line.startswith(";"):
            continue
        if line.startswith("[") and line.endswith("]"):
            name = strip(line[1:-1]).lower()
            if name in sections:
                duplicates.append(f"section [{name}] repeated")
            current = sections[name] = {}
            continue
        if current is None or "=" not in line:
            continue
        key, value = line.split("=", 1)
        key = strip(key).lower()
        if key in current:
            duplicates.append(f"key {key} repeated")
        current[key] = strip(value)
    return sections, duplicates


def credit_problems(lcid, author):
    """What is wrong with a language file's author text (the "About translator" box).

    English invites translations. A translation credits who made it, "<Translation>: <who>", and then,
    after the \\n escape, invites corrections at the support address. The translations were written by
    the project, so the credit line must name the project; a real translator adds their name to it.
    """
    if not author:
        return ["empty or missing author"]
    if lcid == 1033:
        return [] if PROJECT in author and SUPPORT_ADDRESS in author else [
            f"author must invite translations naming {PROJECT} and {SUPPORT_ADDRESS}"]
    credit, _, rest = author.partition("\\n")
    problems = []
    if not re.match(r"^[^:：]+[:：]", credit):
        problems.append(f"credit {credit!r} is not of the form '<Translation>: <who>'")
    if PROJECT not in credit:
        problems.append(f"credit {credit!r} does not name the {PROJECT} project")
    if SUPPORT_ADDRESS not in rest:
        problems.append(f"no invitation to send corrections to {SUPPORT_ADDRESS} after the credit")
    return problems


def plural_problems(lcid, key, text):
    """What is wrong with the plural groups of one text of language `lcid`."""
    groups = GROUP.findall(text)
    if key not in PLURAL_IDS:
        return [f"{key} counts nothing but has braces or a bar"] if re.search(r"[{}|]", text) else []
    problems = []
    if re.search(r"[{}|]", GROUP.sub("", text)):
        problems.append(f"{key} has a brace or bar outside a closed group")
    for group in groups:
        forms = group.split("|")
        if len(forms) != PLURAL_FORMS[lcid]:
            problems.append(f"{key} group {{{group}}} has {len(forms)} forms, "
                            f"the language has {PLURAL_FORMS[lcid]}")
    if lcid == 1033 and not groups:
        problems.append(f"{key} counts something but has no plural group")
    return problems


def check_file(lcid, errors):
    path = LANG_DIR / f"{lcid}.lng"
    where = path.relative_to(REPO) if path.is_relative_to(REPO) else path
    if not path.exists():
        errors.append(f"{where}: missing")
        return None
    data = path.read_bytes()
    if not data.startswith(b"\xff\xfe"):
        errors.append(f"{where}: no FF FE byte-order mark")
    try:
        text = data[2:].decode("utf-16-le", errors="strict")
    except UnicodeDecodeError as e:
        errors.append(f"{where}: not UTF-16LE: {e}")
        return None
    if re.search(r"\r(?!\n)|(?<!\r)\n", text):
        errors.append(f"{where}: line ends other than CR LF")
    if text and not text.endswith("\r\n"):
        errors.append(f"{where}: last line has no CR LF")
    if "\ufeff" in text:
        errors.append(f"{where}: stray byte-order mark inside the text")

    lines = text.split("\r\n")
    if lines[:2] != HEADER:
        errors.append(f"{where}: opening comment lines differ")
    comments = [ln for ln in lines if ln.startswith(";") and ln not in HEADER]
    if comments != [";Common translation information."] + GROUP_COMMENTS:
        errors.append(f"{where}: comment lines differ: {comments}")
    try:
        if lines[lines.index(";Common translation information.") + 1] != "[LANGUAGE]":
            errors.append(f"{where}: ';Common translation information.' is not above [LANGUAGE]")
    except ValueError:
        pass
    for ln in lines:
        if ln != strip(ln):
            errors.append(f"{where}: blank at an end of line {ln!r} (the reader drops it)")

    sections, duplicates = parse(text)
    errors.extend(f"{where}: {d}" for d in duplicates)
    lang = sections.get("language", {})
    if lang.get("name") != NAMES[lcid]:
        errors.append(f"{where}: name is {lang.get('name')!r}, expected {NAMES[lcid]!r}")
    errors.extend(f"{where}: {p}" for p in credit_problems(lcid, lang.get("author")))
    strings = sections.get("strings", {})
    keys = [k for k in strings]
    if keys != EXPECTED_IDS:
        missing = sorted(set(EXPECTED_IDS) - set(keys), key=int)
        extra = sorted(set(keys) - set(EXPECTED_IDS))
        errors.append(f"{where}: keys differ (missing {missing}, extra {extra}, or out of order)")
    for k, v in strings.items():
        if not v:
            errors.append(f"{where}: {k} is empty")
        errors.extend(f"{where}: {p}" for p in plural_problems(lcid, k, v))
    return strings


def main(argv):
    global LANG_DIR
    verbose = "-v" in argv[1:]
    if "--dir" in argv[1:-1]:
        LANG_DIR = pathlib.Path(argv[argv.index("--dir") + 1]).resolve()
    errors = []
    files = {lcid: check_file(lcid, errors) for lcid in NAMES}
    stray = sorted(p.name for p in LANG_DIR.glob("*.lng") if p.stem not in {str(c) for c in NAMES})
    if stray:
        errors.append(f"unexpected language files: {stray}")

    english = files.get(1033)
    if english:
        for k, v in ENGLISH_PINS.items():
            if english.get(k) != v:
                errors.append(f"1033.lng: {k} is {english.get(k)!r}, expected {v!r}")
        for lcid, strings in files.items():
            if not strings or lcid == 1033:
                continue
            for k, en in english.items():
                tr = strings.get(k)
                if tr is None:
                    continue
                if TOKEN.findall(tr) != TOKEN.findall(en):
                    errors.append(f"{lcid}.lng: {k} placeholders/escapes {TOKEN.findall(tr)} "
                                  f"differ from English {TOKEN.findall(en)}")
                if tr.count("%") != len(re.findall(r"%[ds]", tr)):
                    errors.append(f"{lcid}.lng: {k} has a stray %")
                if tr.count("\\") != en.count("\\"):
                    errors.append(f"{lcid}.lng: {k} has {tr.count(chr(92))} backslashes, English "
                                  f"{en.count(chr(92))}")
                for lit in LITERAL.findall(en):
                    if lit not in tr:
                        errors.append(f"{lcid}.lng: {k} lost the literal {lit}")
                if verbose and len(tr) > 1.3 * len(en) + 6:
                    print(f"{lcid} {k}: {len(tr)} vs {len(en)}: {tr}")

    for e in errors:
        print(e, file=sys.stderr)
    if not errors:
        print(f"{len(files)} language files, {len(EXPECTED_IDS)} keys each: OK")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
