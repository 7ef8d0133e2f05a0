#!/usr/bin/env python3
"""Builds the word tables of the passphrase method from the built-in word lists.

Reads each list (as Debian's packages ship it, or the copy in tools/passphrase/lists/), checks it, and
writes src/engine/generated/PassphraseWords.cpp: per list, the words in the list's order, each followed by
a line feed, in one UTF-8 character array, and where each word starts. The lookups over the tables are
hand-written (src/engine/PassphraseWordsLookup.cpp). The file's header names each list by the SHA-256 of
its file, not by the version of the package that ships it, so that --check says "stale" only when a list's
words or this script change.

    python3 tools/passphrase/make_word_table.py            # rewrite the tables
    python3 tools/passphrase/make_word_table.py --check    # exit 1 if the committed tables are stale
    python3 tools/passphrase/make_word_table.py --source de=/path/to/wordlist_de.txt   # another copy

A list is taken word for word, in its order; the only changes are the ones each list names below (dice
numbers left out, a byte-order mark dropped, decomposed accents composed to NFC, so that a phrase holds
the characters a keyboard types). The checks: the count, distinct words, none blank, no blank or digit or
other non-letter inside a word (a digit would make the added digit ambiguous: docs/entropy.md), NFC, and
the words still distinct in Title and UPPER case (with the one-to-one case mapping of
make_case_table.py), so that every list gives exactly log2(size) bits a word.
"""

import argparse
import hashlib
import pathlib
import re
import sys
import unicodedata

REPO = pathlib.Path(__file__).resolve().parents[2]
DEFAULT_OUTPUT = REPO / "src" / "engine" / "generated" / "PassphraseWords.cpp"
LINE_WIDTH = 100
DICEWARE = "/usr/lib/python3/dist-packages/diceware/wordlists/"
MNEMONIC = "/usr/lib/python3/dist-packages/mnemonic/wordlist/"

EFF = ["The EFF large word list, (c) 2016 Electronic Frontier Foundation, https://www.eff.org/dice,",
       "used under the Creative Commons Attribution 3.0 United States licence,",
       "https://creativecommons.org/licenses/by/3.0/us/."]
MNEMONIC_CREDIT = ["A BIP-0039 word list of python-mnemonic, Copyright (c) 2013-2014 Pavol Rusnak, used under the",
                   "MIT (Expat) licence; its text is in README.md and the Debian copyright file."]

# In the order of support/PassphraseLists.h. "letters": what a word is made of, besides letters (Unicode
# category L), which every list may hold. "dice": each line is "DDDDD word", the dice numbers 11111-66666
# in order. "nfc": the package has the words decomposed; they are composed here. "bom", "no_final_lf":
# what the file is allowed to look like.
LISTS = [
    dict(code="en", name="English", source="/usr/lib/python3/dist-packages/xkcdpass/static/eff-long",
         package="xkcdpass", count=7776, pattern=r"[a-z][a-z-]*[a-z]", credit=EFF + [
             "The words are unchanged and in the list's order."]),
    dict(code="de", name="German", source=DICEWARE + "wordlist_de.txt", package="diceware", count=7776,
         dice=True, pattern=r"[a-z]+", credit=[
             "The German diceware word list wordlist_de.txt, (c) 2021 Uli Fouquet, used under the Creative",
             "Commons Attribution 3.0 Unported licence, https://creativecommons.org/licenses/by/3.0/.",
             "Changed: the dice numbers before the words are left out; the words are in the list's order."]),
    dict(code="pt", name="Brazilian Portuguese", source=DICEWARE + "wordlist_pt-br.txt", package="diceware",
         count=7776, pattern=r"[a-z]+", credit=[
             "The Brazilian Portuguese diceware word list wordlist_pt-br.txt, (c) 2019 drebs, used under the",
             "Creative Commons Attribution 3.0 Unported licence, https://creativecommons.org/licenses/by/3.0/.",
             "The words are unchanged and in the list's order."]),
    dict(code="fr", name="French", source=MNEMONIC + "french.txt", package="python3-mnemonic", count=2048,
         nfc=True, bom=True, no_final_lf=True, credit=MNEMONIC_CREDIT + [
             "Changed: the byte-order mark is dropped and the accents composed (NFC)."]),
    dict(code="it", name="Italian", source=MNEMONIC + "italian.txt", package="python3-mnemonic", count=2048,
         credit=MNEMONIC_CREDIT + ["The words are unchanged and in the list's order."]),
    dict(code="es", name="Spanish", source=MNEMONIC + "spanish.txt", package="python3-mnemonic", count=2048,
         nfc=True, credit=MNEMONIC_CREDIT + ["Changed: the accents are composed (NFC)."]),
    dict(code="cs", name="Czech", source=str(REPO / "tools" / "passphrase" / "lists" / "czech.txt"),
         package=None, count=2048, pattern=r"[a-z]+",
         sha256="7e80e161c3e93d9554c2efb78d4e3cebf8fc727e9c52e03b83b94406bdcc95fc", credit=[
             "The BIP-0039 Czech word list (bitcoin/bips, bip-0039/czech.txt), by the authors of BIP-0039,",
             "used under the MIT (Expat) licence; tools/passphrase/lists/README.md tells where it is from.",
             "The words are unchanged and in the list's order."]),
    dict(code="ja", name="Japanese", source=MNEMONIC + "japanese.txt", package="python3-mnemonic",
         count=2048, nfc=True, credit=MNEMONIC_CREDIT + ["Changed: the voiced kana are composed (NFC)."]),
    dict(code="zh", name="Simplified Chinese", source=MNEMONIC + "chinese_simplified.txt",
         package="python3-mnemonic", count=2048, credit=MNEMONIC_CREDIT + [
             "The words are unchanged and in the list's order."]),
    dict(code="zh-Hant", name="Traditional Chinese", source=MNEMONIC + "chinese_traditional.txt",
         package="python3-mnemonic", count=2048, credit=MNEMONIC_CREDIT + [
             "The words are unchanged and in the list's order."]),
]
DICE = re.compile(r"([1-6]{5}) (\S+)")


