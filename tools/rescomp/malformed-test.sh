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
expect_failure "an unknown kind" 'HINTS HINTS menus Texts.txt\n' '5\ta\n'
expect_failure "a missing source" 'HINTS HINTS indexed Missing.txt\n' ''
expect_failure "a resource listed twice" "$list$list" '5\ta\n'
expect_failure "a lower-case name" 'HINTS hints indexed Texts.txt\n' '5\ta\n'
expect_failure "a short list line" 'HINTS HINTS indexed\n' ''
expect_failure "a long list line" 'HINTS HINTS indexed Texts.txt more\n' ''

# expect_bytes <what> <bytes> <list text> <source text>: a good source compiles, and the
# generated array holds the bytes (written "1,2,3,", blanks and line breaks ignored).
expect_bytes() {
    local what=$1 bytes=$2
    shift 2
    if ! compile "$@"; then
        echo "FAIL: refused $what: $(cat "$work/error.txt")"
        failures=$((failures + 1))
    elif ! tr -d ' \n' <"$work/out.cpp" | grep -q "$bytes"; then
        echo "FAIL: wrong bytes for $what"
        failures=$((failures + 1))
    fi
}

# A good table: count 1, identifier 5, entry 12 << 10 | 4, then "a", CR, "b", 0x80.
expect_bytes "a good table" "1,0,0,0,5,0,0,0,4,48,0,0,97,13,98,128," \
    "# comment\n\n$list" '# comment\n\n5\ta\\rb\\x80\n'

menu='_MENU CASE menu Texts.txt\n'
long=$(head -c 254 /dev/zero | tr '\0' 'x')
expect_failure "a menu file without the menu" "$menu" '[OTHER]\n"a" 1\n'
expect_failure "a menu given twice" "$menu" '[CASE]\n"a" 1\n[CASE]\n"b" 2\n'
expect_failure "a malformed menu heading" "$menu" '[CASE\n"a" 1\n'
expect_failure "a caption without its closing quote" "$menu" '[CASE]\n"a 1\n'
expect_failure "a caption over 253 bytes" "$menu" "[CASE]\n\"$long\" 1\n"
expect_failure "a caption outside ASCII" "$menu" '[CASE]\n"caf\xc3\xa9" 1\n'
expect_failure "a command beyond 31 bits" "$menu" '[CASE]\n"a" 2147483648\n'
expect_failure "items without a comma" "$menu" '[CASE]\n"a" 1 "b" 2\n'
expect_failure "an unquoted caption" "$menu" '[CASE]\na 1\n'
expect_failure "children never closed" "$menu" '[CASE]\n"a" { "b" 2\n'
expect_failure "a stray closing brace" "$menu" '[CASE]\n"a" 1 }\n'
expect_failure "children of a separator" "$menu" '[CASE]\n- { "b" 2 }\n'
expect_failure "a separator number not closed" "$menu" '[CASE]\n- (5, "b" 2\n'
expect_failure "a trailing comma" "$menu" '[CASE]\n"a" 1,\n'
expect_failure "submenus nested too deeply" "$menu" \
    "[CASE]\n$(for i in $(seq 20); do printf '"a" { '; done)$(printf '} %.0s' $(seq 20))\n"

# A good menu: "&A" 5 with one child "b" (command 0), then a separator with command 7;
# children between 254 and 255, no 255 closing the top level.
expect_bytes "a good menu" "{2,38,65,5,0,0,0,254,1,98,0,0,0,0,255,1,45,7,0,0,0,0}" \
    "$menu" '[OTHER]\n"x" 9\n\n[CASE]\n# comment\n"&A" 5 { "b" },\n- (7)\n'

hotkeys='HOTKEYTABLE HOTKEYTABLE hotkeys Texts.txt\n'
# filler <count>: that many one-key commands from 100 on, with letter keys (K is the
# prefixes' letter) under seven shift states.
filler() {
    local command=100 state letter
    for state in "" Ctrl+ Shift+ Ctrl+Shift+ Ctrl+Alt+ Shift+Alt+ Ctrl+Shift+Alt+; do
        for letter in A B C D E F G H I J L M N O P Q R S T U V W X Y Z; do
            [ $((command - 100)) -ge "$1" ] && return
            printf '%d: %s%s\\n' "$command" "$state" "$letter"
            command=$((command + 1))
        done
    done
}
# hotkey_table <lines> <their key count>: the prefixes, the lines (commands below 100),
# and filler up to the table's 168 keys.
hotkey_table() {
    printf '%s' "0: Ctrl+K; Ctrl+Shift+K; Shift+Alt+K\\n$1$(filler $((165 - $2)))"
}
expect_failure "an unknown key name" "$hotkeys" "$(hotkey_table '99: Ctrl+Foo\n' 1)"
expect_failure "an unknown keypad key" "$hotkeys" "$(hotkey_table '99: Ctrl+A (NumPad)\n' 1)"
expect_failure "a function key beyond F24" "$hotkeys" "$(hotkey_table '99: F25\n' 1)"
expect_failure "a virtual key beyond a byte" "$hotkeys" "$(hotkey_table '99: VK 256\n' 1)"
expect_failure "a modifier given twice" "$hotkeys" "$(hotkey_table '99: Ctrl+Ctrl+F5\n' 1)"
expect_failure "a modifier without a key" "$hotkeys" "$(hotkey_table '99: Ctrl+\n' 1)"
expect_failure "a key given twice" "$hotkeys" "$(hotkey_table '99: Ctrl+K, Y; Ctrl+K, Y\n' 2)"
expect_failure "a two-stroke key without a prefix" "$hotkeys" "$(hotkey_table '99: Ctrl+J, Y\n' 1)"
expect_failure "a second stroke with modifiers" "$hotkeys" "$(hotkey_table '99: Ctrl+K, Ctrl+Y\n' 1)"
expect_failure "an empty key" "$hotkeys" "$(hotkey_table '99: F5;; F6\n' 2)"
expect_failure "a command without keys" "$hotkeys" "$(hotkey_table '98: F5\n99:\n' 1)"
expect_failure "descending commands" "$hotkeys" "$(hotkey_table '99: F5\n98: F6\n' 2)"
expect_failure "a line without a colon" "$hotkeys" "$(hotkey_table '99 F5\n' 1)"
expect_failure "a command that is not a number" "$hotkeys" "$(hotkey_table '9x: F5\n' 1)"
expect_failure "167 keys" "$hotkeys" "$(hotkey_table '' 1)"
expect_failure "169 keys" "$hotkeys" "$(hotkey_table '99: F5\n' 0)"
expect_failure "no prefix line" "$hotkeys" "1: F5; F6; F7\n$(filler 165)"
expect_failure "two prefix keys" "$hotkeys" "0: Ctrl+K; Ctrl+Shift+K\n99: F5\n$(filler 165)"

