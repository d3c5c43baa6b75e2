#!/usr/bin/env bash
# A program killed while it saves never damages the file: open a large document, change
# it, save, and kill the program (SIGKILL) at a random moment of the save, many times.
# After each kill the file is whole, either as it was or as saved, and it loads.
set -eu
if [ -z "${PT_IN_XVFB:-}" ]; then
  export PT_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
exe="$1"
kills="${PT_SAVEKILL_RUNS:-100}"
ptconvert="$(dirname "$exe")/tools/ptconvert"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/common.bash"
printf '[Main]\nIntro=1\n[Editor]\nAutoSave=0\n' > "$work/Vorna.ini"
doc="$work/big.rtf"
# About 1 MB of formatted paragraphs, with a last line that shows the file is whole.
python3 - "$doc" <<'EOF'
import sys
with open(sys.argv[1], "w") as f:
    f.write("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\f0 ")
    for i in range(10000):
        f.write("Odstavec %d \\b tu\\'e8n\\'fd\\b0  a \\i kurz\\'edva\\i0  s textem.\\par\n" % i)
    f.write("KONEC\\par}")
EOF
whole() {
  "$ptconvert" "$doc" "$work/check.txt" >/dev/null 2>&1 || return 1
  grep -q '^KONEC' "$work/check.txt" && grep -q '^Odstavec 9999 ' "$work/check.txt"
}
whole || fail "the generated document does not load"

saves=0
for i in $(seq 1 "$kills"); do
  start
  frame=$(window '^Pelvano Text') || fail "run $i: the frame never appeared"
  focus "$frame"
  xdotool key ctrl+o
  window 'Otev|Open' >/dev/null || fail "run $i: no open dialog"
  sleep 0.3
  xdotool type --delay 10 "$doc"
  xdotool key Return
  # The keys below wait in the queue while the file loads.
  sleep 0.3
  focus "$frame"
  xdotool key ctrl+Home
  xdotool type --delay 5 "$i "
  before=$(md5sum < "$doc")
  xdotool key ctrl+s
  # A random moment around the save (which takes some 50 ms here).
  sleep "$(awk -v ms=$((RANDOM % 250)) 'BEGIN { printf "%.3f", ms / 1000 }')"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  whole || fail "run $i: the file is damaged after the kill"
  [ "$(md5sum < "$doc")" != "$before" ] && saves=$((saves + 1))
done
# Stray temporary files would fill the user's folder over time.
left=$(find "$work" -maxdepth 1 -name 'big.rtf?*' | wc -l)
[ "$left" -eq 0 ] || fail "$left temporary files left beside the document"
echo "PASS: $kills kills, the file whole after each; $saves saves completed before the kill"
