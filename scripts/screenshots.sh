#!/usr/bin/env bash
# Takes the screenshots of every window in docs/*.png again: builds the
# helper (tools/screenshots/make_screenshots.cpp) and runs it on a virtual X
# display with a window manager that keeps to the windows' hints (no close box
# where a window has none), so the windows carry their title bars as on a
# desktop. Installs what is missing. BUILD_DIR picks the build folder
# (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${RECOMMENDED_FONTS[@]}" xvfb xauth x11-utils xfwm4 dbus-daemon
build=${BUILD_DIR:-build}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target make_screenshots -j"$(nproc)"

# on the virtual display: the window manager first (its settings live on a
# session bus of its own), then the helper; the window manager ends with the
# helper, the display and the bus with both. The bus's chatter is left out.
dbus-run-session -- xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    NO_AT_BRIDGE=1 xfwm4 --compositor=off --sm-client-disable >/dev/null 2>&1 &
    wm=$!
    trap "kill $wm 2>/dev/null; wait $wm 2>/dev/null || true" EXIT
    for _ in $(seq 100); do  # until the window manager runs (at most 20 s)
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.2
    done
    sleep 1  # and has settled
    QT_QPA_PLATFORM=xcb "$1" "$2"
' screenshots "$build/tools/screenshots/make_screenshots" docs \
    2> >(grep -v -e '^dbus-daemon' -e 'xfconfd' -e '^$' >&2)
echo "Screenshots in docs/:"
ls -l docs/*.png