def require(condition, code, message):
    if not condition:
        sys.exit(f"word list check failed ({code}): {message}")


def one_to_one(c, mapped):
    return mapped if len(mapped) == 1 else c


def upper(word):
    return "".join(one_to_one(c, c.upper()) for c in word)


def title(word):
    return one_to_one(word[0], word[0].title()) + word[1:]


def dice_numbers():
    numbers = [""]
    for _ in range(5):
        numbers = [n + d for n in numbers for d in "123456"]
    return numbers


def read_words(entry, path):
    code = entry["code"]
    data = pathlib.Path(path).read_bytes()
    if entry.get("sha256"):
        require(hashlib.sha256(data).hexdigest() == entry["sha256"], code, f"{path} is not the recorded copy")
    if entry.get("bom"):
        require(data.startswith(b"\xef\xbb\xbf"), code, "the byte-order mark is missing")
        data = data[3:]
    text = data.decode("utf-8")
    require("\r" not in text, code, "a line ends in CR LF")
    if entry.get("no_final_lf"):
        require(not text.endswith("\n"), code, "the last line has a line feed now; update the list's entry")
        text += "\n"
    require(text.endswith("\n"), code, "the last line has no line feed")
    lines = text[:-1].split("\n")
    if entry.get("dice"):
        words = []
        for number, (line, dice) in enumerate(zip(lines, dice_numbers()), 1):
            match = DICE.fullmatch(line)
            require(match is not None and match.group(1) == dice, code, f"line {number} {line!r} is not '{dice} word'")
            words.append(match.group(2))
    else:
        words = lines
    require(len(lines) == entry["count"], code, f"{len(lines)} words, not {entry['count']}")
    if entry.get("nfc"):
        decomposed = sum(unicodedata.normalize("NFC", w) != w for w in words)
        require(decomposed > 0, code, "no word is decomposed now; update the list's entry")
        words = [unicodedata.normalize("NFC", w) for w in words]
    pattern = re.compile(entry["pattern"]) if entry.get("pattern") else None
    for number, word in enumerate(words, 1):
        require(word != "", code, f"line {number} is blank")
        require(unicodedata.normalize("NFC", word) == word, code, f"line {number} {word!r} is not NFC")
        if pattern is not None:
            require(pattern.fullmatch(word) is not None, code, f"line {number} {word!r} is not a word")
        else:
            bad = [c for c in word if not unicodedata.category(c).startswith("L")]
            require(not bad, code, f"line {number} {word!r} holds {bad[:1]!r}, not only letters")
    require(len(set(words)) == len(words), code, "a word occurs twice")
    require(len({upper(w) for w in words}) == len(words), code, "two words are one in UPPER case")
    require(len({title(w) for w in words}) == len(words), code, "two words are one in Title case")
    for w in words:
        for cased in (upper(w), title(w)):
            require(len(cased.encode("utf-16-le")) == len(w.encode("utf-16-le")), code, f"{w!r} changes length")
    return words


def identifier(code):
    return "".join(part.capitalize() for part in code.split("-"))


