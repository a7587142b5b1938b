#!/usr/bin/env bash
# The batch wizard from the EAN-13 editor: 1,000 pasted rows become 1,000 PNG files, then, with the remembered data,
# one PDF of sheets. Both runs end with their result lines, the files pass their checkers and decode to their rows;
# each run, held part-way, shows its progress bar part-filled, and the window answers a key press meanwhile.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

ROWS=1000
# The wizard's layout, as its pages draw it: a 48 px header ending in a #E1E2E5 line on #F2F3F6, a 64 px footer
# with Next 16 px from the right and bottom edges (80 x 28, blue while enabled), the options column 200 px wide
# 16 px from the right.
WIDTH=1280
HEIGHT=900

# What the last screenshot shows of the wizard, as "KEY VALUE" lines: header (the y of the header's bottom line),
# step (1 to 4, the highlighted label), next (1 when Next is enabled), bar (the share of the progress bar filled,
# -1 without a bar).
wizard_state() {
    python3 - "$E2E_DIR/shot.ppm" <<'EOF'
import sys
path = sys.argv[1]
with open(path, "rb") as f:
    data = f.read()
parts = data.split(maxsplit=4)
width, height, pixels = int(parts[1]), int(parts[2]), parts[4]

def rgb(x, y):
    i = (y * width + x) * 3
    return pixels[i], pixels[i + 1], pixels[i + 2]

def hexof(x, y):
    return "%02X%02X%02X" % rgb(x, y)

mid = width // 2
line = -1
for y in range(10, min(height, 200)):
    if hexof(mid, y) == "E1E2E5" and hexof(mid, y - 10) == "F2F3F6":
        line = y
        break
print("header", line)
if line < 0:
    sys.exit(0)

# Step labels: columns with ink in the header's text band, grouped by gaps wider than 12 px; the blue one is current.
groups = []
for x in range(0, width - 60):
    ink = None
    for y in range(line - 34, line - 12):
        r, g, b = rgb(x, y)
        if b - r > 80:
            ink = "blue"
            break
        if 0.299 * r + 0.587 * g + 0.114 * b < 200:
            ink = "grey"
    if ink is None:
        continue
    if groups and x - groups[-1][1] <= 12:
        groups[-1][1] = x
        groups[-1][2] = groups[-1][2] or ink == "blue"
    else:
        groups.append([x, x, ink == "blue"])
step = next((i + 1 for i, g in enumerate(groups) if g[2]), 0)
print("step", step)
r, g, b = rgb(width - 22, height - 40)
print("next", 1 if b - r > 80 else 0)

# The progress bar: the first row below the header whose middle pixel is the bar's fill (#2F6BD8) or groove
# (#E1E2E5) and that holds a long run of them; the fill's share of that run.
bar = -1
for y in range(line + 20, height - 80):
    if hexof(mid, y) not in ("2F6BD8", "E1E2E5"):
        continue
    fill = sum(1 for x in range(width) if hexof(x, y) == "2F6BD8")
    groove = sum(1 for x in range(width) if hexof(x, y) == "E1E2E5")
    if fill + groove > width * 0.5:
        bar = fill / (fill + groove)
        break
print("bar", "%.3f" % bar if bar >= 0 else -1)
EOF
}

STATE=""
snap_state() {
    e2e_snap
    STATE="$(wizard_state)"
}
state_of() { awk -v k="$1" '$1 == k {print $2}' <<<"$STATE"; }

on_step() {
    snap_state
    [ "$(state_of step)" = "$1" ]
}

next_enabled() {
    snap_state
    [ "$(state_of next)" = "1" ]
}

click_next() {
    e2e_wait "Next enabled" 30 next_enabled
    e2e_click $((WIDTH - 56)) $((HEIGHT - 32))
}

# The progress bar of step 3: 60 % of the width, 10 px high, 14 px above the middle of the space between header and
# footer. bar_now prints the share of its row filled, or -1 where no bar is drawn; one row is read, which is quick.
BAR_Y=""
bar_now() {
    import -window "$WID" -crop "${WIDTH}x1+0+${BAR_Y}" -depth 8 txt:- 2>/dev/null |
        awk '/#2F6BD8/ {f++} /#E1E2E5/ {g++} END {if (f + g > 300) printf "%.3f\n", f / (f + g); else print -1}'
}
part_filled() { awk -v b="$1" 'BEGIN {exit !(b > 0.01 && b < 0.99)}'; }

