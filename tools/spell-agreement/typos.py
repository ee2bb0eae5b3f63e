#!/usr/bin/env python3
"""Writes a copy of an English text with typing mistakes in about one word in sixteen:
two neighbouring letters swapped, a letter dropped or doubled, or a letter replaced by a
neighbour on the keyboard. The mistakes are drawn from a fixed seed, so the copy is the
same on every run.

Usage: typos.py IN OUT
"""
import random
import re
import sys

KEYBOARD_ROWS = ["qwertyuiop", "asdfghjkl", "zxcvbnm"]


def neighbours(letter):
    lower = letter.lower()
    for row, keys in enumerate(KEYBOARD_ROWS):
        column = keys.find(lower)
        if column < 0:
            continue
        near = [keys[c] for c in (column - 1, column + 1) if 0 <= c < len(keys)]
        for other in (row - 1, row + 1):
            if 0 <= other < len(KEYBOARD_ROWS) and column < len(KEYBOARD_ROWS[other]):
                near.append(KEYBOARD_ROWS[other][column])
        return [n.upper() if letter.isupper() else n for n in near]
    return [letter]


def mistype(word, rng):
    # The first letter stays: most typing mistakes fall inside a word.
    position = rng.randrange(1, len(word) - 1)
    kind = rng.randrange(4)
    if kind == 0:
        return word[:position] + word[position + 1] + word[position] + word[position + 2:]
    if kind == 1:
        return word[:position] + word[position + 1:]
    if kind == 2:
        return word[:position] + word[position] + word[position:]
    return word[:position] + rng.choice(neighbours(word[position])) + word[position + 1:]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    rng = random.Random(1033)
    with open(sys.argv[1], encoding="utf-8") as source:
        text = source.read()

    def replace(match):
        word = match.group(0)
        if len(word) < 4 or rng.random() >= 1 / 16:
            return word
        return mistype(word, rng)

    with open(sys.argv[2], "w", encoding="utf-8") as out:
        out.write(re.sub(r"[A-Za-z]+", replace, text))


if __name__ == "__main__":
    main()
