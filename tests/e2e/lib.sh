# Shared by the end-to-end scripts: a private X display, D-Bus session and home for one run of the real program,
# and helpers to drive it like a person (keys, clicks) and to judge what a person sees (titles, pixels) and what
# lands on disk. Every wait has a deadline; everything started here is ended on exit.
#
# Usage: TESSARA=<program> bash <script>; the script sources this file and calls e2e_setup first.

set -euo pipefail

E2E_DEADLINE="${E2E_DEADLINE:-60}"
# A screen large enough for the whole default library at once.
E2E_SCREEN="${E2E_SCREEN:-2000x1400x24}"

E2E_DIR=""
E2E_XVFB_PID=""
E2E_DBUS_PID=""
TESSARA_PID=""
WID=""
E2E_STEP=0
# Helpers a script starts (clipboard owners, gdb): ended with the test.
E2E_CLIPBOARD_PID=""
E2E_GDB_PID=""
E2E_GDB_FD=""

e2e_log() { echo "e2e: $*" >&2; }

e2e_fail() {
    echo "e2e FAILED: $*" >&2
    if [ -n "$E2E_DIR" ]; then
        e2e_shot "$E2E_DIR/failure.png" 2>/dev/null || true
        echo "--- program output" >&2
        tail -n 30 "$E2E_DIR/stdout" "$E2E_DIR/stderr" 2>/dev/null >&2 || true
        if [ -n "${E2E_KEEP:-}" ]; then echo "kept: $E2E_DIR" >&2; fi
    fi
    exit 1
}

# e2e_wait DESCRIPTION SECONDS COMMAND...: polls the command until it succeeds; fails the test at the deadline. On a
# busy machine one look (a screenshot read by OCR) can take seconds: the deadline comes after three looks at least.
e2e_wait() {
    local what="$1" seconds="$2"
    shift 2
    local end=$((SECONDS + seconds)) looks=0
    until "$@" >/dev/null 2>&1; do
        looks=$((looks + 1))
        if [ "$SECONDS" -ge "$end" ] && [ "$looks" -ge 3 ]; then
            e2e_fail "timed out after ${seconds}s and $looks looks waiting for: $what"
        fi
        sleep 0.1
    done
}