# The run is held at a known point while the test looks (e2e_hold before Next, on the worker's side): the bar then
# rests part-filled, and a Tab moves the focus to Cancel (its ring, #2F6BD8, 2 px left of it), so the window answers
# keys while the run goes on.
cancel_focused() { [ "$(e2e_probe 14 $((HEIGHT - 32)))" = "2F6BD8" ]; }
judge_held_run() {
    local bar
    e2e_wait_held "the run held $1"
    e2e_wait "the progress bar part-filled while the run is held $1" 30 eval 'bar="$(bar_now)" && part_filled "$bar"'
    cancel_focused && e2e_fail "Cancel has the focus before any key was pressed"
    e2e_key Tab
    e2e_wait "the focus on Cancel after a Tab while the run is held $1" 30 cancel_focused
    e2e_log "held $1: the bar at $bar, and a Tab moved the focus to Cancel"
    e2e_release
}

# The results step, once the run has ended: no bar.
on_results() { [ "$(bar_now)" = "-1" ] && on_step 4; }

# Step 4 opens at the last result lines: grey text on the list's #F8F8F8, none of it in the failure red. Waits
# until the step has slid into place.
RESULT_INK=""
result_ink() {
    snap_state
    RESULT_INK="$(python3 - "$E2E_DIR/shot.ppm" "$(state_of header)" "$HEIGHT" <<'EOF'
import sys
path, line, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(path, "rb") as f:
    parts = f.read().split(maxsplit=4)
width, pixels = int(parts[1]), parts[4]
grey = red = 0
for y in range(line + 30, height - 130):
    for x in range(24, 500):
        i = (y * width + x) * 3
        r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
        if r < 150 and abs(r - g) < 12 and abs(g - b) < 12:
            grey += 1
        elif r > 160 and g < 100 and b < 100:
            red += 1
print(grey, red)
EOF
)"
    [ "$(cut -d' ' -f1 <<<"$RESULT_INK")" -gt 500 ]
}

results_shown() {
    e2e_wait "the result lines" 20 result_ink
    [ "$(cut -d' ' -f2 <<<"$RESULT_INK")" -lt 20 ] || e2e_fail "the results step shows failure lines"
}

e2e_setup

# 1,000 EAN-13 numbers with their check digits, under a header row.
python3 - "$ROWS" >"$E2E_DIR/codes.csv" <<'EOF'
import sys
print("data,name")
for i in range(int(sys.argv[1])):
    digits = "400638%06d" % i
    total = sum(int(c) * (3 if k % 2 else 1) for k, c in enumerate(digits))
    print("%s%d,item %d" % (digits, (10 - total % 10) % 10, i))
EOF
OUT="$E2E_DIR/out #1 100%"
mkdir -p "$OUT"

e2e_start
e2e_resize "$WIDTH" "$HEIGHT"

# The EAN-13 editor: the gallery shows five columns at this width.
e2e_wait "the EAN-13 preview" "$E2E_DEADLINE" eval 'e2e_snap && e2e_tile_has_preview "$(e2e_index_of EAN-13)"'
read -r x y <<<"$(e2e_tile "$(e2e_index_of EAN-13)")"
e2e_click $((x + 100)) $((y + 75))
e2e_wait "the EAN-13 tile selected" 20 eval 'e2e_snap && e2e_tile_selected "$(e2e_index_of EAN-13)"'
e2e_key Return
e2e_wait "the title 'EAN-13 — Tessara'" 20 e2e_title_is "EAN-13 — Tessara"

# File > "Batch Export..." (Ctrl+B) opens the wizard on its first step; the rows come from the clipboard.
e2e_key ctrl+b
e2e_wait "the wizard's first step" 20 on_step 1
e2e_clipboard "$E2E_DIR/codes.csv"
e2e_wait "the clipboard holding the rows" 10 eval '[ "$(xclip -selection clipboard -o | wc -l)" -eq $((ROWS + 1)) ]'
e2e_key ctrl+v
click_next
e2e_clipboard_end

