#!/usr/bin/env bash
# The update check against a loopback update service of the test's own: a found update opens the update popup by
# itself a moment after the start; "Yes" hands the offered page to the browser, "Later" postpones the reminder, and
# within the postponing the next start checks without showing the popup.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

SERVER_PID=""
stop_server() {
    if [ -n "$SERVER_PID" ] && kill -0 "$SERVER_PID" 2>/dev/null; then
        kill "$SERVER_PID" 2>/dev/null || true
        wait "$SERVER_PID" 2>/dev/null || true
    fi
    e2e_cleanup
}

e2e_setup
trap stop_server EXIT

# A throwaway authority and a server certificate for 127.0.0.1.
certs="$E2E_DIR/certs"
mkdir -p "$certs"
key=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
openssl req -x509 "${key[@]}" -keyout "$certs/ca.key" -out "$certs/ca.pem" -days 2 -subj "/CN=Tessara e2e authority" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign >/dev/null 2>&1 ||
    e2e_fail "openssl could not make the authority"
openssl req "${key[@]}" -keyout "$certs/server.key" -out "$certs/server.csr" -subj "/CN=127.0.0.1" >/dev/null 2>&1 ||
    e2e_fail "openssl could not make the server key"
printf 'basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=IP:127.0.0.1\n' >"$certs/server.ext"
openssl x509 -req -in "$certs/server.csr" -CA "$certs/ca.pem" -CAkey "$certs/ca.key" -CAcreateserial \
    -out "$certs/server.pem" -days 2 -extfile "$certs/server.ext" >/dev/null 2>&1 ||
    e2e_fail "openssl could not sign the server certificate"

# The service; it runs until its standard input closes or the test ends it.
mkfifo "$E2E_DIR/server-in"
python3 "$(dirname "${BASH_SOURCE[0]}")/../updates/update_server.py" --script "$E2E_DIR/script.json" \
    --log "$E2E_DIR/requests.log" --cert "$certs/server.pem" --key "$certs/server.key" \
    --other-cert "$certs/server.pem" --other-key "$certs/server.key" \
    <"$E2E_DIR/server-in" >"$E2E_DIR/ports" 2>"$E2E_DIR/server.log" &
SERVER_PID=$!
exec 4>"$E2E_DIR/server-in"
e2e_wait "the update service" 30 test -s "$E2E_DIR/ports"
port="$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["tls"])' "$E2E_DIR/ports")"
page="https://127.0.0.1:$port/release/2.7.0"
cat >"$E2E_DIR/script.json" <<JSON
{"/updates": {"status": 200,
              "body": "{\"version\": \"2.7.0\", \"build-date\": \"2024-05-01\", \"url\": \"$page\", \"beta\": 0}"}}
JSON

mkdir -p "$(dirname "$(e2e_settings_file)")"
cat >"$(e2e_settings_file)" <<CONF
[UpdateChecker]
Host=127.0.0.1:$port
ExtraCaFile=$certs/ca.pem
CONF

# The browser the desktop would start: records the page it is asked to open.
mkdir -p "$E2E_DIR/bin"
cat >"$E2E_DIR/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$1" >>"$E2E_DIR/opened"
SH
chmod +x "$E2E_DIR/bin/xdg-open"
export PATH="$E2E_DIR/bin:$PATH" BROWSER="$E2E_DIR/bin/xdg-open"

requests() { grep -c "^tls GET /updates?product=Tessara&current=2.6.4&" "$E2E_DIR/requests.log" 2>/dev/null || true; }
requests_are() { [ "$(requests)" = "$1" ]; }
opened_is() { [ "$(cat "$E2E_DIR/opened" 2>/dev/null)" = "$1" ]; }

# The popup is a white 400 x 250 panel in the middle of the dimmed window.
popup_shown() {
    local w h
    e2e_snap
    read -r w h <<<"$(e2e_window_size)"
    [ "$(e2e_pixel $((w / 2 - 190)) $((h / 2 + 5)))" = "FFFFFF" ] &&
        [ "$(e2e_pixel $((w / 2 - 220)) $((h / 2 + 5)))" != "FFFFFF" ]
}

# 1. The automatic check finds 2.7.0 and opens the popup; "Yes" (the focused button) opens the page.
e2e_start
e2e_resize 1200 800
e2e_wait "the automatic update query" 30 requests_are 1
e2e_wait "the update popup" 30 popup_shown
e2e_focus
e2e_key Return
e2e_wait "the offered page handed to the browser" 30 opened_is "$page"
e2e_wait "the popup to close" 30 eval '! popup_shown'
grep -q "LastUpdateChecked" "$(e2e_settings_file)" && e2e_fail "Yes postponed the reminder"
e2e_quit

# 2. The next start announces it again; "Later" stores today's date.
e2e_start
e2e_resize 1200 800
e2e_wait "the second automatic query" 30 requests_are 2
e2e_wait "the update popup again" 30 popup_shown
e2e_focus
e2e_key Tab Return
e2e_wait "the popup to close after Later" 30 eval '! popup_shown'
e2e_quit
today="$(date +%Y-%m-%d)"
grep -q "^LastUpdateChecked=@Variant(" "$(e2e_settings_file)" || grep -q "^LastUpdateChecked=$today" "$(e2e_settings_file)" ||
    e2e_fail "Later did not store the date: $(grep LastUpdateChecked "$(e2e_settings_file)" || echo none)"

# 3. Within the postponing, the check runs but no popup opens. gdb runs the program and notes when the answer reaches
# it: keys typed after that come after the answer, and the popup, had the answer opened it, would have the keyboard.
# The gallery filters by them instead.
cat >"$E2E_DIR/trace.gdb" <<'GDB'
set startup-with-shell off
set debuginfod enabled off
handle all nostop noprint pass
break NetworkRequest::reply
commands
silent
echo e2e:answered\n
continue
end
run
echo exit code:
output $_exitcode
echo \n
GDB
gdb -nx -batch -x "$E2E_DIR/trace.gdb" --args "$TESSARA" >"$E2E_DIR/gdb-run" 2>&1 &
TESSARA_PID=$!
e2e_wait_window
e2e_resize 1200 800
e2e_wait "the third automatic query" 30 requests_are 3
e2e_wait "the answer to reach the program" 30 grep -q "^e2e:answered" "$E2E_DIR/gdb-run"
e2e_type "ean"
e2e_wait "two tiles for 'ean': the gallery has the keyboard" 20 e2e_snap_count_is 2
popup_shown && e2e_fail "the popup opened although the reminder was postponed today"
e2e_key Escape
e2e_quit
grep -q "^exit code:0$" "$E2E_DIR/gdb-run" || e2e_fail "Quit ended the program with $(grep "^exit code:" "$E2E_DIR/gdb-run")"
opened_is "$page" || e2e_fail "the browser was asked to open: $(cat "$E2E_DIR/opened")"
e2e_log "updates: passed"
