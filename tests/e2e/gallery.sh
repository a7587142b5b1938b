#!/usr/bin/env bash
# Working in the gallery with the keyboard: type-to-filter, a new barcode from the symbology menu, renaming in place
# to a taken name, and the banner that confirms it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_setup
e2e_start
e2e_resize 2000 1300
e2e_wait "36 tiles with rendered previews" "$E2E_DEADLINE" e2e_snap_previews 36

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
# The banner list hangs from the top of the scene, centred; its first banner's white box starts 40 px down.
banner_shown() { [ "$(e2e_probe 1000 $((E2E_TOP + 45)))" = "FFFFFF" ]; }
e2e_key F2
e2e_type "EAN-13"
e2e_key Return
e2e_wait "the renamed file 'EAN-13 1.json'" 20 test -f "$(e2e_library)/EAN-13 1.json"
[ ! -e "$(e2e_library)/$created.json" ] || e2e_fail "the old file '$created.json' is still there"
e2e_wait "the banner" 5 banner_shown
e2e_wait "the banner to vanish" 5 eval '! banner_shown'
e2e_wait "'EAN-13 1' selected" 20 selected_now "$(e2e_index_of "EAN-13 1")"

e2e_quit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "Quit ended the program with $E2E_EXIT, not 0"
e2e_log "gallery: passed"
