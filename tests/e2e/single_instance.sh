#!/usr/bin/env bash
# The real program on a real X display: it starts, a second start is refused
# with its box while the first keeps running, and once the first is killed
# with SIGKILL a new start runs at once. Keys are typed with xdotool, as a user
# would type them. Usage: single_instance.sh <path to the lumerix binary>
set -euo pipefail
bin=$1
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no X display"; exit 0; }

runtime=$(mktemp -d)
export XDG_RUNTIME_DIR=$runtime
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    rm -rf "$runtime"
}
trap cleanup EXIT

main_title="Lumerix Alpha 0.2.03 12.02.'06"
refusal_title="Lum Alpha 0.1"

# Prints the id of the visible window with this exact title once it is up.
window_of() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$(printf '%s' "$1" | sed 's/[.^$*]/\\&/g')\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window titled '$1'" >&2
    return 1
}

# Waits for a process to end; fails when it does not within five seconds.
ends_within() {
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    echo "process $1 still runs" >&2
    return 1
}

fail() { echo "FAIL: $*"; exit 1; }

"$bin" & first=$!; pids+=("$first")
window_of "$main_title" >/dev/null || fail "the first start shows no main window"

"$bin" & second=$!; pids+=("$second")
box=$(window_of "$refusal_title") || fail "the second start shows no refusal box"
kill -0 "$first" 2>/dev/null || fail "the first instance ended"
xdotool windowfocus --sync "$box" key Return
ends_within "$second" || fail "the refused start does not end after its box"
wait "$second" || fail "the refused start ended with an error code"

kill -9 "$first"; wait "$first" 2>/dev/null || true
"$bin" & third=$!; pids+=("$third")
main=$(window_of "$main_title") || fail "no start after the first instance was killed"
sleep 0.5
xdotool search --onlyvisible --name "^$refusal_title\$" >/dev/null 2>&1 && fail "the new start was refused"
xdotool windowfocus --sync "$main" key Escape   # Esc presses "Be&enden"
ends_within "$third" || fail "Esc in the main window does not end the program"
wait "$third" || fail "the program ended with an error code"
echo "PASS: single instance under X (start, refusal box, restart after SIGKILL, Esc ends)"
