# Shared by the end-to-end scripts: a private folder for the program and its settings,
# a window manager, and waiting for and typing into windows. Source it after the
# script has re-run itself inside Xvfb; $exe is the program.

work="$(mktemp -d)"
pid=""
wm=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$exe" "$work/"
export XDG_RUNTIME_DIR="$work/xdg" XDG_DATA_HOME="$work/data" HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME"

# Placement, focus and key routing are as users have them only under a window manager.
# A script that brings its own sets own_wm=1 before sourcing this.
if [ -z "${own_wm:-}" ] && command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
fi

fail() { echo "FAIL: $*"; exit 1; }

# Waits for a visible window whose name matches; prints its id.
window() {
  local w=""
  for _ in $(seq 1 150); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

focus() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; }

# Focuses a window and presses keys in it.
keys() {
  local w="$1"; shift
  focus "$w"
  xdotool key --delay 60 "$@"
}

# Starts the program from its private folder; its process id is in $pid.
start() {
  (cd "$work" && exec ./pelvano-text -platform xcb) &
  pid=$!
}
