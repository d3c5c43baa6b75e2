#!/usr/bin/env bash
# Unsaved work survives a killed program: type into a new document and into an opened
# file, wait for the autosave, kill the program (SIGKILL) and start it again. The
# recovery dialog offers both; "Obnovit" brings them back, the opened file's with its
# path and formatting (Ctrl+S writes the file). A normal exit leaves no copies, and the
# next start offers nothing.
set -eu
if [ -z "${PT_IN_XVFB:-}" ]; then
  export PT_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
exe="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/common.bash"
printf '[Main]\nIntro=1\n[Editor]\nAutoSave=1\n' > "$work/Vorna.ini"
recovery="$XDG_DATA_HOME/Pelvano Text/recovery"
printf '{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 p\\u367?vodn\\u237? text\\par}' > "$work/opened.rtf"

copies() { find "$recovery" -name '*.rtf' 2>/dev/null | wc -l; }

# 1. Edit a new document and an opened file, then kill the program.
start
frame=$(window '^Pelvano Text') || fail "the frame never appeared"
keys "$frame" ctrl+n
sleep 0.5
xdotool type --delay 40 "novy dokument"
keys "$frame" ctrl+o
dialog=$(window 'Otev|Open') || fail "the open dialog never appeared"
sleep 0.5
xdotool type --delay 20 "$work/opened.rtf"
xdotool key Return
sleep 1
keys "$frame" ctrl+End ctrl+b
xdotool type --delay 40 " tucne"
# Idle time, then the interval of one second.
for _ in $(seq 1 100); do
  [ "$(copies)" -ge 2 ] && break
  sleep 0.1
done
[ "$(copies)" -eq 2 ] || fail "expected 2 copies for recovery, found $(copies)"
sleep 1.5 # the last keystrokes are in the copy too
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=""

# 2. Start again: the dialog offers both; recover them.
start
rec=$(window '^Obnovení dokumentů$') || fail "the recovery dialog did not appear"
keys "$rec" alt+o
sleep 1
frame=$(window '^Pelvano Text') || fail "no frame after recovery"
# The opened file's window is the last one recovered, so the active one: Ctrl+S writes
# the file where it came from.
keys "$frame" ctrl+s
sleep 1
grep -q 'tucne' "$work/opened.rtf" || fail "the recovered text was not saved to the opened file"
grep -q '\\b' "$work/opened.rtf" || fail "the recovered text lost its bold"
grep -q "p\\\\'f9vodn" "$work/opened.rtf" || fail "the file's own text is missing"

# 3. A normal exit: the new document is asked about (Ne), then no copies are left.
python3 "$here/wmclose.py" "$frame"
sleep 1
if kill -0 "$pid" 2>/dev/null; then
  for q in $(xdotool search --onlyvisible --name '^Pelvano Text$' 2>/dev/null); do
    [ "$q" != "$frame" ] && keys "$q" alt+n
  done
fi
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end"
wait "$pid" 2>/dev/null || true
pid=""
[ "$(copies)" -eq 0 ] || fail "copies left after a normal exit"

# 4. The next start offers nothing.
start
frame=$(window '^Pelvano Text') || fail "the frame never appeared"
sleep 1
xdotool search --onlyvisible --name '^Obnovení dokumentů$' >/dev/null 2>&1 &&
  fail "the recovery dialog showed again"
python3 "$here/wmclose.py" "$frame"
wait "$pid" 2>/dev/null || true
pid=""
echo "PASS"
