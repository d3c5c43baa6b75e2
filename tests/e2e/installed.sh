#!/usr/bin/env bash
# The installed program: installed into a private prefix whose tree it cannot write, it
# keeps its settings in the user's configuration folder from one run to the next. Files
# named on its command line open each in a window; a second start hands its file to the
# running frame and ends.
set -eu
if [ -z "${PT_IN_XVFB:-}" ]; then
  export PT_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
exe="$1"
build="$(cd "$(dirname "$exe")" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/common.bash"

prefix="$work/prefix"
# The installed tree is made read-only below; it must go with the rest.
trap 'chmod -R u+w "$prefix" 2>/dev/null || true; cleanup' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
installed="$prefix/bin/pelvano-text"
[ -x "$installed" ] || fail "nothing installed at $installed"
chmod -R a-w "$prefix"
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$work/docs" "$work/other"
ini="$XDG_CONFIG_HOME/Pelvano Text/Vorna.ini"
printf '{\\rtf1\\ansi x\\par}' > "$work/docs/x.rtf"
printf 'y\n' > "$work/docs/y.txt"
printf '{\\rtf1\\ansi z\\par}' > "$work/docs/z.rtf"

# Root writes into any folder: the program then runs as an ordinary user, for whom the
# installed tree is read-only, as it is for users of an installed program.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$work"
  chown -R 65534:65534 "$XDG_RUNTIME_DIR" "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
  if [ -n "${XAUTHORITY:-}" ]; then
    cp "$XAUTHORITY" "$work/Xauthority"
    chmod 644 "$work/Xauthority"
    export XAUTHORITY="$work/Xauthority"
  fi
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
launch() { "${as_user[@]}" "$installed" -platform xcb "$@"; }

# Waits for the frame's title to match; the active document shows in it while document
# windows open maximised.
title() {
  for _ in $(seq 1 150); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

close_frame() {
  python3 "$here/wmclose.py" "$1"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end after its frame was closed"
  wait "$pid" || true
  pid=""
}

# 1. A first run writes its settings into the user's folder, not beside the program. Its
#    file, and the file of a start made while its splash is up, open after the splash
#    (document windows open maximised, so the frame's title names the one in front).
mkdir -p "$(dirname "$ini")"
printf '[Editor]\nWindowState=2\n' > "$ini"
[ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$XDG_CONFIG_HOME"
(cd "$work/docs" && exec "${as_user[@]}" "$installed" -platform xcb x.rtf) &
pid=$!
window 'okno\.\.\.$' >/dev/null || fail "the splash never appeared"
rc=0
(cd "$work/docs" && timeout 30 "${as_user[@]}" "$installed" -platform xcb y.txt) || rc=$?
[ "$rc" -eq 0 ] || fail "the start during the splash ended with $rc"
title '^Pelvano Text - \[.*/docs/y\.txt\]$' || fail "y.txt did not open after the splash"
frame=$(window '^Pelvano Text') || fail "the frame never appeared"
close_frame "$frame"
[ -f "$ini" ] || fail "no settings file in the user's configuration folder"
[ -e "$prefix/bin/Vorna.ini" ] && fail "a settings file beside the installed program"
grep -q '^ToolsFile=True$' "$ini" || fail "the frame's settings were not written"

# 2. The next run reads them there: no splash, no file panel.
printf '[Main]\nIntro=1\n' >> "$ini"
sed -i 's/^ToolsFile=True$/ToolsFile=False/' "$ini"
(cd "$work/docs" && exec "${as_user[@]}" "$installed" -platform xcb x.rtf y.txt) &
pid=$!
title '^Pelvano Text - \[.*/docs/y\.txt\]$' || fail "y.txt is not open in front"
frame=$(window '^Pelvano Text') || fail "no frame"

# 3. A second start, from another folder, hands z.rtf to the running frame and ends.
rc=0
(cd "$work/other" && timeout 30 "${as_user[@]}" "$installed" -platform xcb ../docs/z.rtf) || rc=$?
[ "$rc" -eq 0 ] || fail "the second start ended with $rc"
title '^Pelvano Text - \[.*/docs/z\.rtf\]$' || fail "z.rtf did not open in the running frame"
[ "$(xdotool search --onlyvisible --name '^Pelvano Text' | wc -l)" -eq 1 ] ||
  fail "more than one frame"

# Closing z, then the next window in front, shows x and y, in the area's order.
seen=""
for _ in 1 2; do
  before=$(xdotool getwindowname "$frame")
  keys "$frame" ctrl+w
  for _ in $(seq 1 50); do
    [ "$(xdotool getwindowname "$frame")" != "$before" ] && break
    sleep 0.1
  done
  seen="$seen $(xdotool getwindowname "$frame" | sed 's|^Pelvano Text - \[.*/docs/||; s|\]$||')"
done
case "$seen" in
" x.rtf y.txt" | " y.txt x.rtf") ;;
*) fail "the windows under z were:$seen" ;;
esac
close_frame "$frame"
grep -q '^ToolsFile=False$' "$ini" || fail "the settings read at start were not kept"
[ -e "$prefix/bin/Vorna.ini" ] && fail "a settings file beside the installed program"
echo PASS
