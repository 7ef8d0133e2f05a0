#!/usr/bin/env python3
"""The rule of check_site_count.py, on texts that say the count of sites rightly, wrongly or not at all.

Run:  python3 tools/siterules/test_check_site_count.py
"""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from check_site_count import counts_in, problems  # noqa: E402


class SiteCount(unittest.TestCase):
    def test_found(self):
        for text, counts in [
            ("the password rules of 434 sites, from", [(1, 434)]),
            ("The rules of 434 web sites come from", [(1, 434)]),
            ("over the table's 434 hosts, case-insensitive", [(1, 434)]),
            ("one\nin the table of 434\nsites, or", [(2, 434)]),  # split over lines
            ("domain) in the table of 434\\ web\\ sites", [(1, 434)]),  # a manual page's fixed spaces
            ("1,033 sites", [(1, 1033)]),
            ("435 Sites and 12 hosts", [(1, 435), (1, 12)]),
        ]:
            with self.subTest(text=text):
                self.assertEqual(counts_in(text), counts)

    def test_not_counts(self):
        for text in ["a web site's rules", "per site of the file", "1033\nsite", "version 1.434 sites",
                     "sha256 0044dd3ac9d1b78dace06e3f sites", "site 434", "all 434 together"]:
            with self.subTest(text=text):
                self.assertEqual(counts_in(text), [])

    def test_problems(self):
        files = [("README.md", "rules (434 sites known)\nThe rules of 434 web sites"),
                 ("docs/a.md", "x\ny\nthe 433 hosts in ascending order"),
                 ("src/cli/CliOptions.cpp", "no count here")]
        found, wrong = problems(files, 434)
        self.assertEqual(found, 3)
        self.assertEqual(len(wrong), 1)
        self.assertIn("docs/a.md:3: 433 sites", wrong[0])
        found, wrong = problems(files, 433)
        self.assertEqual((found, [w.split(":")[0] for w in wrong]), (3, ["README.md", "README.md"]))
        self.assertEqual(problems([], 434), (0, []))


if __name__ == "__main__":
    unittest.main()
