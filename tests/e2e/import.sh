#!/usr/bin/env bash
# Importing a barcode from a picture: Ctrl+I opens the import popup, a picture that takes long to read is read while
# the popup stays usable and gives way to the next one pasted, a QR Code picture pasted from the clipboard shows its
# data, Import adds it to the library and opens it; a picture without a barcode cannot be imported; Escape closes the
# popup and the menus come back.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/popups_lib.sh"

e2e_setup
e2e_start
e2e_resize 2000 1300
e2e_wait "36 tiles with rendered previews" "$E2E_DEADLINE" e2e_snap_previews 36
e2e_assert "the menus can be used" e2e_menus_enabled
# The default library has a "QR Code" of its own; without it the import takes that name.
rm "$(e2e_library)/QR Code.json"
e2e_wait "35 tiles" 20 e2e_snap_count_is 35
read -r WIDTH HEIGHT <<<"$(e2e_window_size)"

# The popup leaves 50 px of the scene free on every side; its title stands 30 px above it. Import and Cancel are
# 96 x 32, 20 px inside its bottom right corner; the raw data fills the lower part of the right column.
LEFT=50
RIGHT=$((WIDTH - 50))
BOTTOM=$((HEIGHT - 50))
IMPORT_X=$((RIGHT - 20 - 96 - 8 - 48))
BUTTON_Y=$((BOTTOM - 20 - 16))
COLUMN_X=$((WIDTH / 2 + 8))
COLUMN_W=$((RIGHT - 20 - COLUMN_X))

import_enabled() {
    e2e_snap
    [ "$(e2e_pixel "$IMPORT_X" $((BUTTON_Y - 12)))" = "2F6BD8" ]
}
# The raw data: the right column's lower half, from its title "RAW IMPORTED DATA" down.
raw_data() {
    e2e_snap
    e2e_ocr "$COLUMN_X" $((HEIGHT / 2)) "$COLUMN_W" $((BOTTOM - 60 - HEIGHT / 2))
}
raw_data_shows() { raw_data | grep -q -F -- "$1"; }

open_import() {
    e2e_key ctrl+i
    e2e_wait "the import popup" 20 e2e_shows "$LEFT" 20 600 60 "Import Barcode" negate
}

open_import
e2e_wait "the menus at rest while the popup is shown" 10 e2e_menus_disabled
e2e_snap
e2e_ocr "$LEFT" 60 $((RIGHT - LEFT)) $((BOTTOM - 60)) >"$E2E_DIR/popup.txt"
for text in "SOURCE IMAGE" "IMPORTED BARCODE" "RAW IMPORTED DATA" "Drop or paste a barcode image here" \
    "NO BARCODE PREVIEW" "Cancel"; do
    grep -q -F "$text" "$E2E_DIR/popup.txt" || e2e_fail "the import popup does not show '$text'"
done
e2e_assert "Import is disabled at first" eval '! import_enabled'
e2e_assert "the Import button is drawn disabled" eval '[ "$(e2e_pixel "$IMPORT_X" $((BUTTON_Y - 12)))" = F5F6F8 ]'

# A picture tiled with QR finder patterns every 16 pixels keeps the barcode search busy until the reader's time is up;
# the popup says it is reading, and a picture pasted meanwhile ends that reading. A QR Code of "hello", pasted: its
# symbology's name, an empty line and its data; the reading that was ended never shows its result.
convert -size 16x16 xc:white -fill black -draw "rectangle 0,0 13,13" -fill white -draw "rectangle 2,2 11,11" \
    -fill black -draw "rectangle 4,4 9,9" "$E2E_DIR/finder.png"
convert -size 2000x2000 tile:"$E2E_DIR/finder.png" -monochrome "$E2E_DIR/finders.png"
e2e_clipboard "$E2E_DIR/finders.png" image/png
e2e_key ctrl+v
e2e_wait "the popup reading the picture" 20 raw_data_shows "Reading the picture"
zint -b 58 -d hello --scale=4 --quietzones -o "$E2E_DIR/hello.png"
e2e_clipboard "$E2E_DIR/hello.png" image/png
e2e_key ctrl+v
e2e_wait "the raw data 'hello'" 20 raw_data_shows hello
e2e_wait "no picture reader left" 20 eval '! pgrep -x -P "$TESSARA_PID" tessara-picture >/dev/null'
raw_data | grep -v '^[[:space:]]*$' | grep -v "RAW IMPORTED DATA" >"$E2E_DIR/raw.txt"
[ "$(cat "$E2E_DIR/raw.txt")" = "$(printf 'QR Code\nhello')" ] || e2e_fail "the raw data reads: $(cat "$E2E_DIR/raw.txt")"
# Three runs of text from the title down; between "QR Code" and "hello" lies one empty line, so the third starts
# more than two text heights below the second.
mapfile -t rows < <(e2e_text_rows "$COLUMN_X" $((HEIGHT / 2)) "$COLUMN_W" $((BOTTOM - 60 - HEIGHT / 2)) | tail -n 2)
read -r first_top first_bottom <<<"${rows[0]}"
read -r second_top _ <<<"${rows[1]}"
[ $((second_top - first_top)) -gt $((2 * (first_bottom - first_top + 1))) ] ||
    e2e_fail "no empty line between the name and the data (rows ${rows[*]})"
e2e_assert "Import is enabled for the QR Code" import_enabled

# Import: the popup closes, the library gains "QR Code.json" and the editor opens on it.
e2e_click "$IMPORT_X" "$BUTTON_Y"
e2e_wait "the editor of the imported barcode" 20 e2e_title_is "QR Code — Tessara"
[ -f "$(e2e_library)/QR Code.json" ] || e2e_fail "no 'QR Code.json' in the library"
grep -q '"hello"' "$(e2e_library)/QR Code.json" || e2e_fail "'QR Code.json' does not hold the data 'hello'"
e2e_clipboard_end

# The editor has the keyboard: its data field takes more text, saved on leaving with Escape (once the menus are
# back). In the gallery the new tile is the selected one.
e2e_wait "the menus back in the editor" 10 e2e_menus_enabled
e2e_key End
e2e_type " world"
e2e_wait "the edited title" 10 e2e_title_is "QR Code* — Tessara"
e2e_key Escape
e2e_wait "the gallery again" 20 e2e_title_is "Tessara"
grep -q '"hello world"' "$(e2e_library)/QR Code.json" || e2e_fail "the edit did not reach 'QR Code.json'"
e2e_wait "'QR Code' selected" 20 eval 'e2e_snap && e2e_tile_selected "$(e2e_index_of "QR Code")"'

# A picture without a barcode: "BARCODE NOT FOUND", and Import stays disabled.
open_import
convert -size 300x200 xc:white "$E2E_DIR/blank.png"
e2e_clipboard "$E2E_DIR/blank.png" image/png
e2e_key ctrl+v
e2e_wait "BARCODE NOT FOUND" 20 raw_data_shows "BARCODE NOT FOUND"
e2e_assert "Import is disabled without a barcode" eval '! import_enabled'
e2e_clipboard_end

# Escape closes the popup; the menus come back and the library is as it was.
e2e_key Escape
e2e_wait "the menus back" 10 e2e_menus_enabled
count="$(find "$(e2e_library)" -name '*.json' | wc -l)"
[ "$count" -eq 36 ] || e2e_fail "the library holds $count barcodes, not 36"

e2e_quit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "Quit ended the program with $E2E_EXIT, not 0"
e2e_log "import: passed"
