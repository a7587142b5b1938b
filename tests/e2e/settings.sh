#!/usr/bin/env bash
# The settings dialog and the About box, opened from the native menus: the menus rest while either is shown; OK
# stores every setting the dialog shows, Cancel stores nothing, and a new unit reaches an open editor at once.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/popups_lib.sh"

e2e_setup
e2e_start
e2e_resize 1280 900
e2e_wait "the gallery's first tiles" "$E2E_DEADLINE" e2e_snap_previews 5
e2e_assert "the menus can be used" e2e_menus_enabled
FILE_X="$(e2e_menu_x 0)"
HELP_X="$(e2e_menu_x 3)"
read -r WIDTH HEIGHT <<<"$(e2e_window_size)"

# The dialog is 600 px wide, centred, 75 px below the menu bar and 75 px above the window's bottom, with its title
# above it; OK and Cancel sit 24 px inside its bottom right corner.
BOX_LEFT=$(((WIDTH - 600) / 2))
BOX_BOTTOM=$((HEIGHT - 75))
OK_X=$((BOX_LEFT + 600 - 24 - 96 - 8 - 48))
CANCEL_X=$((BOX_LEFT + 600 - 24 - 48))
BUTTON_Y=$((BOX_BOTTOM - 24 - 16))

# File > "Settings..." is the second entry from the bottom of the File menu.
open_settings() {
    e2e_menu_entry "$FILE_X" 2
    e2e_wait "the settings dialog" 20 e2e_shows "$BOX_LEFT" 30 600 70 "Tessara Settings" negate
    # Its top edge: the first white row in the middle of the box, once it has faded in.
    e2e_wait "the settings dialog opaque" 10 eval 'e2e_snap && BOX_TOP="$(e2e_px row-of $((BOX_LEFT + 300)) FFFFFF)"'
}

# unit_shown UNIT: the units box (the first row, 160 px wide, 24 px from the dialog's right edge) shows UNIT.
unit_shown() { e2e_shows $((BOX_LEFT + 600 - 24 - 160)) $((BOX_TOP + 30)) 160 32 "$1" line; }

open_settings
e2e_wait "the menus at rest while the dialog is shown" 10 e2e_menus_disabled
e2e_ocr "$BOX_LEFT" 0 600 "$BOX_BOTTOM" >"$E2E_DIR/settings.txt"
for title in General Export "Drag and Drop" Copy Clipboard Updates "Units of measurement" "Dragged file format"; do
    grep -q -F "$title" "$E2E_DIR/settings.txt" || e2e_fail "the dialog does not show '$title'"
done
! grep -q -i "graphics" "$E2E_DIR/settings.txt" || e2e_fail "the dialog shows a Graphics page"

# Another unit, then Cancel: nothing is stored. The Quit shortcut does nothing while the dialog is shown.
e2e_key Tab Down
e2e_wait "the unit 'cm' chosen" 10 unit_shown cm
e2e_key ctrl+q
e2e_click "$CANCEL_X" "$BUTTON_Y"
e2e_wait "the menus back after Cancel" 10 e2e_menus_enabled
e2e_assert "the program still runs after Ctrl+Q on the dialog" e2e_running

# OK without changes stores the twelve settings the pages show, each with its default: the earlier Cancel left
# "Units" alone.
open_settings
e2e_click "$OK_X" "$BUTTON_Y"
e2e_wait "the menus back after OK" 10 e2e_menus_enabled
expected="$(cat <<'KEYS'
CopyToClipboard/AlsoCopyRaster=true
CopyToClipboard/ExportType=png
CopyToClipboard/UseDataForName=true
DragAndDrop/ExportType=eps
DragAndDrop/UseDataForName=true
Export/ExportType=eps
Export/RememberLastUsedName=false
Export/UseDataForName=true
ShowCropMarksUI=false
Units=mm
UpdateChecker/CheckForUpdates=true
UpdateChecker/IncludingBetas=false
KEYS
)"
settings_written() { [ "$(e2e_settings | grep -v '^UpdateChecker/LastUpdateChecked=')" = "$expected" ]; }
e2e_wait "the twelve settings in $(e2e_settings_file)" 20 settings_written

# Help > "About..." is the last entry of the Help menu; a click outside the box closes it.
e2e_menu_entry "$HELP_X" 1
# The box is 650 x 350, centred in the scene below the menu bar, with its title above it.
ABOUT_LEFT=$(((WIDTH - 650) / 2))
ABOUT_TOP=$(((HEIGHT + 22 - 350) / 2))
e2e_wait "the About box" 20 e2e_shows "$ABOUT_LEFT" $((ABOUT_TOP - 40)) 650 40 "About Tessara" negate
e2e_ocr "$ABOUT_LEFT" "$ABOUT_TOP" 650 350 >"$E2E_DIR/about.txt"
grep -q "Version 2.6.4" "$E2E_DIR/about.txt" || e2e_fail "the About box does not show 'Version 2.6.4'"
grep -q "2025" "$E2E_DIR/about.txt" || e2e_fail "the About box does not show the year 2025"
e2e_wait "the menus at rest while the About box is shown" 10 e2e_menus_disabled
e2e_click 20 $((HEIGHT / 2))
e2e_wait "the menus back after a click outside" 10 e2e_menus_enabled
e2e_wait "the About box gone" 10 eval 'e2e_snap && ! e2e_ocr "$ABOUT_LEFT" "$ABOUT_TOP" 650 350 | grep -q "Version"'

# In an open editor the status line follows the unit as soon as OK stores it.
read -r x y <<<"$(e2e_tile "$(e2e_index_of EAN-13)")"
e2e_click $((x + 100)) $((y + 75))
e2e_key Return
e2e_wait "the editor of EAN-13" 20 e2e_title_is "EAN-13 — Tessara"
e2e_wait "the status line in mm" 20 e2e_shows 0 $((HEIGHT - 30)) 500 30 " mm," line
open_settings
e2e_key Tab Down Down
e2e_wait "the unit 'inches' chosen" 10 unit_shown inches
e2e_click "$OK_X" "$BUTTON_Y"
e2e_wait "the status line in inches" 10 e2e_shows 0 $((HEIGHT - 30)) 500 30 " inches," line
e2e_wait "Units=inches stored" 20 eval '[ "$(e2e_setting Units)" = inches ]'

e2e_quit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "Quit ended the program with $E2E_EXIT, not 0"
e2e_log "settings: passed"
