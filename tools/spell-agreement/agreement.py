#!/usr/bin/env python3
"""How often the program's English spellchecker and the Hunspell command-line checker agree
on the words of a text: every distinct word (letters, with apostrophes inside) goes to
`docprobe spell 1033` and to `hunspell -d en_US -l` (with --british, 2057 and en_GB), and
the figure is the share of words both find right or both find wrong, once over distinct
words and once over the running text. The words they judge differently are listed.

Usage: agreement.py [--british] DOCPROBE TEXT...
Exits 0 without a figure when the hunspell command or its dictionary is missing.
"""
import collections
import re
import shutil
import subprocess
import sys

WORD = re.compile(r"[A-Za-z]+(?:'[A-Za-z]+)*")
CHUNK = 2000


def program_verdicts(docprobe, language, words):
    wrong = set()
    for start in range(0, len(words), CHUNK):
        chunk = words[start:start + CHUNK]
        lines = subprocess.run([docprobe, "spell", language, *chunk], check=True, capture_output=True,
                               text=True).stdout.splitlines()
        if len(lines) != len(chunk):
            sys.exit("agreement: docprobe answered %d lines for %d words" % (len(lines), len(chunk)))
        for word, line in zip(chunk, lines):
            if line != word + " right":
                wrong.add(word)
    return wrong


def hunspell_verdicts(dictionary, words):
    listed = subprocess.run(["hunspell", "-d", dictionary, "-l"], input="\n".join(words) + "\n", check=True,
                            capture_output=True, text=True).stdout.split()
    return set(listed)


def main():
    arguments = sys.argv[1:]
    language, dictionary = "1033", "en_US"
    if arguments and arguments[0] == "--british":
        language, dictionary = "2057", "en_GB"
        arguments = arguments[1:]
    if len(arguments) < 2:
        sys.exit(__doc__)
    if not shutil.which("hunspell"):
        print("agreement: no hunspell command; nothing measured")
        return
    probe = subprocess.run(["hunspell", "-D"], input="", capture_output=True, text=True)
    if dictionary not in probe.stderr + probe.stdout:
        print("agreement: hunspell has no %s dictionary; nothing measured" % dictionary)
        return
    counts = collections.Counter()
    for name in arguments[1:]:
        with open(name, encoding="utf-8") as text:
            counts.update(WORD.findall(text.read()))
    words = sorted(counts)
    ours = program_verdicts(arguments[0], language, words)
    theirs = hunspell_verdicts(dictionary, words)
    differ = sorted(ours ^ theirs)
    running = sum(counts.values())
    running_differ = sum(counts[w] for w in differ)
    print("words: %d distinct, %d running" % (len(words), running))
    print("wrong for the program: %d, for hunspell: %d" % (len(ours), len(theirs)))
    print("agreement: %.2f %% of distinct words, %.2f %% of running words"
          % (100 * (len(words) - len(differ)) / len(words), 100 * (running - running_differ) / running))
    print("only the program rejects:", " ".join(w for w in differ if w in ours))
    print("only hunspell rejects:", " ".join(w for w in differ if w in theirs))


if __name__ == "__main__":
    main()
