#!/usr/bin/env python3
"""How often the program's hyphenation agrees with the hyphen library's: a sample of
lower-case words of a word list (4 to 31 letters, drawn with a fixed seed) goes to
`docprobe hyphenate LANG` and to `langdata hyphen-breaks DIC`, and two figures come out:
the share of words whose breaks are the same, and the share of words the program breaks
at a place where the hyphen library allows no break. The words they break differently are
listed with --list.

Usage: agreement.py [--list] [--count N] DOCPROBE LANGDATA LANG DIC WORD_LIST...
A SCOWL list folder may stand for a word list: its english-words.* and american-words.*
lists up to size 60 are read, the words the program's data was made from.
"""
import os
import random
import re
import subprocess
import sys

WORD = re.compile(r"^[a-z\u00e0-\u00f6\u00f8-\u00ff]{4,31}$")
CHUNK = 2000
SEED = 1033
SCOWL_MAX_SIZE = 60


def list_files(source):
    if not os.path.isdir(source):
        return [source]
    files = []
    for name in sorted(os.listdir(source)):
        category, _, size = name.partition(".")
        if category in ("english-words", "american-words") and size.isdigit() and int(size) <= SCOWL_MAX_SIZE:
            files.append(os.path.join(source, name))
    return files


def read_words(sources):
    words = set()
    for source in sources:
        for path in list_files(source):
            with open(path, encoding="utf-8", errors="replace") as lines:
                words.update(line.strip() for line in lines if WORD.match(line.strip()))
    return sorted(words)


def parse(lines, words, who):
    if len(lines) != len(words):
        sys.exit("agreement: %s answered %d lines for %d words" % (who, len(lines), len(words)))
    breaks = {}
    for word, line in zip(words, lines):
        fields = line.split(" ")
        if fields[0] != word:
            sys.exit("agreement: %s answered %r for %r" % (who, fields[0], word))
        breaks[word] = tuple(int(field) for field in fields[1:])
    return breaks


def program_breaks(docprobe, language, words):
    breaks = {}
    for start in range(0, len(words), CHUNK):
        chunk = words[start:start + CHUNK]
        lines = subprocess.run([docprobe, "hyphenate", language, *chunk], check=True, capture_output=True,
                               text=True).stdout.splitlines()
        breaks.update(parse(lines, chunk, "docprobe"))
    return breaks


def reference_breaks(langdata, dic, words):
    lines = subprocess.run([langdata, "hyphen-breaks", dic], input="\n".join(words) + "\n", check=True,
                           capture_output=True, text=True).stdout.splitlines()
    return parse(lines, words, "langdata")


def main():
    arguments = sys.argv[1:]
    show_list = "--list" in arguments
    arguments = [argument for argument in arguments if argument != "--list"]
    count = 10000
    if len(arguments) >= 2 and arguments[0] == "--count":
        count = int(arguments[1])
        arguments = arguments[2:]
    if len(arguments) < 5:
        sys.exit(__doc__)
    docprobe, langdata, language, dic = arguments[:4]
    words = read_words(arguments[4:])
    sample = sorted(random.Random(SEED).sample(words, min(count, len(words))))
    program = program_breaks(docprobe, language, sample)
    reference = reference_breaks(langdata, dic, sample)
    differ = [word for word in sample if program[word] != reference[word]]
    outside = [word for word in sample if set(program[word]) - set(reference[word])]
    print("agreement: %d words: %.2f %% agree; %.2f %% break where the hyphen library allows no break"
          % (len(sample), 100.0 * (len(sample) - len(differ)) / len(sample), 100.0 * len(outside) / len(sample)))
    if show_list:
        for word in differ:
            print("%s: program %s, hyphen library %s" % (word, list(program[word]), list(reference[word])))


if __name__ == "__main__":
    main()
