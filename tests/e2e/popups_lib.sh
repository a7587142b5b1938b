# Helpers of the popup scripts (settings, About, import), on top of lib.sh: the native menus, the texts a screenshot
# shows (read by tesseract) and the settings file.

# e2e_ocr X Y W H: the text shown in a rectangle of the last screenshot (e2e_snap), read at twice its size.
e2e_ocr() {
    convert "$E2E_DIR/shot.ppm" -crop "${3}x${4}+${1}+${2}" +repage -resize 200% "$E2E_DIR/ocr.png"
    tesseract "$E2E_DIR/ocr.png" - 2>/dev/null
}

# e2e_shows X Y W H TEXT: the rectangle of a fresh screenshot shows TEXT (on one line).
e2e_shows() {
    e2e_snap
    e2e_ocr "$1" "$2" "$3" "$4" | grep -q -F -- "$5"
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