# A good table: the prefixes Ctrl+K, Ctrl+Shift+K, Shift+Alt+K, then Ctrl+Shift+Alt+F5,
# Ctrl+K then Y, the keypad 5 under Alt (Clear) and under Ctrl, Ctrl with the keypad
# plus, Ctrl+Shift with the minus key; the commands follow the 168 keys.
expect_bytes "a good hot-key table" \
    "{4,75,0,0,5,75,0,0,3,75,0,0,7,116,0,0,4,75,89,0,2,12,0,0,4,101,0,0,4,107,0,0,5,189,0,0," \
    "$hotkeys" "$(hotkey_table '99: Ctrl+Shift+Alt+F5; Ctrl+K, Y; Alt+5 (NumPad); Ctrl+5 (NumPad); Ctrl++ (NumPad); Ctrl+Shift+VK 189\n' 6)"

pictures='TOOLBARIMAGECOMMANDS TOOLBARIMAGECOMMANDS pictures Texts.txt\n'
touch "$work/a.svg"
mkdir -p "$work/folder"
# The 33 glyphs that close a complete list.
glyphs=$(for n in $(seq 0 32); do printf '%d a.svg\\n' $((1000000000 + n)); done)
expect_failure "descending picture identifiers" "$pictures" '0 a.svg\n5 a.svg\n4 a.svg\n'
expect_failure "a repeated picture identifier" "$pictures" '0 a.svg\n5 a.svg\n5 a.svg\n'
expect_failure "a first picture other than 0" "$pictures" '5 a.svg\n6 a.svg\n'
expect_failure "a list without pictures" "$pictures" '# nothing yet\n'
expect_failure "a missing picture file" "$pictures" '0 a.svg\n5 missing.svg\n'
expect_failure "a folder as picture file" "$pictures" '0 a.svg\n5 folder\n'
expect_failure "a picture path through .." "$pictures" '0 a.svg\n5 folder/../a.svg\n'
expect_failure "a picture by absolute path" "$pictures" "0 a.svg\n5 $work/a.svg\n"
expect_failure "a picture without a file" "$pictures" '0 a.svg\n5\n'
expect_failure "a picture line with a third field" "$pictures" '0 a.svg\n5 a.svg b.svg\n'
expect_failure "a picture identifier that is not a number" "$pictures" '0 a.svg\n5x a.svg\n'
expect_failure "an identifier after the glyphs" "$pictures" "0 a.svg\n$glyphs""1000000040 a.svg\n"
expect_failure "a glyph missing" "$pictures" "0 a.svg\n$(printf '%s' "$glyphs" | sed 's/1000000017 a.svg\\n//')"

expect_failure "a list without its glyphs" "$pictures" '# comment\n0 a.svg\n'

# A complete list ends with the 33 glyphs, the first of them 1000000000 = 0x3B9ACA00.
expect_bytes "a complete picture list" "{0,0,0,0,5,0,0,0,0,202,154,59,1,202,154,59," \
    "$pictures" "0  a.svg\n\n# comment\n5\ta.svg\n$glyphs"

# A second list names resources the build made, in a folder of their own; a resource of
# both lists is a fault, and so is a source the build did not make.
mkdir -p "$work/made"
printf 'made by the build' >"$work/made/Words_9.txt"
printf '%b' 'HINTS HINTS indexed Texts.txt\n' >"$work/list.txt"
printf '%b' '5\ta\n' >"$work/Texts.txt"
second() {
    printf '%b' "$1" >"$work/made/list.txt"
    rm -f "$work/out.cpp"
    "$rescomp" "$work/list.txt" "$work" "$work/made/list.txt" "$work/made" "$work/out.cpp" \
        2>"$work/error.txt"
}
if ! second 'TXT WORDS_9 data Words_9.txt\n' || ! grep -q '"TXT", "WORDS_9"' "$work/out.cpp" ||
    ! grep -q '"HINTS", "HINTS"' "$work/out.cpp"; then
    echo "FAIL: the second list was not compiled with the first"
    failures=$((failures + 1))
fi
for bad in 'HINTS HINTS data Words_9.txt\n' 'TXT WORDS_9 data Missing.txt\n'; do
    if second "$bad" || [ -e "$work/out.cpp" ]; then
        echo "FAIL: accepted the second list $bad"
        failures=$((failures + 1))
    fi
done

[ "$failures" -eq 0 ] && echo "all malformed sources refused"
exit $((failures > 0))
