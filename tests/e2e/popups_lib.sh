# Helpers of the popup scripts (settings, About, import), on top of lib.sh: the native menus, the texts a screenshot
# shows (read by tesseract) and the settings file.

# e2e_ocr X Y W H [negate|line]: the text shown in a rectangle of the last screenshot (e2e_snap), read at twice its
# size; "negate" reads light text on a dark ground (the popups' titles), "line" one line of text (a field). Tesseract
# reads on one thread: on a busy machine its threads spin waiting for each other, and a reading takes a minute.
e2e_ocr() {
    local convert_args=() tesseract_args=()
    case "${5:-}" in
    negate) convert_args=(-negate) ;;
    line) tesseract_args=(--psm 7) ;;
    esac
    convert "$E2E_DIR/shot.ppm" -crop "${3}x${4}+${1}+${2}" +repage -colorspace Gray "${convert_args[@]}" \
        -resize 200% "$E2E_DIR/ocr.png"
    OMP_THREAD_LIMIT=1 tesseract "$E2E_DIR/ocr.png" - "${tesseract_args[@]}" 2>/dev/null
}

# e2e_shows X Y W H TEXT [negate|line]: the rectangle of a fresh screenshot shows TEXT (on one line).
e2e_shows() {
    e2e_snap
    e2e_ocr "$1" "$2" "$3" "$4" "${6:-}" | grep -q -F -- "$5"
}

# The menu bar's entries are drawn in black while the menus can be used, in grey while they cannot.
e2e_menus_enabled() {
    e2e_snap
    awk -v d="$(e2e_dark_fraction 0 0 200 20)" 'BEGIN {exit !(d > 0.01)}'
}
e2e_menus_disabled() {
    e2e_snap
    [ "$(e2e_dark_fraction 0 0 200 20)" = "0.0000" ]
}

# A drop-down menu of the program is open: a second visible window of the process.
e2e_menu_open() { [ "$(xdotool search --onlyvisible --pid "$TESSARA_PID" 2>/dev/null | wc -l)" -ge 2 ]; }

# e2e_menu_entry X UPS: opens the menu whose title lies at X on the menu bar and chooses the entry UPS places from
# the bottom (the last entry is 1).
e2e_menu_entry() {
    e2e_click "$1" 10
    e2e_wait "the menu at $1 to open" 20 e2e_menu_open
    local i
    for ((i = 0; i < $2; i++)); do e2e_key Up; done
    e2e_key Return
    e2e_wait "the menu at $1 to close" 20 eval '! e2e_menu_open'
}

# Every key of the settings file as NAME=VALUE, sorted; keys of the [General] group without their group.
e2e_settings() {
    python3 - "$(e2e_settings_file)" <<'PY'
import configparser, sys
parser = configparser.RawConfigParser(strict=False, interpolation=None)
parser.optionxform = str
parser.read(sys.argv[1])
lines = []
for section in parser.sections():
    for key, value in parser.items(section):
        lines.append((key if section == "General" else section + "/" + key) + "=" + value)
print("\n".join(sorted(lines)))
PY
}

# e2e_setting NAME: the stored value of one setting, or nothing.
e2e_setting() { e2e_settings | sed -n "s|^$1=||p"; }

# e2e_menu_x INDEX: the middle of the INDEX-th title (from 0) on the menu bar of the last screenshot, found as the
# runs of columns with dark pixels, a gap of more than 8 columns between two titles.
e2e_menu_x() {
    python3 - "$E2E_DIR/shot.ppm" "$1" "$(dirname "${BASH_SOURCE[0]}")" <<'PY'
import sys
sys.path.insert(0, sys.argv[3])
from pixels import read_ppm
width, height, data = read_ppm(sys.argv[1])
def dark(x, y):
    i = (y * width + x) * 3
    return 0.299 * data[i] + 0.587 * data[i + 1] + 0.114 * data[i + 2] < 128
columns = [x for x in range(min(width, 400)) if any(dark(x, y) for y in range(2, 19))]
titles = []
for x in columns:
    if titles and x - titles[-1][1] <= 8:
        titles[-1][1] = x
    else:
        titles.append([x, x])
index = int(sys.argv[2])
if index >= len(titles):
    raise SystemExit(1)
print((titles[index][0] + titles[index][1]) // 2)
PY
}

# e2e_text_rows X Y W H: the runs of rows with dark pixels in a rectangle of the last screenshot, one "TOP BOTTOM"
# line per run of text, in window coordinates.
e2e_text_rows() {
    python3 - "$E2E_DIR/shot.ppm" "$@" "$(dirname "${BASH_SOURCE[0]}")" <<'PY'
import sys
sys.path.insert(0, sys.argv[6])
from pixels import read_ppm
width, height, data = read_ppm(sys.argv[1])
x0, y0, w, h = (int(a) for a in sys.argv[2:6])
def dark(x, y):
    i = (y * width + x) * 3
    return 0.299 * data[i] + 0.587 * data[i + 1] + 0.114 * data[i + 2] < 128
runs = []
for y in range(y0, y0 + h):
    if any(dark(x, y) for x in range(x0, x0 + w)):
        if runs and runs[-1][1] == y - 1:
            runs[-1][1] = y
        else:
            runs.append([y, y])
for top, bottom in runs:
    print(top, bottom)
PY
}
