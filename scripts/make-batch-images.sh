#!/usr/bin/env bash
# Draws the picture buttons of the batch wizard (help, browse, paste, delete) as SVG files in resources/qml/images,
# one per button state; the build turns them into the PNG files the image buttons show. Run this again after
# changing a shape.
set -euo pipefail

OUT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/resources/qml/images"
mkdir -p "$OUT"

# $1 name, $2 colour, $3 shape (SVG elements drawn on a 32 x 32 grid with the colour as "C").
draw() {
    local name="$1" colour="$2" shape="$3"
    printf '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">%s</svg>\n' \
        "${shape//C/$colour}" >"$OUT/$name.svg"
}

# A question mark in a ring.
HELP='<circle cx="16" cy="16" r="12" fill="none" stroke="C" stroke-width="2.2"/><path d="M12.2 12.6 a3.9 3.9 0 1 1 5.6 3.5 c-1.2 0.6 -1.8 1.4 -1.8 2.7 V20" fill="none" stroke="C" stroke-width="2.4" stroke-linecap="round"/><circle cx="16" cy="24" r="1.6" fill="C"/>'
# An open folder.
BROWSE='<path d="M4 9 V25 H25 L28 14 H9 L6 25" fill="none" stroke="C" stroke-width="2.2" stroke-linejoin="round"/><path d="M4 9 V7 H12 L14 9 H24 V14" fill="none" stroke="C" stroke-width="2.2" stroke-linejoin="round"/>'
# A clipboard with lines of text.
PASTE='<rect x="7" y="6" width="18" height="22" rx="2" fill="none" stroke="C" stroke-width="2.2"/><rect x="12" y="3.5" width="8" height="5" rx="1.5" fill="C"/><path d="M11 14 H21 M11 18 H21 M11 22 H17" stroke="C" stroke-width="2"/>'
# A waste bin.
DELETE='<path d="M6 9 H26 M13 9 V6 H19 V9" fill="none" stroke="C" stroke-width="2.2" stroke-linejoin="round"/><path d="M8.5 9 L10 27 H22 L23.5 9" fill="none" stroke="C" stroke-width="2.2" stroke-linejoin="round"/><path d="M13.5 13 V23 M18.5 13 V23" stroke="C" stroke-width="2"/>'

for state in normal:5A6072 hover:2D6FD6 pressed:1C4FA0 active:2D6FD6 disabled:C8CACE; do
    suffix="${state%%:*}" colour="#${state##*:}"
    draw "help-$suffix" "$colour" "$HELP"
    draw "browse-$suffix" "$colour" "$BROWSE"
    draw "paste-$suffix" "$colour" "$PASTE"
    draw "delete-$suffix" "$colour" "$DELETE"
done
