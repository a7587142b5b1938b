#!/usr/bin/env bash
# Draws the editor page's toolbar, tab and swatch images (resources/qml/Editor/images) from the simple vector
# shapes below. The PNG files are kept in the repository; run this again after changing a shape.
set -euo pipefail

OUT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/resources/qml/Editor/images"
mkdir -p "$OUT"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# $1 name, $2 size, $3 colour, $4 shape (SVG elements drawn on a 32 x 32 grid with the colour as "C").
draw() {
    local name="$1" size="$2" colour="$3" shape="$4"
    printf '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 32 32">%s</svg>\n' \
        "$size" "$size" "${shape//C/$colour}" >"$WORK/$name.svg"
    rsvg-convert -w "$size" -h "$size" -o "$OUT/$name.png" "$WORK/$name.svg"
}

BACK='<path d="M19 8 L11 16 L19 24" fill="none" stroke="C" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>'
SAVE='<path d="M7 19 V25 H25 V19" fill="none" stroke="C" stroke-width="2.5" stroke-linejoin="round" stroke-linecap="round"/><path d="M16 20 V6 M10.5 11.5 L16 6 L21.5 11.5" fill="none" stroke="C" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round"/>'
PRINT='<rect x="10" y="5" width="12" height="7" fill="none" stroke="C" stroke-width="2"/><rect x="5" y="12" width="22" height="10" rx="2" fill="C"/><rect x="10" y="18" width="12" height="9" fill="#fff" stroke="C" stroke-width="2"/>'
BATCH='<rect x="12" y="5" width="14" height="17" rx="1.5" fill="none" stroke="C" stroke-width="2"/><rect x="9" y="8" width="14" height="17" rx="1.5" fill="#eee" stroke="C" stroke-width="2"/><rect x="6" y="11" width="14" height="17" rx="1.5" fill="#fff" stroke="C" stroke-width="2"/><path d="M9 16 H17 M9 20 H17 M9 24 H14" stroke="C" stroke-width="1.6"/>'
TAB1='<rect x="7" y="4" width="18" height="24" rx="2" fill="none" stroke="C" stroke-width="2"/><path d="M11 10 H21 M11 14 H21 M11 18 H21 M11 22 H17" stroke="C" stroke-width="2"/>'
TAB2='<path d="M6 9 H26 M6 16 H26 M6 23 H26" stroke="C" stroke-width="2"/><circle cx="12" cy="9" r="3" fill="#fff" stroke="C" stroke-width="2"/><circle cx="21" cy="16" r="3" fill="#fff" stroke="C" stroke-width="2"/><circle cx="14" cy="23" r="3" fill="#fff" stroke="C" stroke-width="2"/>'
TAB3='<path d="M6 26 L14 6 H16 L24 26 M9.2 18 H20.8" fill="none" stroke="C" stroke-width="2.4" stroke-linejoin="round"/><path d="M27 8 V26" stroke="C" stroke-width="2"/>'
TAB4='<path d="M4 10 H10 V4 M22 4 V10 H28 M28 22 H22 V28 M10 28 V22 H4" fill="none" stroke="C" stroke-width="2"/><rect x="12" y="12" width="8" height="8" fill="C"/>'

for state in normal:5A6072 hover:2D6FD6 pressed:1C4FA0; do
    suffix="${state%%:*}" colour="#${state##*:}"
    draw "back-$suffix" 32 "$colour" "$BACK"
    draw "save-$suffix" 32 "$colour" "$SAVE"
    draw "print-$suffix" 32 "$colour" "$PRINT"
    draw "batch-$suffix" 32 "$colour" "$BATCH"
done
i=1
for shape in "$TAB1" "$TAB2" "$TAB3" "$TAB4"; do
    draw "tab$i-active" 28 "#2D6FD6" "$shape"
    draw "tab$i-inactive" 28 "#8A90A0" "$shape"
    i=$((i + 1))
done

# The marker under the active tab: a small triangle pointing up, in the panel's white.
printf '<svg xmlns="http://www.w3.org/2000/svg" width="14" height="7"><path d="M0 7 L7 0 L14 7 Z" fill="#fff" stroke="#C8CACF" stroke-width="1"/><path d="M1 7.5 H13" stroke="#fff" stroke-width="1.5"/></svg>\n' >"$WORK/tri.svg"
rsvg-convert -o "$OUT/tab-triangle.png" "$WORK/tri.svg"

# The checkerboard behind a colour swatch, tiled: two 8 px squares of light grey on white.
printf '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16" fill="#fff"/><rect width="8" height="8" fill="#d4d4d4"/><rect x="8" y="8" width="8" height="8" fill="#d4d4d4"/></svg>\n' >"$WORK/checkers.svg"
rsvg-convert -o "$OUT/checkers.png" "$WORK/checkers.svg"
