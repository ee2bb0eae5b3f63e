# Sourced by the end-to-end scripts: a folder of this run only, with the settings, safe
# copies and instance channel in it, and the programs the script starts (pids) ended and
# the folder removed when the script ends.
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    # A program ended by SIGTERM first writes its Safe Copies and settings into the folder:
    # it goes once they have ended (or, after a while, been killed).
    for pid in "${pids[@]}"; do
        for _ in $(seq 1 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.2
        done
        kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "e2e: $1" >&2
    exit 1
}

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
       XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache" \
       XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp" QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$TMPDIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Settings of a program that ran before, so that the first start's offer to personalize
# the program does not stand in front of the window the scripts drive.
mkdir -p "$XDG_CONFIG_HOME/Pelorind"
printf '%s\n' '; Pelorind settings of the current user' '' \
    '[Software\Pelorind Word Processor\Internal]' '"RunCount"=dword:00000001' \
    >"$XDG_CONFIG_HOME/Pelorind/Registry.txt"

# Waits up to 20 seconds for the command to succeed.
wait_for() {
    for _ in $(seq 1 100); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    return 1
}
# The main window's id, once it is there.
main_window() {
    local id
    id=$(xdotool search --name "Pelorind Word Processor" 2>/dev/null | head -1)
    [ -n "$id" ] && echo "$id"
}
# Succeeds while the window with the keyboard focus has a name that matches the pattern
# (grep's). A window shows a moment before it has the focus: keys typed in between are lost.
has_focus() {
    local id
    id=$(xdotool getwindowfocus -f 2>/dev/null) || return 1
    xdotool getwindowname "$id" 2>/dev/null | grep -q -- "$1"
}
# Succeeds while a question (a message window titled "Confirm") is shown.
question_shown() {
    xdotool search --onlyvisible --name "^Confirm" 2>/dev/null | grep -q .
}

# Starts the program (its path the argument) with a new one-line RTF file, "letter", and
# waits for its main window; pid is the program's.
start_with_letter() {
    letter="$work/letter.rtf"
    printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Kept line\\par}\n' \
        >"$letter"
    "$1" -dss "$letter" &
    pids+=($!)
    pid=$!
    wait_for main_window || fail "no main window"
}
