#!/usr/bin/env bash
# The files opened last and the help, as a user reaches them: open a file, quit, start
# again; the file is listed under "Soubor > Naposledy otevřené" and opens from there (a
# word typed and saved lands in it). F1 then opens the help window with the help beside
# the program. With PT_SHOTS=<folder> the menu and the help window are kept as pictures.
set -eu
if [ -z "${PT_IN_XVFB:-}" ]; then
  export PT_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
exe="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/common.bash"
help="$(dirname "$exe")/Vorna.html"
[ -f "$help" ] || fail "no help file beside the program: $help"
cp "$help" "$work/"
printf '[Main]\nIntro=1\n' > "$work/Vorna.ini"
doc="$work/dopis.rtf"
printf '{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\f0 Mil\\'"'"'fd Jane,\\par}' > "$doc"

shot() { [ -n "${PT_SHOTS:-}" ] && mkdir -p "$PT_SHOTS" && import -window root "$PT_SHOTS/$1"; true; }

# Waits up to ten seconds for a command to succeed.
until_ok() {
  for _ in $(seq 1 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

ended() {
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; pid=""; return 0; }
    sleep 0.1
  done
  return 1
}

# 1. Open the file and quit by closing the frame.
start
frame=$(window '^Pelvano Text') || fail "the frame never appeared"
keys "$frame" ctrl+o
window 'Otev|Open' >/dev/null || fail "the open dialog never appeared"
sleep 0.5
xdotool type --delay 20 "$doc"
xdotool key Return
# The list is written as the file opens.
until_ok grep -qx "File1=$doc" "$work/Vorna.ini" ||
  { cat "$work/Vorna.ini"; fail "the file is not the first recent file"; }
python3 "$here/wmclose.py" "$frame"
ended || fail "the program did not end"

# 2. Start again: the file is in the menu and opens from it.
start
frame=$(window '^Pelvano Text') || fail "the frame never appeared the second time"
sleep 0.5
keys "$frame" alt+s
sleep 0.8
xdotool key p
sleep 1
shot recent-menu.png
xdotool key 1
sleep 1.5
keys "$frame" ctrl+End
xdotool type --delay 40 " pridano"
keys "$frame" ctrl+s
until_ok grep -q 'pridano' "$doc" || fail "the document opened from the list was not the file"

# 3. F1 opens the help window.
keys "$frame" F1
helpwin=$(window '^Nápověda - Pelvano Text$') || fail "F1 opened no help window"
sleep 1
shot help-window.png
# The search box has the focus: look for a word.
xdotool type --delay 40 "vorna.ini"
xdotool key Return
sleep 0.5
shot help-search.png
python3 "$here/wmclose.py" "$helpwin"
sleep 0.5
python3 "$here/wmclose.py" "$frame"
ended || fail "the program did not end at last"
echo "PASS"
