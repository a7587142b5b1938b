#!/usr/bin/env bash
# Opening a barcode from the gallery: Return opens the editor with the barcode in the title, Escape goes back; a
# stop request while the editor is open still ends the program in order.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_setup
e2e_start
e2e_resize 2000 1300
e2e_wait "36 tiles with rendered previews" "$E2E_DEADLINE" e2e_snap_previews 36

top="$E2E_TOP"
# Which page is on top, from the grey line under its bar: the gallery's filter bar is 32 px high, the editor's
# toolbar 48 px; each page's keys work once its slide-in has ended.
page_line_at() { e2e_snap && [ "$(e2e_px row-of 5 C8CACE)" = "$((top + $1))" ]; }

# Selects the EAN-13 tile with a click and opens it with Return.
open_ean13() {
    local x y
    read -r x y <<<"$(e2e_tile "$(e2e_index_of EAN-13)")"
    e2e_click $((x + 100)) $((y + 75))
    e2e_wait "the EAN-13 tile selected" 20 eval 'e2e_snap && e2e_tile_selected "$(e2e_index_of EAN-13)"'
    e2e_key Return
    e2e_wait "the title 'EAN-13 — Tessara'" 20 e2e_title_is "EAN-13 — Tessara"
    e2e_wait "the editor page" 20 page_line_at 47
}

open_ean13
e2e_key Escape
e2e_wait "the title 'Tessara' again" 20 e2e_title_is "Tessara"
e2e_wait "the gallery page" 20 page_line_at 31

# The editor opens with the data field focused: new data marks the window modified, and a stop request saves it.
# stop_saves_edit SIGNAL DATA: types DATA into the open editor and stops the program with SIGNAL.
stop_saves_edit() {
    e2e_key ctrl+a
    e2e_type "$2"
    e2e_wait "the modified mark" 20 e2e_title_is "EAN-13* — Tessara"
    ! grep -q "\"$2\"" "$(e2e_library)/EAN-13.json" || e2e_fail "the barcode was saved before the editor closed"
    e2e_stop_with "$1"
    [ "$E2E_EXIT" -eq 0 ] || e2e_fail "SIG$1 ended the program with $E2E_EXIT, not 0"
    grep -q "\[info\] App is closing" "$(e2e_log_file)" || e2e_fail "SIG$1: the log does not say 'App is closing'"
    grep -q "\"$2\"" "$(e2e_library)/EAN-13.json" || e2e_fail "SIG$1: the open barcode was not saved"
}
e2e_key Return
e2e_wait "the editor again" 20 e2e_title_is "EAN-13 — Tessara"
e2e_wait "the editor page again" 20 page_line_at 47
stop_saves_edit TERM "4006381333931"

# Closing the terminal that started the window (SIGHUP) saves the open barcode the same way. The program starts as
# from a terminal, with SIGHUP's default action, also where this script runs under nohup.
printf '#!/bin/sh\nexec env --default-signal=HUP "%s" "$@"\n' "$TESSARA" >"$E2E_DIR/from-terminal"
chmod +x "$E2E_DIR/from-terminal"
TESSARA="$E2E_DIR/from-terminal" e2e_start
e2e_wait "36 tiles with rendered previews" "$E2E_DEADLINE" e2e_snap_previews 36
open_ean13
stop_saves_edit HUP "5901234123457"
e2e_log "editor: passed"