# Step 2, separate files (the default): PNG is two down from PDF; the folder field follows the format list.
e2e_wait "the parameters step" 20 on_step 2
BAR_Y=$((($(state_of header) + 1 + HEIGHT - 64) / 2 - 14))
e2e_key Down Down Tab
e2e_type "$OUT"
# Held at its second progress report: the first, about a quarter of the rows, is on the bar.
e2e_hold "-qualified BatchProcessor::Run::reportProgress(double, bool, QStringList const&, QString const&)" 1
click_next
judge_held_run "at its second progress report"
e2e_wait "the results step" $((E2E_DEADLINE * 3)) on_results
e2e_wait "$ROWS PNG files" "$E2E_DEADLINE" eval '[ "$(ls "$OUT" | grep -c "\.png$")" -eq "$ROWS" ]'
results_shown

# The files: valid PNG, each named after its row, and a sample decodes to its name.
pngs=("$OUT"/*.png)
pngcheck -q "${pngs[@]}" >/dev/null || e2e_fail "pngcheck refuses some of the PNG files"
for i in 0 1 499 998 999; do
    name="$(sed -n "$((i + 2))p" "$E2E_DIR/codes.csv" | cut -d, -f1)"
    decoded="$(zbarimg -q --raw "$OUT/$name.png" 2>/dev/null)"
    [ "$decoded" = "$name" ] || e2e_fail "$name.png decodes to '$decoded'"
done

# Done without opening the folder; the editor is back.
e2e_click 30 $((HEIGHT - 95))
e2e_click $((WIDTH - 56)) $((HEIGHT - 32))
e2e_wait "the wizard to close" 20 eval 'snap_state && [ "$(state_of header)" = "-1" ]'

# Again: the rows are remembered; one PDF of sheets this time ("Export to separate files" off).
e2e_key ctrl+b
e2e_wait "the wizard with the remembered rows" 20 eval 'on_step 1 && next_enabled'
line="$(state_of header)"
e2e_click $((WIDTH - 208)) $((line + 68))
click_next
e2e_wait "the parameters step" 20 on_step 2
PDF="$OUT/sheets #2.pdf"
e2e_type "$PDF"
# Held while the sheets become the PDF: the bar rests at 91 %.
e2e_hold "-qualified Rendering::exportPdfPages"
click_next
judge_held_run "while the PDF is made"
e2e_wait "the results step" $((E2E_DEADLINE * 3)) on_results
e2e_wait "the PDF" "$E2E_DEADLINE" test -s "$PDF"
results_shown
qpdf --check "$PDF" >/dev/null || e2e_fail "qpdf refuses the PDF"
pages="$(qpdf --show-npages "$PDF")"
[ "$pages" -eq $(((ROWS + 5) / 6)) ] || e2e_fail "the PDF has $pages pages, not $(((ROWS + 5) / 6))"

# The first and the last sheet hold the first six and the last four rows.
sheet_codes() {
    gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pnggray -r300 -dFirstPage="$1" -dLastPage="$1" \
        -sOutputFile="$E2E_DIR/sheet.png" "$PDF" 2>/dev/null
    zbarimg -q --raw "$E2E_DIR/sheet.png" 2>/dev/null | sort
}
expected="$(sed -n '2,7p' "$E2E_DIR/codes.csv" | cut -d, -f1 | sort)"
[ "$(sheet_codes 1)" = "$expected" ] || e2e_fail "sheet 1 decodes to: $(sheet_codes 1 | tr '\n' ' ')"
expected="$(tail -n 4 "$E2E_DIR/codes.csv" | cut -d, -f1 | sort)"
[ "$(sheet_codes "$pages")" = "$expected" ] || e2e_fail "the last sheet decodes to: $(sheet_codes "$pages" | tr '\n' ' ')"

e2e_click $((WIDTH - 56)) $((HEIGHT - 32))
e2e_wait "the wizard to close" 20 eval 'snap_state && [ "$(state_of header)" = "-1" ]'
grep -q "^Batch.ShowGeneratedBacodes=false" "$(e2e_settings_file)" ||
    e2e_fail "the unticked 'Show generated barcodes' was not kept"
e2e_quit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "quitting ended the program with $E2E_EXIT"
grep -q '"output-file": ".*sheets #2.pdf"' "$(e2e_library)/EAN-13.json" ||
    e2e_fail "the barcode does not remember the batch settings"
e2e_log "batch: passed"
