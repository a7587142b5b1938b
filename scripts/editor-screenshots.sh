#!/usr/bin/env bash
# Takes the editor screenshots of docs/ (1280 x 800): the program under a private X server opens each barcode of a
# fresh library and the window is captured once its preview has been fitted. Usage: TESSARA=<program> bash this.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/tests/e2e/lib.sh"

E2E_SCREEN=1280x800x24
OUT="$ROOT/docs"

# ep_open NAME: filters the gallery by NAME, opens that barcode and waits for its page.
ep_open() {
    e2e_wait "four gallery previews" "$E2E_DEADLINE" e2e_snap_previews 4
    e2e_type "$1"
    local index x y
    index="$(cd "$(e2e_library)" && ls -1 -- *.json | sed 's/\.json$//' | grep -iF -- "$1" | LC_ALL=C sort -f |
        grep -n -x -F -- "$1" | cut -d: -f1)"
    e2e_wait "the filtered gallery" 20 e2e_snap_previews "$index"
    read -r x y <<<"$(e2e_tile $((index - 1)))"
    e2e_click $((x + 100)) $((y + 75))
    e2e_key Return
    e2e_wait "the title '$1 — Tessara'" 20 e2e_title_is "$1 — Tessara"
}

# A preview is on the page once the middle of the workspace is no longer plain.
ep_preview_shown() {
    e2e_shot "$E2E_DIR/page.png"
    [ "$(convert "$E2E_DIR/page.png" -crop 600x400+215+190 +repage -colorspace Gray \
        -format '%[fx:standard_deviation > 0.1 ? 1 : 0]' info:)" = 1 ]
}

ep_workspace_still() {
    e2e_shot "$E2E_DIR/a.png"
    sleep 0.3
    e2e_shot "$E2E_DIR/b.png"
    [ "$(compare -metric AE -crop 1000x740+0+60 "$E2E_DIR/a.png" "$E2E_DIR/b.png" null: 2>&1)" = "0" ]
}

e2e_setup
e2e_start
e2e_resize 1280 800
mkdir -p "$OUT"
for entry in "EAN-13:editor-ean-13" "QR Code:editor-qr-code" "GS1-128:editor-gs1-128" \
    "QR Code with vCard:editor-vcard"; do
    name="${entry%%:*}"
    ep_open "$name"
    e2e_wait "the preview of $name" 30 ep_preview_shown
    # The page fits the preview 200 ms after it opens and then fades it in: wait until the workspace holds still
    # (the panel is left out, as its text cursor blinks).
    e2e_wait "the fitted preview of $name" 10 ep_workspace_still
    e2e_shot "$OUT/${entry##*:}.png"
    e2e_log "wrote docs/${entry##*:}.png"
    e2e_key Escape
    e2e_wait "the gallery" 20 e2e_title_is "Tessara"
    # Empties the filter field (the bar at the top) and gives the keyboard back to the grid.
    e2e_wait "the gallery's filter bar" 20 eval 'e2e_snap && [ "$(e2e_pixel 640 37)" = "FFFFFF" ]'
    e2e_click 640 37
    e2e_key ctrl+a BackSpace Return
done
e2e_quit
