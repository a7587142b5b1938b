#!/usr/bin/env bash
# What the gallery shows when things go wrong: a corrupt file, a locked barcode that cannot be deleted (from its
# tile and from the File menu), and a barcode opened with nothing selected.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_setup
# A command-line run fills the library; then one file is broken and one locked.
"$TESSARA" --symbology=qr-code --data=x --output="$E2E_DIR/x.png" >/dev/null 2>&1 || e2e_fail "the first run failed"
library="$(e2e_library)"
printf '{ not a barcode' >"$library/Broken.json"
chmod a-w "$library/Codabar.json"

# close_box NAME: the box named NAME, once shown, takes the keyboard (no window manager gives it to a new window here,
# so a key sent at once may still reach the window behind it), and Return closes it.
close_box() {
    local box
    box="$(xdotool search --onlyvisible --name "^$1\$" | head -n 1)"
    [ -n "$box" ] || e2e_fail "the box '$1' is gone before its key"
    xdotool windowactivate --sync "$box" >/dev/null 2>&1 || xdotool windowfocus --sync "$box"
    e2e_key Return
    e2e_wait "the box '$1' to close" "$E2E_DEADLINE" eval "! e2e_window_named \"$1\""
}

e2e_start
e2e_resize 2000 1300
e2e_wait "the Codabar preview" "$E2E_DEADLINE" eval 'e2e_snap && e2e_tile_has_preview "$(e2e_index_of Codabar)"'

# The broken file keeps its tile and shows the small red square in the middle of it.
broken_is_red() {
    local x y
    e2e_snap
    read -r x y <<<"$(e2e_tile "$(e2e_index_of Broken)")"
    e2e_is_red $((x + 100 - 3)) $((y + 75 - 3)) 6 6
}
e2e_wait "a red square in the broken barcode's tile" 30 broken_is_red

# File > "Edit Barcode" with nothing selected: the menu bar's File title sits at its left end.
e2e_click 18 10
e2e_wait "the File menu" 20 e2e_menu_shown
e2e_key Down Down Down Down Down Down Return
e2e_wait "the box 'Error opening barcode'" 20 e2e_window_named "Error opening barcode"
close_box "Error opening barcode"
e2e_focus

# Delete on a locked tile: the error box, and the file stays.
read -r x y <<<"$(e2e_tile "$(e2e_index_of Codabar)")"
e2e_click $((x + 100)) $((y + 75))
e2e_wait "the Codabar tile selected" 20 eval 'e2e_snap && e2e_tile_selected "$(e2e_index_of Codabar)"'
e2e_key Delete
e2e_wait "the box 'Error deleting barcode'" 20 e2e_window_named "Error deleting barcode"
close_box "Error deleting barcode"
[ -f "$library/Codabar.json" ] || e2e_fail "the locked barcode was deleted"
e2e_focus

# The same through File > "Delete".
e2e_click 18 10
e2e_wait "the File menu" 20 e2e_menu_shown
e2e_key Down Down Down Down Down Return
e2e_wait "the box 'Error deleting barcode' from the menu" 20 e2e_window_named "Error deleting barcode"
close_box "Error deleting barcode"
[ -f "$library/Codabar.json" ] || e2e_fail "the locked barcode was deleted from the menu"

e2e_focus
e2e_quit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "Quit ended the program with $E2E_EXIT, not 0"
e2e_log "errors: passed"