# e2e_end_process PID: ends a process this test started, SIGKILL when SIGTERM has not ended it within 10 s.
e2e_end_process() {
    local pid="$1" i
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 0
    kill "$pid" 2>/dev/null || true
    for ((i = 0; i < 100; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

e2e_cleanup() {
    local pid
    # A program that gdb still holds cannot end in order: both go by SIGKILL.
    if [ -n "$E2E_GDB_PID" ] && kill -0 "$E2E_GDB_PID" 2>/dev/null; then
        [ -z "$TESSARA_PID" ] || kill -KILL "$TESSARA_PID" 2>/dev/null || true
        kill -KILL "$E2E_GDB_PID" 2>/dev/null || true
        wait "$E2E_GDB_PID" 2>/dev/null || true
    fi
    for pid in "$E2E_CLIPBOARD_PID" "$TESSARA_PID" "$E2E_DBUS_PID" "$E2E_XVFB_PID"; do
        e2e_end_process "$pid"
    done
    if [ -n "$E2E_DIR" ] && [ -z "${E2E_KEEP:-}" ]; then
        rm -rf "$E2E_DIR"
    fi
}

# A scratch home, a display and a D-Bus session of this test's own.
e2e_setup() {
    : "${TESSARA:?TESSARA must name the program}"
    E2E_DIR="$(mktemp -d)"
    trap e2e_cleanup EXIT
    mkdir -p "$E2E_DIR"/{home,config,data,cache,runtime,tmp}
    chmod 700 "$E2E_DIR/runtime"
    export HOME="$E2E_DIR/home" XDG_CONFIG_HOME="$E2E_DIR/config" XDG_DATA_HOME="$E2E_DIR/data"
    export XDG_CACHE_HOME="$E2E_DIR/cache" XDG_RUNTIME_DIR="$E2E_DIR/runtime" TMPDIR="$E2E_DIR/tmp"
    export LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC
    # The real platform of a desktop, with Mesa's software OpenGL for the scene.
    unset QT_QPA_PLATFORM QT_QUICK_BACKEND WAYLAND_DISPLAY
    export LIBGL_ALWAYS_SOFTWARE=1

    # -noreset: an X server resets when its last client leaves, and a program that connects during the reset (the
    # next start of the window, xdotool, import) can be refused.
    : >"$E2E_DIR/displayfd"
    Xvfb -displayfd 3 -screen 0 "$E2E_SCREEN" -nolisten tcp -noreset 3>"$E2E_DIR/displayfd" >"$E2E_DIR/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    e2e_wait "the X server" 30 test -s "$E2E_DIR/displayfd"
    export DISPLAY=":$(head -n 1 "$E2E_DIR/displayfd")"

    : >"$E2E_DIR/dbus-address"
    dbus-daemon --session --nofork --print-address=3 3>"$E2E_DIR/dbus-address" >/dev/null 2>&1 &
    E2E_DBUS_PID=$!
    e2e_wait "the D-Bus session" 30 test -s "$E2E_DIR/dbus-address"
    export DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$E2E_DIR/dbus-address")"
}

e2e_library() { echo "$XDG_DATA_HOME/Veltrane/Tessara/Barcodes"; }
e2e_settings_file() { echo "$XDG_CONFIG_HOME/Veltrane/Tessara.conf"; }
e2e_log_file() { echo "$TMPDIR/Tessara/tessara_log.txt"; }

e2e_find_window() {
    WID="$(xdotool search --onlyvisible --name '^Tessara$' 2>/dev/null | head -n 1)"
    [ -n "$WID" ]
}

e2e_focus() {
    # Without a window manager nothing gives the window the keyboard: take it.
    xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || xdotool windowfocus --sync "$WID"
}

# e2e_start [ARGS...]: starts the program and waits for its window, focused; a program that ends before its window
# is up fails the test at once, with its exit code.
e2e_start() {
    "$TESSARA" "$@" >"$E2E_DIR/stdout" 2>"$E2E_DIR/stderr" &
    TESSARA_PID=$!
    e2e_wait_window
}

# Waits until the window of the program started (TESSARA_PID) is up, and focuses it.
e2e_wait_window() {
    WID=""
    e2e_wait "the window titled Tessara" "$E2E_DEADLINE" eval 'e2e_find_window || e2e_stopped'
    if [ -z "$WID" ]; then
        e2e_reap "the program to end"
        e2e_fail "the program ended with exit code $E2E_EXIT before its window came up"
    fi
    e2e_focus
}

# e2e_resize WIDTH HEIGHT: resizes the window and waits until it has that size.
e2e_resize() {
    xdotool windowsize "$WID" "$1" "$2"
    e2e_wait "the window at ${1}x${2}" 30 e2e_has_size "$1" "$2"
}

e2e_window_size() { xwininfo -id "$WID" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}'; }

e2e_has_size() {
    local size
    size="$(e2e_window_size)"
    [ "$size" = "$1 $2" ]
}

e2e_title() { xdotool getwindowname "$WID"; }
e2e_title_is() { [ "$(e2e_title)" = "$1" ]; }

e2e_key() { xdotool key --delay 60 "$@"; }
e2e_type() { xdotool type --delay 60 "$1"; }

# e2e_click X Y [BUTTON]: a click at window coordinates.
e2e_click() {
    xdotool mousemove --window "$WID" --sync "$1" "$2" click "${3:-1}"
}

e2e_shot() { import -window "$WID" "$1"; }

E2E_PIXELS="$(dirname "${BASH_SOURCE[0]}")/pixels.py"
E2E_TOP=""
E2E_COLS=""
TILE_X=""
TILE_Y=""

# Takes a fresh screenshot of the window for the pixel helpers below; finds the top of the scene in it.
e2e_snap() {
    import -window "$WID" -depth 8 ppm:"$E2E_DIR/shot.ppm"
    E2E_COLS="$(e2e_columns)"
    E2E_TOP="$(e2e_content_top)" || E2E_TOP=""
}

# e2e_probe X Y: the colour of one pixel of the window as it is now, as RRGGBB; quicker than a whole screenshot.
e2e_probe() {
    import -window "$WID" -crop "1x1+$1+$2" -depth 8 txt:- | awk 'NR == 2 {print substr($3, 2, 6)}'
}

e2e_px() { python3 "$E2E_PIXELS" "$E2E_DIR/shot.ppm" "$@"; }

# e2e_pixel X Y: the colour of a pixel of the last screenshot, as RRGGBB.
e2e_pixel() { e2e_px pixel "$1" "$2"; }

# e2e_dark_fraction X Y W H: the share of dark pixels in a rectangle of the last screenshot, 0 to 1.
e2e_dark_fraction() { e2e_px dark "$@"; }

# e2e_is_red X Y W H: true when the rectangle of the last screenshot is mostly pure red.
e2e_is_red() { [ "$(e2e_px red "$@")" = "1" ]; }

# The gallery's layout, as its page draws it: a 32 px filter bar whose bottom line is #C8CACE, a 16 px header,
# 240 x 190 cells after a 20 px margin, 200 x 150 tiles inside them, the preview area 8 px in at the sides and
# 24 px at top and bottom.
E2E_BAR_LINE="C8CACE"

# The top of the scene below the native menu bar, found from the filter bar's bottom line.
e2e_content_top() {
    local line
    line="$(e2e_px row-of 5 "$E2E_BAR_LINE")" || return 1
    echo $((line - 31))
}

e2e_columns() {
    local width
    width="$(e2e_window_size | cut -d' ' -f1)"
    echo $(((width - 40) / 240))
}

# e2e_tile INDEX: "X Y" of the top left corner of the tile's frame in the last screenshot, in window coordinates.
e2e_tile() {
    [ -n "$E2E_TOP" ] || return 1
    e2e_tile_at "$1"
    echo "$TILE_X" "$TILE_Y"
}

# e2e_tile_at INDEX: the same corner in TILE_X and TILE_Y, without a subshell: the helpers below ask for hundreds of
# tiles at each look, which on a busy machine would otherwise take seconds.
e2e_tile_at() {
    TILE_X=$((20 + ($1 % E2E_COLS) * 240 + 20))
    TILE_Y=$((E2E_TOP + 32 + 16 + ($1 / E2E_COLS) * 190 + 20))
}

# e2e_tile_has_preview INDEX: the tile's preview area shows a rendered barcode (dark bars on white).
e2e_tile_has_preview() {
    local x y dark
    read -r x y <<<"$(e2e_tile "$1")"
    dark="$(e2e_dark_fraction $((x + 12)) $((y + 28)) 176 94)"
    awk -v d="$dark" 'BEGIN {exit !(d > 0.005 && d < 0.9)}'
}

# e2e_tile_present INDEX: a tile is drawn at that place (its white preview paper).
e2e_tile_present() {
    local x y
    read -r x y <<<"$(e2e_tile "$1")"
    [ "$(e2e_pixel $((x + 10)) $((y + 30)))" = "FFFFFF" ]
}

# e2e_tile_selected INDEX: the tile's frame has the selection colour (#2F6BD8, darkened a little by the shadow of
# the preview paper).
e2e_tile_selected() {
    local x y p
    read -r x y <<<"$(e2e_tile "$1")"
    p="$(e2e_pixel $((x + 100)) $((y + 10)))"
    [ $((16#${p:0:2})) -lt 80 ] && [ $((16#${p:2:2})) -lt 130 ] && [ $((16#${p:4:2})) -gt 180 ]
}

# e2e_count_tiles: the number of tiles drawn in a row from the first one on (up to 200).
e2e_count_tiles() {
    local points=() i
    [ -n "$E2E_TOP" ] || return 1
    for ((i = 0; i < 200; i++)); do
        e2e_tile_at "$i"
        points+=($((TILE_X + 10)) $((TILE_Y + 30)))
    done
    e2e_px pixels "${points[@]}" | awk '$0 != "FFFFFF" {print NR - 1; found = 1; exit} END {if (!found) print 200}'
}

e2e_snap_count_is() {
    e2e_snap
    [ "$(e2e_count_tiles)" = "$1" ]
}

# True when every one of the first N tiles shows its preview.
e2e_snap_previews() {
    local n="$1" corners=() i
    e2e_snap
    [ -n "$E2E_TOP" ] || return 1
    for ((i = 0; i < n; i++)); do
        e2e_tile_at "$i"
        corners+=($((TILE_X + 12)) $((TILE_Y + 28)))
    done
    e2e_px darks 176 94 "${corners[@]}" | awk '!($1 > 0.005 && $1 < 0.9) {bad = 1} END {exit bad}'
}

# A menu of the program is open (a window of its own beside the main window).
e2e_menu_shown() { [ "$(xdotool search --onlyvisible --pid "$TESSARA_PID" 2>/dev/null | wc -l)" -ge 2 ]; }

# e2e_window_named TITLE: a visible window with that exact title exists (message boxes, dialogs).
e2e_window_named() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# e2e_index_of NAME: the row of the library barcode NAME in the gallery's order (by name, ignoring case).
e2e_index_of() {
    local row
    row="$(cd "$(e2e_library)" && ls -1 -- *.json | sed 's/\.json$//' | LC_ALL=C sort -f | grep -n -x -F -- "$1" |
        cut -d: -f1)"
    [ -n "$row" ] || e2e_fail "no barcode named $1 in the library"
    echo $((row - 1))
}

e2e_running() { kill -0 "$TESSARA_PID" 2>/dev/null; }
e2e_stopped() { ! e2e_running; }

# e2e_stop_with SIGNAL: sends the signal and waits for the exit; its code lands in E2E_EXIT.
e2e_stop_with() {
    kill -s "$1" "$TESSARA_PID"
    e2e_reap "the program to exit after $1"
}

# Quits through the keyboard and waits for the exit; its code lands in E2E_EXIT.
e2e_quit() {
    e2e_key ctrl+q
    e2e_reap "the program to quit"
}

e2e_reap() {
    e2e_wait "$1" "$E2E_DEADLINE" e2e_stopped
    E2E_EXIT=0
    wait "$TESSARA_PID" || E2E_EXIT=$?
    TESSARA_PID=""
}

e2e_assert() {
    local what="$1"
    shift
    "$@" || e2e_fail "$what"
}

# e2e_clipboard FILE [TYPE]: the file's content on the clipboard (as TYPE, text by default), served until
# e2e_clipboard_end or the next e2e_clipboard. xclip runs in the foreground (-quiet), so that the process kept is
# the owner itself and not a parent that forks it away.
e2e_clipboard() {
    e2e_clipboard_end
    local target="${2:-UTF8_STRING}" type=()
    [ -z "${2:-}" ] || type=(-t "$2")
    xclip -quiet -selection clipboard "${type[@]}" -i "$1" >/dev/null 2>"$E2E_DIR/xclip.log" &
    E2E_CLIPBOARD_PID=$!
    e2e_wait "the clipboard served as $target" 10 eval 'xclip -selection clipboard -t TARGETS -o | grep -q -x -- "$target"'
}

e2e_clipboard_end() {
    e2e_end_process "$E2E_CLIPBOARD_PID"
    E2E_CLIPBOARD_PID=""
}

# Holding the program at a known point, for states that would otherwise last too short a time to be seen for
# certain: gdb attaches in non-stop mode, so that only the thread that reaches the point stops there and the rest of
# the program runs on (a held worker leaves the window free; a held window keeps its last frame on the screen).
#
# e2e_hold LOCATION [SKIP]: attaches gdb to the running program and holds the first thread that reaches LOCATION (a
# function, as gdb's "break" takes it, found by the symbol tables alone: reading no debug information keeps the
# attach short) after SKIP earlier arrivals. The program runs on meanwhile, also while gdb attaches (attach in the
# background).
e2e_hold() {
    local location="$1" skip="${2:-0}"
    e2e_gdb_start
    e2e_gdb "attach $TESSARA_PID &" "break $location"
    [ "$skip" -eq 0 ] || e2e_gdb "ignore 1 $skip"
    e2e_gdb_placed 1 "$location"
}

# e2e_hold_after EARLIER... LOCATION: like e2e_hold, for the first thread that reaches LOCATION once each earlier point
# has been reached in its turn, by any thread: a point that follows a sequence of events, such as the first frame on
# the screen after a change. The earlier points hold nothing: gdb lets each thread go on at once. The breakpoints are
# in place before gdb attaches, so that no point is reached before the one after it can be watched for.
e2e_hold_after() {
    local count=$# i=0 location
    e2e_gdb_start
    for location in "$@"; do
        i=$((i + 1))
        e2e_gdb "break $location"
        [ "$i" -eq 1 ] || e2e_gdb "disable $i"
        [ "$i" -eq "$count" ] || e2e_gdb "commands $i" "silent" "disable $i" "enable $((i + 1))" "continue" "end"
    done
    e2e_gdb "attach $TESSARA_PID &"
    e2e_gdb_placed "$count" "$location after $(($# - 1)) earlier points"
}

# Starts gdb with what every hold needs; the caller then attaches it and sets the breakpoints.
e2e_gdb_start() {
    [ -z "$E2E_GDB_PID" ] || e2e_fail "a hold is still in place"
    rm -f "$E2E_DIR/gdb-in" "$E2E_DIR/gdb-out"
    mkfifo "$E2E_DIR/gdb-in"
    gdb -nx -q -readnever <"$E2E_DIR/gdb-in" >"$E2E_DIR/gdb-out" 2>&1 &
    E2E_GDB_PID=$!
    exec {E2E_GDB_FD}>"$E2E_DIR/gdb-in"
    E2E_GDB_ASKED=0
    e2e_gdb "set pagination off" "set confirm off" "set debuginfod enabled off" "set non-stop on" \
        "set breakpoint pending on" "handle all nostop noprint pass"
}

# e2e_gdb_placed COUNT WHAT: waits until breakpoints 1 to COUNT are placed in the program (they stay pending until
# gdb has read its symbols); the last of them is the one that holds.
E2E_GDB_HOLDER=1
e2e_gdb_placed() {
    local count="$1" end=$((SECONDS + E2E_DEADLINE))
    E2E_GDB_HOLDER="$count"
    until e2e_gdb_ask "info breakpoints" &&
        [ "$(grep -Ec "^[0-9]+ +breakpoint +keep +[yn] +(0x|<MULTIPLE>)" "$E2E_DIR/gdb-answer")" -eq "$count" ]; do
        [ "$SECONDS" -lt "$end" ] || e2e_fail "gdb cannot hold at $2: $(tr '\n' '|' <"$E2E_DIR/gdb-answer")"
        sleep 0.2
    done
}

# e2e_gdb_ask COMMAND: runs a gdb command and puts what it prints into gdb-answer.
E2E_GDB_ASKED=0
e2e_gdb_ask() {
    E2E_GDB_ASKED=$((E2E_GDB_ASKED + 1))
    local marker="e2e:answer $E2E_GDB_ASKED"
    local from
    from="$(wc -l <"$E2E_DIR/gdb-out")"
    e2e_gdb "$1" "echo $marker\\n"
    e2e_wait "gdb to answer '$1'" 30 grep -q -- "$marker\$" "$E2E_DIR/gdb-out"
    tail -n "+$((from + 1))" "$E2E_DIR/gdb-out" | sed "/$marker\$/q" | sed 's/^(gdb) //' >"$E2E_DIR/gdb-answer"
}

e2e_gdb() { printf '%s\n' "$@" >&"$E2E_GDB_FD"; }

# True once a thread is held at the point of e2e_hold.
e2e_held() { grep -Eq " hit Breakpoint $E2E_GDB_HOLDER(\.[0-9]+)?, " "$E2E_DIR/gdb-out"; }

# e2e_wait_held DESCRIPTION: waits until the program is held.
e2e_wait_held() { e2e_wait "$1" "$E2E_DEADLINE" e2e_held; }

# Lets the held thread go on and detaches gdb; the program runs as before.
e2e_release() {
    e2e_gdb "delete" "detach" "quit"
    exec {E2E_GDB_FD}>&-
    e2e_wait "gdb to let the program go" "$E2E_DEADLINE" eval '! kill -0 "$E2E_GDB_PID"'
    wait "$E2E_GDB_PID" 2>/dev/null || true
    E2E_GDB_PID=""
    E2E_GDB_FD=""
}
