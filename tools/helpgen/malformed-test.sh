#!/bin/bash
# Checks that the help pages' writer stops, naming the line, on every kind of mistake in its
# tables, and that it writes the pages of good ones (and drops pages no longer listed).
#   malformed-test.sh <helpgen>
set -u
helpgen=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# generate <index> <pages> [<hot keys>]: runs helpgen on the tables given, with two hints and
# one long description.
generate() {
    printf '%b' "$1" >"$work/index.txt"
    printf '%b' "$2" >"$work/pages.txt"
    printf '%b' "${3:-100: Ctrl+N\n12220: Ctrl+VK 219\n}" >"$work/keys.txt"
    printf '%b' '100\tCreate a new document\n12220\tShrink font size & more\n' >"$work/hints.txt"
    printf '%b' '100\tCreates one.^p^pSee ^bFile | New^d.#200000\n' >"$work/ext.txt"
    "$helpgen" "$work/index.txt" "$work/pages.txt" "$work/hints.txt" "$work/ext.txt" \
        "$work/keys.txt" "$work/out" 2>"$work/error.txt"
}

expect_failure() {
    local what=$1
    shift
    if generate "$@"; then
        echo "FAIL: accepted $what"
        failures=$((failures + 1))
    elif ! grep -q "helpgen: .*:[0-9]*: " "$work/error.txt"; then
        echo "FAIL: no message naming the line for $what: $(cat "$work/error.txt")"
        failures=$((failures + 1))
    fi
}

expect_in() {
    local file=$1 text=$2
    if ! grep -qF -- "$text" "$work/out/$file"; then
        echo "FAIL: $file lacks $text"
        failures=$((failures + 1))
    fi
}

pages='a.htm\tPage A\t100\n'
expect_failure "an index page the table lacks" '1\tb.htm\n' "$pages"
expect_failure "an index place the table lacks" '1\ta.htm#x\n' "$pages"
expect_failure "a command without a hint" '1\ta.htm\n' 'a.htm\tPage A\t101\n'
expect_failure "a command that is not a number" '1\ta.htm\n' 'a.htm\tPage A\t10x\n'
expect_failure "a page outside the folder" '1\t../a.htm\n' '../a.htm\tPage A\n'
expect_failure "a page that is no .htm file" '1\ta.html\n' 'a.html\tPage A\n'
expect_failure "a page described twice" '1\ta.htm\n' "$pages$pages"
expect_failure "a place before its page" '1\ta.htm\n' "a.htm#x\tPlace\n$pages"
expect_failure "a page without a title" '1\ta.htm\n' 'a.htm\n'
expect_failure "an index line without a page" '1\n' "$pages"
expect_failure "a hot key without a colon" '1\ta.htm\n' "$pages" '100 Ctrl+N\n'

# A good set: the page holds its title, hints, keys, description and places; the contents
# lead to it; a page of an earlier table goes.
mkdir -p "$work/out"
echo stale >"$work/out/old.htm"
if ! generate '1\ta.htm\n2\ta.htm#x\n' "a.htm\tPage A & B\t100 12220\na.htm#x\tPlace\t@hotkeys\n"; then
    echo "FAIL: refused a good set: $(cat "$work/error.txt")"
    failures=$((failures + 1))
else
    expect_in a.htm '<h1>Page A &amp; B</h1>'
    expect_in a.htm '<dt>Create a new document <kbd>Ctrl+N</kbd></dt>'
    expect_in a.htm '<dt>Shrink font size &amp; more <kbd>Ctrl+[</kbd></dt>'
    expect_in a.htm '<p>Creates one.</p>'
    expect_in a.htm '<p>See <b>File | New</b>.</p>'
    expect_in a.htm '<h2 id="x">Place</h2>'
    expect_in a.htm '<td><kbd>Ctrl+N</kbd></td><td>Create a new document</td>'
    expect_in index.html '<a href="a.htm">Page A &amp; B</a>'
    [ -e "$work/out/help.css" ] || { echo "FAIL: no style sheet"; failures=$((failures + 1)); }
    [ -e "$work/out/old.htm" ] && { echo "FAIL: kept a page no longer listed"; failures=$((failures + 1)); }
fi

[ "$failures" -eq 0 ] && echo "helpgen: all checks passed"
exit $((failures > 0))
