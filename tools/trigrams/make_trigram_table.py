#!/usr/bin/env python3
"""Builds the English letter-trigram table of the pronounceable generator.

Counts the three-letter sequences inside the words of a word list, scales the counts into signed 16-bit
weights, fixes the weights the pronounceable generator's documented behaviour depends on, and removes dead
ends so that a word can stop early only after the trigram ijk. The result is src/engine/generated/
TrigramWeights.cpp, the table alone; the sums over it are hand-written (src/engine/TrigramTotals.cpp).
The file's header names the word list by its SHA-256, not by the version of the package that ships it, so
that --check says "stale" only when the words or this script change.

    python3 tools/trigrams/make_trigram_table.py            # rewrite the table
    python3 tools/trigrams/make_trigram_table.py --check    # exit 1 if the committed table is stale
"""

import argparse
import hashlib
import pathlib
import re
import sys

LETTERS = "abcdefghijklmnopqrstuvwxyz"
N = 26
REPO = pathlib.Path(__file__).resolve().parents[2]
DEFAULT_WORDS = "/usr/share/dict/american-english"
DEFAULT_PACKAGE = "wamerican"
DEFAULT_OUTPUT = REPO / "src" / "engine" / "generated" / "TrigramWeights.cpp"
INT16_MAX = 32767
LONGEST_WORD = 1024

# Rows given letter for letter; every letter not named is 0.
FIXED_ROWS = {
    "qu": {"a": 1164, "b": 1, "d": 2, "e": 966, "h": 2, "i": 1458, "m": 1, "n": 1, "o": 125, "r": 3,
           "u": 5, "y": 20},
    "th": {"a": 967, "b": 30, "c": 15, "d": 25, "e": 3537, "f": 88, "g": 6, "h": 15, "i": 1504, "k": 3,
           "l": 181, "m": 189, "n": 94, "o": 1855, "p": 15, "q": 4, "r": 1273, "s": 70, "t": 10, "u": 331,
           "v": 3, "w": 116, "y": 820},
    "ij": {"a": 18, "e": 6, "i": 6, "j": 2, "k": 1, "l": 1, "m": 1, "o": 16, "u": 22},
}
# The strongest trigrams, strongest first; every other weight stays below the last of them.
STRONGEST = [("ess", 10958), ("ing", 10250), ("ter", 9505), ("ion", 9485), ("ati", 9420), ("ous", 8324),
             ("nes", 7933), ("tio", 7807), ("ent", 7676), ("ate", 7257)]
# The two ends of the table in index order: aab is the first non-zero weight, zzy the last.
FIXED_SINGLES = {"aaa": 0, "aab": 3, "aac": 1, "aad": 3, "aae": 0, "aaf": 3, "aag": 3, "aah": 2,
                 "zzy": 16, "zzz": 0}
# The one pair allowed to have no continuation; only ijk leads into it.
DEAD_END = (LETTERS.index("j"), LETTERS.index("k"))

SCOWL_NOTICE = """\
  Copyright 2000-2011 by Kevin Atkinson

  Permission to use, copy, modify, distribute and sell these word
  lists, the associated scripts, the output created from the scripts,
  and its documentation for any purpose is hereby granted without fee,
  provided that the above copyright notice appears in all copies and
  that both that copyright notice and this permission notice appear in
  supporting documentation. Kevin Atkinson makes no representations
  about the suitability of this array for any purpose. It is provided
  "as is" without express or implied warranty."""


def require(condition, message):
    if not condition:
        sys.exit(f"table check failed: {message}")


def idx(trigram):
    return tuple(LETTERS.index(ch) for ch in trigram)


def name(*letters):
    return "".join(LETTERS[i] for i in letters)


def all_trigrams():
    return ((a, b, c) for a in range(N) for b in range(N) for c in range(N))


def fixed_weights():
    fixed = {}
    for pair, row in FIXED_ROWS.items():
        for c in LETTERS:
            fixed[idx(pair + c)] = row.get(c, 0)
    for trigram, weight in STRONGEST:
        fixed[idx(trigram)] = weight
    for trigram, weight in FIXED_SINGLES.items():
        fixed[idx(trigram)] = weight
    return fixed


def read_words(path):
    words = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            word = line.strip().lower()
            if re.fullmatch(r"[a-z]+", word):
                words.add(word)  # "Bill" and "bill" count once
    return sorted(words)


