#!/usr/bin/env bash
# Starts the real program under Xvfb from a private copy of its folder, waits for the
# frame, closes it as a window manager would, and checks the settings file it wrote.
set -eu
# Without a display, run this script again inside a fresh Xvfb server.
if [ -z "${PT_IN_XVFB:-}" ]; then
  export PT_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
exe="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$exe" "$work/"
# Skip the splash so the frame shows at once; keep one foreign line to see it survive.
printf '[Main]\nIntro=1\n; kept\n' > "$work/Vorna.ini"

run() {
  cd "$work"
  ./pelvano-text -platform xcb &
  pid=$!
  win=""
  for _ in $(seq 1 100); do
    win=$(xdotool search --onlyvisible --name '^Pelvano Text$' 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  if [ -z "$win" ]; then
    echo "FAIL: the frame window 'Pelvano Text' never appeared"
    kill "$pid" 2>/dev/null
    exit 1
  fi
  python3 "$here/wmclose.py" "$win"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: the program did not end after its frame was closed"
    kill "$pid"
    exit 1
  fi
  wait "$pid"
}
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
(run)

ini="$work/Vorna.ini"
cat "$ini"
expected='WindowState=0
ToolsMain=True
ToolsFormat=True
ToolsFile=True
StatusBar=True
ToolsFile_Width=2595
FileDirPath=/
FilePattern=*.*'
actual=$(sed -n '/^\[Application\]/,/^\[/p' "$ini" | grep '=')
if [ "$actual" != "$expected" ]; then
  echo "FAIL: the Application keys are not as expected"
  exit 1
fi
grep -q '^; kept$' "$ini" || { echo "FAIL: a foreign line was lost"; exit 1; }
grep -q '^Intro=1$' "$ini" || { echo "FAIL: Intro changed"; exit 1; }
echo "PASS"
