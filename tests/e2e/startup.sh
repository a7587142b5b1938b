#!/usr/bin/env bash
# The first start as a new user meets it: the window, the log, the default library as tiles with previews; then a
# stop request from the session ends the program in order.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_setup
e2e_start

read -r width height <<<"$(e2e_window_size)"
[ "$width" -ge 650 ] && [ "$height" -ge 400 ] || e2e_fail "the window is ${width}x${height}, smaller than 650x400"
e2e_assert "the title is Tessara (is '$(e2e_title)')" e2e_title_is "Tessara"

first="$(head -n 1 "$(e2e_log_file)")"
[[ "$first" == *"[info] Tessara 2.6.4, running on Linux"* ]] || e2e_fail "the log starts with: $first"

count="$(find "$(e2e_library)" -name '*.json' | wc -l)"
[ "$count" -eq 36 ] || e2e_fail "the library holds $count barcodes, not 36"

# Large enough to show the whole library without scrolling.
e2e_resize 2000 1300
e2e_wait "36 tiles with rendered previews" "$E2E_DEADLINE" e2e_snap_previews 36
e2e_snap
[ "$(e2e_count_tiles)" -eq 36 ] || e2e_fail "the gallery shows $(e2e_count_tiles) tiles, not 36"
e2e_assert "nothing is selected at the start" eval '! e2e_tile_selected 0'

e2e_stop_with TERM
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "SIGTERM ended the program with $E2E_EXIT, not 0"
grep -q "\[info\] App is closing" "$(e2e_log_file)" || e2e_fail "the log does not say 'App is closing'"
grep -q '^WindowFrame=@ByteArray(' "$(e2e_settings_file)" || e2e_fail "the window geometry was not stored"
grep -q '^WindowState=@ByteArray(' "$(e2e_settings_file)" || e2e_fail "the window state was not stored"

# The next start opens at the stored size.
e2e_start
e2e_wait "the stored size 2000x1300" 30 e2e_has_size 2000 1300
e2e_quit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "Quit ended the program with $E2E_EXIT, not 0"
# A stop request while the window is still being built ends the program in order too. gdb runs the program, holds
# it where the window makes its scene (after the start-up line, before the window is shown) and sends the signal
# there; the program's exit code comes out as "exit code:N".
for signal in TERM INT; do
    rm -f "$(e2e_log_file)"
    gdb -nx -batch -ex "set startup-with-shell off" -ex "set debuginfod enabled off" \
        -ex "handle all nostop noprint pass" -ex "break MainWindow::createQmlWidget" -ex "run" -ex "delete" \
        -ex "echo e2e:held\\n" -ex "signal SIG$signal" -ex "echo exit code:" -ex 'output $_exitcode' -ex 'echo \n' \
        --args "$TESSARA" >"$E2E_DIR/gdb-run" 2>&1 &
    TESSARA_PID=$!
    e2e_reap "the program to end after SIG$signal while its window is built"
    grep -q "^e2e:held" "$E2E_DIR/gdb-run" || e2e_fail "the program was never held while its window was built"
    grep -q "running on Linux" "$(e2e_log_file)" || e2e_fail "no start-up line in the log"
    grep -q "^exit code:0$" "$E2E_DIR/gdb-run" ||
        e2e_fail "SIG$signal during the start ended the program with $(grep "^exit code:" "$E2E_DIR/gdb-run"), not 0"
    grep -q "\[info\] App is closing" "$(e2e_log_file)" || e2e_fail "SIG$signal during the start: no 'App is closing'"
done
e2e_log "startup: passed"