def count_trigrams(words):
    counts = [[[0] * N for _ in range(N)] for _ in range(N)]
    for word in words:
        letters = [LETTERS.index(ch) for ch in word]
        for i in range(len(letters) - 2):
            counts[letters[i]][letters[i + 1]][letters[i + 2]] += 1
    return counts


def scale(counts, fixed):
    # The largest factor that keeps every free weight below the weakest of the strongest ten, so that the
    # word list's own order needs no clipping to keep those ten on top.
    ceiling = min(w for _, w in STRONGEST) - 1
    largest_free = max(counts[a][b][c] for a, b, c in all_trigrams() if (a, b, c) not in fixed)
    factor = ceiling / largest_free
    require(factor >= 1, "the scale would round rare trigrams away; choose a smaller word list")
    weights = [[[round(counts[a][b][c] * factor) for c in range(N)] for b in range(N)] for a in range(N)]
    return weights, factor


def borrowed_row(counts, weights, c, share):
    """A row for a pair (b, c) that the word list never continues but a fixed trigram reaches: how often
    the letter c alone is followed by each d, over the pairs (c, d) that continue, scaled to a total of
    `share` (what flows into the pair) by largest remainder."""
    follow = [sum(counts[x][c][d] for x in range(N)) if (c, d) != DEAD_END and sum(weights[c][d]) > 0
              else 0 for d in range(N)]
    whole = sum(follow)
    require(whole > 0, f"no continuation of {LETTERS[c]} to borrow")
    exact = [share * v / whole for v in follow]
    row = [int(x) for x in exact]
    order = sorted(range(N), key=lambda d: (-(exact[d] - row[d]), -follow[d], d))
    for d in order[: share - sum(row)]:
        row[d] += 1
    return row


def build(counts):
    fixed = fixed_weights()
    weights, factor = scale(counts, fixed)
    scaled = [[row[:] for row in plane] for plane in weights]

    for (a, b, c), w in fixed.items():
        weights[a][b][c] = w
    j, k = DEAD_END
    weights[j][k] = [0] * N
    for a in range(N):
        if (a, j, k) not in fixed:
            weights[a][j][k] = 0

    # Zero every trigram that leads into a pair without continuation. A fixed trigram must stay, so its
    # pair borrows a row instead. Zeroing can empty further rows, hence the rounds.
    borrowed = set()
    for _ in range(100):
        changed = False
        for b in range(N):
            for c in range(N):
                if (b, c) == DEAD_END or sum(weights[b][c]) > 0:
                    continue
                feeders = [a for a in range(N) if weights[a][b][c] > 0]
                if any((a, b, c) in fixed for a in feeders):
                    share = sum(weights[a][b][c] for a in feeders)
                    weights[b][c] = borrowed_row(counts, weights, c, share)
                    borrowed.add(name(b, c))
                    changed = True
                    continue
                for a in feeders:
                    weights[a][b][c] = 0
                    changed = True
        if not changed:
            return weights, scaled, factor, sorted(borrowed)
    sys.exit("removing dead ends does not settle")


def verify(weights):
    fixed = fixed_weights()
    flat = [weights[a][b][c] for a, b, c in all_trigrams()]
    require(all(0 <= w <= INT16_MAX for w in flat), "a weight outside 0 ... 32767")
    for (a, b, c), w in fixed.items():
        require(weights[a][b][c] == w, f"{name(a, b, c)} is {weights[a][b][c]}, not {w}")
    order = sorted(all_trigrams(), key=lambda t: -weights[t[0]][t[1]][t[2]])
    require(order[: len(STRONGEST)] == [idx(s) for s, _ in STRONGEST], "the strongest ten moved")
    eleventh = order[len(STRONGEST)]
    require(weights[eleventh[0]][eleventh[1]][eleventh[2]] < STRONGEST[-1][1], "a tie with the tenth")
    nonzero = [i for i, w in enumerate(flat) if w > 0]
    require(nonzero[0] == 1 and nonzero[-1] == N**3 - 2, "aab and zzy are not the ends")
    for b in range(N):
        for c in range(N):
            if sum(weights[b][c]) > 0:
                continue
            feeders = {name(a, b, c): weights[a][b][c] for a in range(N) if weights[a][b][c] > 0}
            if (b, c) == DEAD_END:
                require(feeders == {"ijk": 1}, f"jk is reached by {feeders}")
            else:
                require(not feeders, f"dead end {name(b, c)} is reached by {feeders}")


