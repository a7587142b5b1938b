#!/usr/bin/env bash
# The editor page as a person uses it, judged by what the screen shows (read back with tesseract) and what lands
# on disk: the page's parts and status line, the File menu, the panels, typing and undo, saving on Escape, export,
# copy and print, the length unit of the settings and a locked barcode.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

E2E_SCREEN=1280x800x24
W=1280
H=800
PANEL_X=$((W - 250))

# ep_root_snap: a screenshot of the whole screen (menus and dialogs are windows of their own) into shot.png.
ep_root_snap() { import -window root "$E2E_DIR/shot.png"; }

# ep_text X Y W H [PSM [SCALE]]: the text in a rectangle of the last screenshot, as tesseract reads it (enlarged,
# four times by default). Tesseract reads on one thread: its threads wait for each other by spinning, and on a busy
# machine a reading with all of them takes a minute instead of a second or two.
ep_text() {
    convert "$E2E_DIR/shot.png" -crop "${3}x${4}+${1}+${2}" +repage -colorspace Gray -resize "${6:-400}%" \
        "$E2E_DIR/ocr.png"
    OMP_THREAD_LIMIT=1 tesseract "$E2E_DIR/ocr.png" - --psm "${5:-6}" 2>/dev/null | tr -s ' ' | sed '/^\s*$/d'
}

ep_status() { ep_text 0 $((H - 34)) 420 34 7; }
ep_panel() { ep_text "$PANEL_X" 70 250 220; }
ep_banner() { ep_text $((W / 2 - 170)) 20 340 120; }
# The middle of the screen, where dialogs and message boxes open.
ep_screen() { ep_text $((W / 2 - 400)) $((H / 2 - 270)) 800 540 11 250; }

# ep_wait_text DESCRIPTION READER PATTERN [SECONDS]: takes screenshots until the reader (ep_status, ep_panel,
# ep_screen, or "ep_text X Y W H") reads a line matching the extended regular expression; fails at the deadline,
# which comes after three looks at least (as in e2e_wait), with what it read last.
ep_wait_text() {
    local what="$1" reader="$2" pattern="$3" end=$((SECONDS + ${4:-20})) looks=0
    while :; do
        ep_root_snap
        $reader >"$E2E_DIR/read.txt" || true
        grep -Eq -- "$pattern" "$E2E_DIR/read.txt" && return 0
        looks=$((looks + 1))
        [ "$SECONDS" -lt "$end" ] || [ "$looks" -lt 3 ] ||
            e2e_fail "timed out waiting for $what; read: $(tr '\n' '|' <"$E2E_DIR/read.txt")"
        sleep 0.2
    done
}

# ep_catch_banner PATTERN COMMAND...: runs the command, which makes a banner appear, and reads the banner. A banner
# fades in and stays for a second, and on a busy machine a second can pass before a frame with it is drawn: the
# window is held right after it has put on the screen the first frame drawn once the banner was in (its list's add
# transition ended, the scene then synchronised), so that this frame stays there while the test reads it. The X
# platform asks whether a window needs a sync right after each frame of it has gone to the X server.
ep_catch_banner() {
    local pattern="$1"
    shift
    e2e_hold_after "QQmlListModel::append" "QQuickItemViewTransitioner::finishedTransition" "QQuickRenderControl::sync" \
        "QXcbWindow::needsSync"
    "$@"
    e2e_wait_held "the first frame with the banner '$pattern' in"
    ep_root_snap
    ep_banner >"$E2E_DIR/read.txt" || true
    e2e_release
    grep -Eq -- "$pattern" "$E2E_DIR/read.txt" || e2e_fail "no banner matching '$pattern'; read: $(tr '\n' '|' <"$E2E_DIR/read.txt")"
}