def c_string_lines(words):
    """The words as C string literal lines, each word followed by \\n; non-ASCII stays UTF-8."""
    out, line, width = [], "", 0
    for word in words:
        piece = word.replace("\\", "\\\\").replace('"', '\\"') + "\\n"
        # East Asian characters take two columns.
        cost = sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in piece)
        if width + cost > LINE_WIDTH - 6:
            out.append(f'    "{line}"')
            line, width = "", 0
        line += piece
        width += cost
    out.append(f'    "{line}";')
    return out


def number_lines(numbers):
    out, line = [], ""
    for n in numbers:
        piece = f"{n}, "
        if len(line) + len(piece) > LINE_WIDTH - 4:
            out.append("    " + line.rstrip())
            line = ""
        line += piece
    out.append("    " + line.rstrip())
    return out


def render(tables):
    out = [
        "// Generated by tools/passphrase/make_word_table.py; re-run it rather than editing the tables.",
        "//",
        "// The built-in word lists, in the order of support/PassphraseLists.h, each with the SHA-256 of its",
        "// file's bytes as read: what the tables are made from, rather than the version of the package",
        "// that ships it.",
    ]
    for entry, path, words, digest in tables:
        where = f"Debian package {entry['package']}" if entry["package"] else "A copy kept in the repository"
        out += ["//", f"// {entry['code']} ({entry['name']}): {path}", f"// {where}, sha256", f"// {digest}."]
        out += [f"// {line}" for line in entry["credit"]]
    out += [
        "",
        '#include "engine/PassphraseWords.h"',
        "",
        "#include <cstdint>",
        "#include <iterator>",
        "",
        '#include "support/PassphraseLists.h"',
        "",
        "namespace kw {",
        "",
        "// clang-format off",
    ]
    entries = []
    for number, (entry, path, words, digest) in enumerate(tables, 1):
        name = identifier(entry["code"])
        text = "PassphraseWordText" if entry["code"] == "en" else f"{name}WordText"
        starts, at = [], 0
        for word in words:
            starts.append(at)
            at += len(word.encode("utf-8")) + 1
        starts.append(at)
        require(at < 65536, entry["code"], "the text is too long for 16-bit offsets")
        longest = max(len(w.encode("utf-16-le")) // 2 for w in words)
        out += ["", f"// {entry['code']}: {len(words)} words, each followed by a line feed; {at} bytes."]
        out += [f"{'' if entry['code'] == 'en' else 'static '}const char {text}[] ="] + c_string_lines(words)
        out += [f"static const std::uint16_t {name}Starts[] = {{"] + number_lines(starts) + ["};"]
        ascii = "true" if all(w.isascii() for w in words) else "false"
        entries.append(f"    WordList({number}, {text}, {at}, {name}Starts, {len(words)}, {longest}, {ascii}),  "
                       f"// {entry['code']}")
        out.append(f'static_assert(PassphraseLists[{number - 1}].code == "{entry["code"]}");')
    out += ["", "constexpr WordList BuiltInWordLists[] = {"] + entries + ["};"]
    out.append("static_assert(std::size(BuiltInWordLists) == PassphraseLists.size());")
    out += ["// clang-format on", "", "}  // namespace kw"]
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source", action="append", default=[], metavar="CODE=PATH",
                        help="read the list CODE from PATH instead of its usual place")
    parser.add_argument("--output", default=str(DEFAULT_OUTPUT), help="the C++ file to update")
    parser.add_argument("--check", action="store_true", help="only compare with the file; exit 1 if stale")
    args = parser.parse_args()

    sources = {entry["code"]: entry["source"] for entry in LISTS}
    for item in args.source:
        code, _, path = item.partition("=")
        if code not in sources or not path:
            sys.exit(f"--source {item}: expected CODE=PATH with CODE one of {', '.join(sources)}")
        sources[code] = path

    tables = []
    for entry in LISTS:
        path = sources[entry["code"]]
        words = read_words(entry, path)
        digest = hashlib.sha256(pathlib.Path(path).read_bytes()).hexdigest()
        resolved = pathlib.Path(path).resolve()
        shown = str(resolved.relative_to(REPO)) if resolved.is_relative_to(REPO) else path
        tables.append((entry, shown, words, digest))
        lengths = [len(w) for w in words]
        known = set(words)
        extended = sum(1 for w in words if any(w[:k] in known for k in range(1, len(w))))
        print(f"{entry['code']}: {len(words)} words, lengths {min(lengths)}-{max(lengths)}, "
              f"{extended} begin with another word, {sum(len(w.encode()) + 1 for w in words)} bytes")

    output = pathlib.Path(args.output)
    text = render(tables)
    if args.check:
        current = output.read_text(encoding="utf-8") if output.exists() else ""
        if text != current:
            sys.exit(f"{output} is stale; re-run {pathlib.Path(__file__).name}")
        return
    output.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
