#!/usr/bin/env python3
"""The translator-credit rule of check_langfiles.py, on good and bad author texts.

Run:  python3 tools/langfiles/test_check_langfiles.py
"""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from check_langfiles import credit_problems, plural_problems  # noqa: E402

ADDRESS = "support@keywright.example"


class CreditRule(unittest.TestCase):
    def test_accepted(self):
        for lcid, author in [
            (1049, f"Перевод: проект Keywright\\nОб ошибках перевода пишите на {ADDRESS}."),
            (2052, f"翻译：Keywright 项目\\n请写信至 {ADDRESS}。"),
            # A real translator later adds their name beside the project's.
            (1036, f"Traduction\u00a0: le projet Keywright, revu par <nom>\\nÉcrivez à {ADDRESS}."),
            (1033, f"If you would like to translate Keywright into another language, please write to {ADDRESS}."),
        ]:
            with self.subTest(author=author):
                self.assertEqual(credit_problems(lcid, author), [])

    def test_refused(self):
        for lcid, author, mentions in [
            (1049, f"Перевод: Имя Фамилия\\nПишите на {ADDRESS}.", "does not name the Keywright project"),
            (1049, "Перевод: Имя Фамилия", "does not name the Keywright project"),
            (1040, "Traduzione: il progetto Keywright", "no invitation"),
            (1040, f"Traduzione: il progetto Keywright {ADDRESS}", "no invitation"),  # not after the credit
            (1029, f"projekt Keywright\\n{ADDRESS}", "form"),
            (1041, "", "empty"),
            (1041, None, "empty"),
            (1033, "Thanks for using it.", "invite"),
        ]:
            with self.subTest(author=author):
                problems = credit_problems(lcid, author)
                self.assertTrue(any(mentions in p for p in problems), problems)


class PluralRule(unittest.TestCase):
    def test_accepted(self):
        for lcid, key, text in [
            (1033, "380", "%d repeated {word|words} dropped."),
            (1029, "380", "{Vynecháno|Vynechána|Vynecháno} %d "
                          "{opakované slovo|opakovaná slova|opakovaných slov}."),
            (1049, "421", "Сохранено паролей: %s из %s."),  # worded to need no group
            (2052, "380", "已删除 %d 个重复的单词。"),
            (1033, "100", "Simple"),
        ]:
            with self.subTest(text=text):
                self.assertEqual(plural_problems(lcid, key, text), [])

    def test_refused(self):
        for lcid, key, text, mentions in [
            (1029, "380", "%d {slovo|slova}", "has 2 forms"),
            (1041, "380", "%d {語|語}", "has 2 forms"),
            (1033, "380", "%d repeated words dropped.", "no plural group"),
            (1036, "380", "%d {mot|mots ignorés.", "outside a closed group"),
            (1033, "100", "Simple {a|b}", "counts nothing"),
        ]:
            with self.subTest(text=text):
                problems = plural_problems(lcid, key, text)
                self.assertTrue(any(mentions in p for p in problems), problems)


if __name__ == "__main__":
    unittest.main()
