#!/usr/bin/env bash
# Working in the gallery with the keyboard: type-to-filter, opening a barcode from a fresh start, a new barcode from
# the symbology menu (also under a filter that hides it), renaming in place to a taken name and the banner that
# confirms it, the keyboard kept after a cancelled rename, and deleting into the desktop's trash.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_setup
e2e_start
e2e_resize 2000 1300
e2e_wait "36 tiles with rendered previews" "$E2E_DEADLINE" e2e_snap_previews 36
top="$E2E_TOP"
# Which page is on top, from the grey line under its bar: the gallery's filter bar is 32 px high, the editor's
# toolbar 48 px.
page_line_at() { e2e_snap && [ "$(e2e_px row-of 5 C8CACE)" = "$((top + $1))" ]; }

# Nothing is selected at start: filter to one tile, Return goes back to the tiles, Down selects the tile and Return
# opens it. Back from the editor the tiles have the keyboard: Escape clears the filter.
e2e_type "australian"
e2e_wait "one tile for 'australian'" 20 e2e_snap_count_is 1
e2e_key Return Down Return
e2e_wait "the editor of Australian Post" 20 e2e_title_is "Australian Post — Tessara"
e2e_wait "the editor page" 20 page_line_at 47
e2e_key Escape
e2e_wait "the gallery page" 20 page_line_at 31
e2e_key Escape
e2e_wait "all 36 tiles after Escape back from the editor" 20 e2e_snap_count_is 36

# Typing on the gallery filters at once: EAN-8 and EAN-13 stay, and Escape restores all. Return keeps the filter and
# goes back to the tiles, where Escape clears it too.
e2e_type "ean"
e2e_wait "two tiles for 'ean'" 20 e2e_snap_count_is 2
e2e_key Escape
e2e_wait "all 36 tiles again" 20 e2e_snap_count_is 36
with_code="$(ls "$(e2e_library)" | grep -ci code)"
e2e_type "code"
e2e_wait "the $with_code tiles for 'code'" 20 e2e_snap_count_is "$with_code"
e2e_key Return
e2e_key Escape
e2e_wait "all 36 tiles after Escape on the tiles" 20 e2e_snap_count_is 36

# Ctrl+N opens the symbology menu; the first symbology makes "<Name> 1.json", selected once its tile arrives.
before="$(ls "$(e2e_library)")"
e2e_key ctrl+n
e2e_wait "the symbology menu" 20 e2e_menu_shown
e2e_key Down Return
new_file() { comm -13 <(echo "$before") <(ls "$(e2e_library)") | grep -x '.* 1\.json'; }
e2e_wait "a new barcode file" 20 new_file
created="$(new_file)"
created="${created%.json}"
[ "$(ls "$(e2e_library)" | wc -l)" -eq 37 ] || e2e_fail "more than one file was made"
row="$(e2e_index_of "$created")"
selected_now() { e2e_snap && e2e_tile_selected "$1"; }
e2e_wait "the new barcode '$created' selected" 20 selected_now "$row"

# F2 renames the selected tile in place; a taken name gets the library's number, and a banner says so.
# The banner list hangs from the top of the scene, centred; its first banner's white box starts 40 px down. A banner
# fades in and stays for a second, and on a busy machine a second can pass before a frame with it is drawn: the
# window is held right after it has put on the screen the first frame drawn once the banner was in (its list's add
# transition ended, the scene then synchronised), so that this frame stays there while the test looks. The X
# platform asks whether a window needs a sync right after each frame of it has gone to the X server.
banner_shown() { [ "$(e2e_probe 1000 $((E2E_TOP + 45)))" = "FFFFFF" ]; }
# The name field takes the keyboard and then selects the name; on a busy machine keys typed before that would reach
# the tiles, so the typing waits for the field.
rename_selected() {
    e2e_hold "QQuickTextInput::selectAll"
    e2e_key F2
    e2e_wait_held "the name field to take the keyboard"
    e2e_release
}
rename_selected
e2e_hold_after "QQmlListModel::append" "QQuickItemViewTransitioner::finishedTransition" "QQuickRenderControl::sync" \
    "QXcbWindow::needsSync"
