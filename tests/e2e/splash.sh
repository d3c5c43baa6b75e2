#!/usr/bin/env bash
# On a first start the splash shows for two seconds while the program loads. It is
# painted as soon as it is on the screen, in its colours with its texts, not left a
# black box until the frame appears; also when the window manager is slow to map it,
# as on a first start of the desktop. Each start is checked three times.
set -eu
if [ -z "${PT_IN_XVFB:-}" ]; then
  export PT_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
exe="$1"
here="$(cd "$(dirname "$0")" && pwd)"
own_wm=1
. "$here/common.bash"
python3 "$here/slowwm.py" 0.4 > "$work/wm.log" 2>&1 &
wm=$!
for _ in $(seq 1 50); do
  grep -q ready "$work/wm.log" && break
  sleep 0.1
done
grep -q ready "$work/wm.log" || fail "the window manager did not start"

for run in 1 2 3; do
  # No settings file: a first start, which shows the splash.
  rm -f "$work"/*.ini
  start
  splash=""
  for _ in $(seq 1 100); do
    splash=$(xdotool search --onlyvisible --name 'Zaváděcí okno' 2>/dev/null | head -n1 || true)
    [ -n "$splash" ] && break
    sleep 0.05
  done
  [ -n "$splash" ] || fail "run $run: the splash never appeared"
  # Well inside its two seconds, while the program does not handle window events.
  sleep 0.7
  xdotool search --onlyvisible --name 'Zaváděcí okno' 2>/dev/null | grep -qx "$splash" ||
    fail "run $run: the splash was gone before it could be looked at"
  eval "$(xdotool getwindowgeometry --shell "$splash")"
  import -window root "$work/shot.png"
  # The inside of the splash, without its frame: the highlight colour, never black.
  mean=$(convert "$work/shot.png" -crop "$((WIDTH - 8))x$((HEIGHT - 8))+$((X + 4))+$((Y + 4))" \
    +repage -format '%[fx:mean]' info:)
  echo "run $run: splash at ${X},${Y} ${WIDTH}x${HEIGHT}, mean brightness $mean"
  awk -v m="$mean" 'BEGIN { exit !(m > 0.1) }' || fail "run $run: the splash is black"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
done
echo "PASS"
