#!/usr/bin/env bash
# The window started and stopped again and again on one X server that resets whenever its last client leaves, as Xvfb
# and a bare X server do by default, with busy processes beside it: every start must come up and every stop end in
# order. Between two runs nothing else is connected to the display, so that the server resets as each run leaves, and
# nothing connects to it during a start before the program has its own connection, so that each start meets only the
# resets that its own connections and the previous run's leave. Then the crash notice on that display closes on a stop
# request as the window does.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

STARTS="${RESTARTS_STARTS:-25}"
# Six busy processes, fewer on a machine with fewer processors.
BUSY="${RESTARTS_BUSY:-$(($(nproc) < 6 ? $(nproc) : 6))}"

RESET_XVFB_PID=""
BUSY_PIDS=()

restarts_cleanup() {
    local pid
    for pid in "${BUSY_PIDS[@]}" "$TESSARA_PID" "$RESET_XVFB_PID"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill -CONT "$pid" 2>/dev/null || true
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    TESSARA_PID=""
    e2e_cleanup
}

# The scratch home and the D-Bus session of lib.sh; the display is a server of this test's own, started without
# -noreset. It runs at the lowest priority: beside the busy processes, as on a loaded machine, it then takes a while to
# notice that its last client left, and a connection made meanwhile is closed by the reset that follows. The busy
# processes run from the end of each run to the next start-up line, where the server resets; they pause while the
# window draws itself and stops, which would otherwise take the slowed server minutes.
e2e_setup
trap restarts_cleanup EXIT
: >"$E2E_DIR/reset-displayfd"
nice -n 19 Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$E2E_DIR/reset-displayfd" \
    >"$E2E_DIR/reset-xvfb.log" 2>&1 &
RESET_XVFB_PID=$!
e2e_wait "the X server that resets" 30 test -s "$E2E_DIR/reset-displayfd"
display="$(head -n 1 "$E2E_DIR/reset-displayfd")"
export DISPLAY=":$display"

for ((i = 0; i < BUSY; i++)); do
    (while :; do :; done) &
    BUSY_PIDS+=($!)
done
busy() { [ "$BUSY" -eq 0 ] || kill "-$1" "${BUSY_PIDS[@]}"; }

started_line() { grep -q "running on Linux" "$(e2e_log_file)" 2>/dev/null; }
up_or_gone() { e2e_stopped || started_line; }
window_or_gone() { e2e_stopped || e2e_find_window; }
crash_notice_shown() { e2e_window_named "Fatal Error"; }

failures=0
# restart_failed WHAT: counts a start that did not come up or a stop that was not in order, with what the program said.
restart_failed() {
    failures=$((failures + 1))
    e2e_log "start $run: $1"
    sed 's/^/    /' "$E2E_DIR/stderr" | tail -n 5 >&2
}

for ((run = 1; run <= STARTS; run++)); do
    # A failure's screenshot shows the whole screen, not a window of an earlier run.
    WID="root"
    rm -f "$(e2e_log_file)"
    "$TESSARA" >"$E2E_DIR/stdout" 2>"$E2E_DIR/stderr" &
    TESSARA_PID=$!
    # The start-up line is logged once the program holds its own connection to the display.
    e2e_wait "the start-up line or the end of start $run" "$E2E_DEADLINE" up_or_gone
    busy STOP
    if started_line; then
        e2e_wait "the window titled Tessara or the end of start $run" "$E2E_DEADLINE" window_or_gone
    fi
    if e2e_stopped; then
        e2e_reap "the program of start $run"
        restart_failed "the program ended by itself with $E2E_EXIT before its window was up"
        busy CONT
        continue
    fi
    e2e_stop_with TERM
    busy CONT
    [ "$E2E_EXIT" -eq 0 ] || restart_failed "SIGTERM ended the program with $E2E_EXIT, not 0"
done
busy STOP
WID="root"
[ "$failures" -eq 0 ] || e2e_fail "$failures of $STARTS starts on a display that resets failed"
e2e_log "restarts: $STARTS starts on a display that resets came up and stopped in order"

# The crash notice shows its box; a stop request closes it as its button does.
echo "signal: 6 (SIGABRT)" >"$TMPDIR/e2e.dmp"
"$TESSARA" --crashdump="$TMPDIR/e2e.dmp" >"$E2E_DIR/stdout" 2>"$E2E_DIR/stderr" &
TESSARA_PID=$!
e2e_wait "the crash notice" "$E2E_DEADLINE" crash_notice_shown
e2e_stop_with TERM
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "SIGTERM ended the crash notice with $E2E_EXIT, not 0"
e2e_log "restarts: passed"