e2e_type "EAN-13"
e2e_key Return
e2e_wait "the renamed file 'EAN-13 1.json'" 20 test -f "$(e2e_library)/EAN-13 1.json"
[ ! -e "$(e2e_library)/$created.json" ] || e2e_fail "the old file '$created.json' is still there"
e2e_wait_held "the first frame with the banner in"
e2e_assert "the banner is shown" banner_shown
e2e_release
e2e_wait "the banner to vanish" 20 eval '! banner_shown'
e2e_wait "'EAN-13 1' selected" 20 selected_now "$(e2e_index_of "EAN-13 1")"

# F2 then Escape keeps the name, and the tiles keep the keyboard: typing filters at once.
rename_selected
e2e_type "Other"
e2e_key Escape
with_qr="$(ls "$(e2e_library)" | grep -ci qr)"
e2e_type "qr"
e2e_wait "the $with_qr tiles for 'qr' after a cancelled rename" 20 e2e_snap_count_is "$with_qr"
[ -f "$(e2e_library)/EAN-13 1.json" ] || e2e_fail "the cancelled rename changed the file"

# Ctrl+N while the filter hides the new name: the filter goes, and the new tile shows, selected.
e2e_key Return ctrl+n
e2e_wait "the symbology menu" 20 e2e_menu_shown
e2e_key Down Return
e2e_wait "'Australian Post 1.json'" 20 test -f "$(e2e_library)/Australian Post 1.json"
all_with_selected() { e2e_snap && e2e_tile_present 37 && e2e_tile_selected "$1"; }
e2e_wait "all 38 tiles, 'Australian Post 1' selected" 20 all_with_selected "$(e2e_index_of "Australian Post 1")"

# Delete moves the selected barcode to the desktop's trash, from where a file manager restores it; the next tile
# becomes the selected one.
trash="$XDG_DATA_HOME/Trash"
row="$(e2e_index_of "Australian Post 1")"
e2e_key Delete
e2e_wait "'Australian Post 1.json' in the trash" 20 test -f "$trash/files/Australian Post 1.json"
[ ! -e "$(e2e_library)/Australian Post 1.json" ] || e2e_fail "the deleted barcode is still in the library"
grep -qx "Path=$(e2e_library | sed 's/ /%20/g')/Australian%20Post%201.json" \
    "$trash/info/Australian Post 1.json.trashinfo" || e2e_fail "the trash does not know where the barcode came from"

next="$(cd "$(e2e_library)" && ls -1 -- *.json | sed 's/\.json$//' | LC_ALL=C sort -f | sed -n "$((row + 1))p")"
e2e_wait "'$next' selected after the delete" 20 selected_now "$row"

# Keys typed ahead while the program is busy come in one go, before the gallery has drawn what the filter typed
# among them left: the tile keys act on what the filter shows. The program is held still while the keys are sent,
# so that they queue up as they do under load.
held() {
    local task
    for task in /proc/"$TESSARA_PID"/task/*/stat; do
        [ "$(sed 's/^.*) //' "$task" | cut -d' ' -f1)" = "T" ] || return 1
    done
}
# keys_at_once TEXT KEY...: types the text, then presses the keys.
keys_at_once() {
    local sent=0 tries=0
    kill -STOP "$TESSARA_PID"
    until held || [ "$tries" -ge 100 ]; do
        sleep 0.05
        tries=$((tries + 1))
    done
    xdotool type --delay 0 "$1" || sent=$?
    shift
    xdotool key "$@" || sent=$?
    kill -CONT "$TESSARA_PID"
    [ "$tries" -lt 100 ] || e2e_fail "the program could not be held"
    [ "$sent" -eq 0 ] || e2e_fail "the keys could not be sent"
}
# The selected tile still shows under the filter: Delete takes it. Escape shows every tile again; Right and Left
# select the first, whether a tile was current or not.
keys_at_once "$next" Return Delete
e2e_wait "'$next.json' in the trash" 20 test -f "$trash/files/$next.json"
e2e_key Escape
e2e_wait "all 36 tiles" 20 e2e_snap_count_is 36
e2e_key Right Left
e2e_wait "the first tile selected" 20 selected_now 0
# With a filter that shows nothing, Delete and Backspace do nothing and say nothing: a message box would keep the
# keyboard, and Ctrl+Q would not quit.
keys_at_once zzz Return Delete BackSpace
e2e_wait "no tile for 'zzz'" 20 e2e_snap_count_is 0
[ "$(ls "$(e2e_library)" | wc -l)" -eq 36 ] || e2e_fail "Delete with no tile shown removed a file"
e2e_quit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "Quit ended the program with $E2E_EXIT, not 0"
e2e_log "gallery: passed"