# ep_tile_selected INDEX: the tile's frame is in a selection blue (its shade varies with what lies over it).
ep_tile_selected() {
    local x y colour
    read -r x y <<<"$(e2e_tile "$1")"
    colour="$(e2e_pixel $((x + 100)) $((y + 10)))"
    [ $((16#${colour:0:2})) -lt 96 ] && [ $((16#${colour:4:2})) -gt 160 ]
}

# ep_open NAME: opens the library barcode NAME from the gallery and waits for its page and first preview.
ep_open() {
    e2e_wait "four gallery previews" "$E2E_DEADLINE" e2e_snap_previews 4
    local x y
    EP_INDEX="$(e2e_index_of "$1")"
    read -r x y <<<"$(e2e_tile "$EP_INDEX")"
    e2e_click $((x + 100)) $((y + 75))
    e2e_wait "the $1 tile selected" 20 eval 'e2e_snap && ep_tile_selected "$EP_INDEX"'
    e2e_key Return
    e2e_wait "the title '$1 — Tessara'" 20 e2e_title_is "$1 — Tessara"
}

# Clicks the preview, so that the keyboard leaves the text fields (whose own shortcuts would take Ctrl+C).
ep_focus_preview() {
    e2e_focus
    e2e_click $((PANEL_X / 2)) $((H / 2))
}

ep_json() { python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))' "$@"; }

ep_restart_with_units() {
    e2e_focus
    e2e_quit
    rm -f "$(e2e_settings_file)"
    mkdir -p "$(dirname "$(e2e_settings_file)")"
    printf '[General]\nUnits=%s\n' "$1" >"$(e2e_settings_file)"
    e2e_start
    e2e_resize "$W" "$H"
}

e2e_setup
mkdir -p "$HOME/Desktop"
e2e_start
e2e_resize "$W" "$H"

# The page: toolbar, preview, the data panel and the status line in millimetres.
ep_open EAN-13
ep_wait_text "the status line '<w> x <h> mm, <z>%'" ep_status '^[0-9]+\.[0-9]{2} x [0-9]+\.[0-9]{2} mm, [0-9]+%$' 60
panel="$(ep_panel)"
grep -Fxq "Content" <<<"$panel" || e2e_fail "no title 'Content' in the panel: $panel"
grep -Fxq "Data" <<<"$panel" || e2e_fail "no field 'Data' in the panel: $panel"
# The field's blinking cursor can touch the last digit: wait for a frame without it.
ep_wait_text "the data field showing 1234567890128" ep_panel "1234567890128"
[ "$(convert "$E2E_DIR/shot.png" -format "%[hex:p{600,45}]" info:)" = "EEEEEE" ] || e2e_fail "no toolbar"
dark="$(convert "$E2E_DIR/shot.png" -crop 600x400+200+150 +repage -colorspace Gray -threshold 50% -format '%[fx:1-mean]' info:)"
awk -v d="$dark" 'BEGIN {exit !(d > 0.1 && d < 0.9)}' || e2e_fail "no barcode in the preview (dark share $dark)"

# The File menu of the page.
e2e_click 20 10
ep_wait_text "the File menu" "ep_text 25 24 160 152" "Quit Tessara"
menu="$(ep_text 25 24 160 152)"
expected=$'Export Barcode...\nBatch Export...\nPrint...\nGo Back\nSettings...\nQuit Tessara'
[ "$menu" = "$expected" ] || e2e_fail "the File menu reads: $menu"
# Three separators: rows of the menu that are one grey line across (after Batch Export, Print and Go Back).
separators="$(convert "$E2E_DIR/shot.png" -crop 180x150+30+24 +repage -colorspace Gray -depth 8 txt:- |
    awk -F'[,: ]+' '$0 !~ /^#/ {if ($4 != "255") n[$2]++} END {c = 0; prev = -2; for (y = 0; y < 150; y++) if (n[y] >= 170) {if (y != prev + 1) c++; prev = y}; print c}')"
[ "$separators" = "3" ] || e2e_fail "the File menu has $separators separators, not 3"
# A click beside the menu closes it and gives the keyboard back to the page (Escape would leave the menu bar
# holding it); keys pressed before it is closed would go to the menu.
e2e_click $((PANEL_X / 2)) 110
e2e_wait "the File menu closed" 20 eval '! e2e_menu_shown'
e2e_focus

# Ctrl+2 shows the parameters panel; Ctrl+1 the data panel again, with its data field focused.
e2e_key ctrl+2
ep_wait_text "the parameters panel" ep_panel "Human readable text"
e2e_key ctrl+1
ep_wait_text "the data panel" ep_panel "Content"

# Typing new data, then Ctrl+Z restores it.
e2e_key ctrl+a
e2e_type 5901234123457
ep_wait_text "the typed data" ep_panel "5901234123457"
e2e_key ctrl+z
ep_wait_text "the data restored by Ctrl+Z" ep_panel "1234567890128"

# Escape saves: the library file holds the edit.
e2e_key ctrl+a
e2e_type 5901234123457
ep_wait_text "the typed data" ep_panel "5901234123457"
e2e_key Escape
e2e_wait "the gallery again" 20 e2e_title_is "Tessara"
saved="$(ep_json "$(e2e_library)/EAN-13.json" 'd["main-text"]["text"]')"
[ "$saved" = "5901234123457" ] || e2e_fail "the saved data is '$saved'"

# Ctrl+S: the export dialog proposes <Desktop>/<data>.eps; accepting writes it and says so.
ep_open EAN-13
ep_focus_preview
e2e_key ctrl+s
e2e_wait "the dialog 'Export Barcode'" 20 e2e_window_named "Export Barcode"
dialog="$(xdotool search --onlyvisible --name '^Export Barcode$' | head -n 1)"
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || xdotool windowfocus --sync "$dialog"
ep_wait_text "the export dialog on the desktop" ep_screen "Desktop"
ep_wait_text "the data as the proposed name" ep_screen "5901234123457.*\.eps"
ep_catch_banner "Barcode exported to" e2e_key Return
e2e_wait "the exported EPS file on the desktop" 20 eval 'ls "$HOME"/Desktop/5901234123457*.eps'
exported="$(ls "$HOME"/Desktop/5901234123457*.eps | head -n 1)"
head -c 23 "$exported" | grep -q '^%!PS-Adobe-3.0 EPSF' || e2e_fail "$exported is no EPS file"
e2e_focus

# Ctrl+C: the banner, and a file on the clipboard.
ep_focus_preview
ep_catch_banner "Barcode copied to clipboard" e2e_key ctrl+c
uri="$(xclip -selection clipboard -o -t text/uri-list | head -n 1 | tr -d '\r')"
copied="$(python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(urllib.parse.urlparse(sys.argv[1]).path))' "$uri")"
case "$copied" in
*/Clipboard/*) ;;
*) e2e_fail "the clipboard names '$uri'" ;;
esac
[ -s "$copied" ] || e2e_fail "the copied file $copied is missing"

# Ctrl+P without printers.
ep_focus_preview
e2e_key ctrl+p
e2e_wait "the error box" 20 e2e_window_named "Error"
ep_wait_text "'No printers found'" ep_screen "No printers found"
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Error$' | head -n 1)" >/dev/null 2>&1 || true
e2e_key Return
e2e_wait "the error box closed" 10 eval '! e2e_window_named Error'

# Lengths in inches, and in points for a unit the page does not know.
ep_restart_with_units inches
ep_open EAN-13
ep_wait_text "the status line in inches" ep_status '^[0-9]+\.[0-9]{3} x [0-9]+\.[0-9]{3} inches, [0-9]+%$' 60
ep_restart_with_units furlongs
ep_open EAN-13
ep_wait_text "the status line in points" ep_status '^[0-9]+\.[0-9] x [0-9]+\.[0-9] points, [0-9]+%$' 60

# A locked barcode says so, and leaving it does not write it.
e2e_focus
e2e_quit
locked="$(e2e_library)/EAN-8.json"
chmod u-w "$locked"
before="$(md5sum <"$locked")"
e2e_start
e2e_resize "$W" "$H"
ep_open EAN-8
ep_wait_text "the locked notice" "ep_text 0 70 $PANEL_X 80" "This barcode is locked"
e2e_key ctrl+1
e2e_key ctrl+a
e2e_type 9638507
ep_wait_text "the typed data" ep_panel "9638507"
e2e_key Escape
e2e_wait "the gallery again" 20 e2e_title_is "Tessara"
[ "$(md5sum <"$locked")" = "$before" ] || e2e_fail "the locked barcode was written"
# The log is flushed once a second.
e2e_wait "the log line of the locked barcode" 10 grep -q "is locked, changes are not saved" "$(e2e_log_file)"

e2e_focus
e2e_quit
e2e_log "editorpage: passed"