def dead_end_probability(weights, length):
    """The chance that one attempt at a word of `length` letters stops on a pair without continuation."""
    total = sum(weights[a][b][c] for a, b, c in all_trigrams())
    p = [[sum(weights[a][b][c] for a in range(N)) / total for c in range(N)] for b in range(N)]
    rows = [sum(weights[b][c]) for b in range(N) for c in range(N)]
    failed = 0.0
    for _ in range(3, length):
        nxt = [[0.0] * N for _ in range(N)]
        for b in range(N):
            for c in range(N):
                mass = p[b][c]
                if not mass:
                    continue
                if not rows[b * N + c]:
                    failed += mass
                    continue
                for d in range(N):
                    w = weights[b][c][d]
                    if w:
                        nxt[c][d] += mass * w / rows[b * N + c]
        p = nxt
    return failed


def render(weights, words_path, package, digest, word_count, factor):
    out = [
        "// Generated by tools/trigrams/make_trigram_table.py; re-run it rather than editing the table.",
        f"// Source: {words_path} (Debian package {package}),",
        f"// sha256 {digest} (of the file's bytes as read),",
        f"// {word_count} distinct lower-case words of the letters a-z.",
        f"// Counts scaled by {factor:.6f}, then the documented weights fixed and dead ends removed.",
        "//",
        "// The word list is part of SCOWL (Spell Checker Oriented Word Lists), under this licence:",
        "//",
        *("//" + line for line in SCOWL_NOTICE.splitlines()),
        "//",
        "// Its further notices (WordNet 1.6, Ispell) are in the package's copyright file,",
        f"// /usr/share/doc/{package}/copyright.",
        "",
        '#include "engine/TrigramWeights.h"',
        "",
        "namespace kw {",
        "",
        "// clang-format off",
        "const std::int16_t TrigramWeights[26][26][26] = {",
    ]
    for a in range(N):
        out.append("  {")
        for b in range(N):
            row = weights[a][b]
            out.append(f"    /* {name(a, b)} */ {{{', '.join(str(w) for w in row[:13])},")
            out.append(f"               {', '.join(str(w) for w in row[13:])}}},")
        out.append("  },")
    out += ["};", "// clang-format on", "", "}  // namespace kw"]
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--words", default=DEFAULT_WORDS, help="word list, one word a line")
    parser.add_argument("--package", default=DEFAULT_PACKAGE, help="Debian package that ships the list")
    parser.add_argument("--output", default=str(DEFAULT_OUTPUT), help="the C++ file to update")
    parser.add_argument("--check", action="store_true", help="only compare with the file; exit 1 if stale")
    args = parser.parse_args()

    words = read_words(args.words)
    digest = hashlib.sha256(pathlib.Path(args.words).read_bytes()).hexdigest()
    counts = count_trigrams(words)
    weights, scaled, factor, borrowed = build(counts)
    verify(weights)

    output = pathlib.Path(args.output)
    text = render(weights, args.words, args.package, digest, len(words), factor)

    fixed = fixed_weights()
    flat = [weights[a][b][c] for a, b, c in all_trigrams()]
    changed = [t for t in all_trigrams() if weights[t[0]][t[1]][t[2]] != scaled[t[0]][t[1]][t[2]]]
    n_fixed = sum(1 for t in changed if t in fixed)
    n_borrowed = sum(1 for t in changed if t not in fixed and name(t[0], t[1]) in borrowed)
    pair_totals = {name(a, b): sum(weights[a][b]) for a in range(N) for b in range(N)}
    largest = max(pair_totals, key=pair_totals.get)
    print(f"words: {len(words)}, scale factor {factor:.6f}")
    print(f"non-zero weights: {sum(1 for w in flat if w)}, trigram total: {sum(flat)}, "
          f"largest pair total: {pair_totals[largest]} ({largest})")
    print(f"weights changed after scaling: {len(changed)} ({n_fixed} fixed, {n_borrowed} in borrowed rows "
          f"{' '.join(borrowed) or '-'}, {len(changed) - n_fixed - n_borrowed} dead-end feeders zeroed)")
    print(f"pairs without continuation: {sum(1 for v in pair_totals.values() if v == 0)}")
    print(f"dead-end probability of one attempt at {LONGEST_WORD} letters: "
          f"{dead_end_probability(weights, LONGEST_WORD):.6e}")

    if args.check:
        current = output.read_text(encoding="utf-8") if output.exists() else ""
        if text != current:
            sys.exit(f"{output} is stale; re-run {pathlib.Path(__file__).name}")
        return
    output.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
