#!/bin/bash
# Checks that the resource compiler stops on every kind of malformed source, leaving no
# output behind, and that it writes the bytes of a good one.
#   malformed-test.sh <rescomp>
set -u
rescomp=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# compile <list text> <source text>: runs rescomp on a list and one source "Texts.txt".
compile() {
    printf '%b' "$1" >"$work/list.txt"
    printf '%b' "$2" >"$work/Texts.txt"
    rm -f "$work/out.cpp"
    "$rescomp" "$work/list.txt" "$work" "$work/out.cpp" 2>"$work/error.txt"
}

expect_failure() {
    local what=$1
    shift
    if compile "$@"; then
        echo "FAIL: accepted $what"
        failures=$((failures + 1))
    elif [ -e "$work/out.cpp" ]; then
        echo "FAIL: left output after $what"
        failures=$((failures + 1))
    elif ! grep -q "rescomp: " "$work/error.txt"; then
        echo "FAIL: no message for $what"
        failures=$((failures + 1))
    fi
}

list='HINTS HINTS indexed Texts.txt\n'
long=$(head -c 1024 /dev/zero | tr '\0' 'x')
expect_failure "descending identifiers" "$list" '5\ta\n4\tb\n'
expect_failure "a repeated identifier" "$list" '5\ta\n5\tb\n'
expect_failure "a line without a tab" "$list" '5 a\n'
expect_failure "a line without an identifier" "$list" '\ta\n'
expect_failure "an identifier that is not a number" "$list" '5x\ta\n'
expect_failure "an identifier beyond 31 bits" "$list" '2147483648\ta\n'
expect_failure "a text over 1023 bytes" "$list" "5\t$long\n"
expect_failure "a byte outside ASCII" "$list" '5\tcaf\xc3\xa9\n'
expect_failure "an unknown escape" "$list" '5\ta\\q\n'
expect_failure "a short hexadecimal escape" "$list" '5\ta\\x4\n'
expect_failure "a final backslash" "$list" '5\ta\\\n'
expect_failure "an unknown kind" 'HINTS HINTS menu Texts.txt\n' '5\ta\n'
expect_failure "a missing source" 'HINTS HINTS indexed Missing.txt\n' ''
expect_failure "a resource listed twice" "$list$list" '5\ta\n'
expect_failure "a lower-case name" 'HINTS hints indexed Texts.txt\n' '5\ta\n'
expect_failure "a short list line" 'HINTS HINTS indexed\n' ''
expect_failure "a long list line" 'HINTS HINTS indexed Texts.txt more\n' ''

# A good table: count 1, identifier 5, entry 12 << 10 | 4, then "a", CR, "b", 0x80.
if ! compile "# comment\n\n$list" '# comment\n\n5\ta\\rb\\x80\n'; then
    echo "FAIL: refused a good source: $(cat "$work/error.txt")"
    failures=$((failures + 1))
elif ! grep -q "1, 0, 0, 0, 5, 0, 0, 0, 4, 48, 0, 0, 97, 13, 98, 128," "$work/out.cpp"; then
    echo "FAIL: wrong bytes for a good source"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "all malformed sources refused"
exit $((failures > 0))
