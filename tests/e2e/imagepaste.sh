#!/usr/bin/env bash
# Inserting a picture goes through the clipboard and puts the text that was there back.
# Afterwards the edit commands follow what the clipboard really holds: Ctrl+V pastes
# that text. The insert is tried three times, as the clipboard's timing varies.
set -eu
if [ -z "${PT_IN_XVFB:-}" ]; then
  export PT_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
exe="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/common.bash"
printf '[Main]\nIntro=1\n' > "$work/Vorna.ini"
# The insert-image dialog lists the program's folder: one small picture there.
convert -size 24x16 xc:red "$work/obrazek.png"

start
frame=$(window '^Pelvano Text') || fail "the frame never appeared"
keys "$frame" ctrl+n
sleep 0.5
xdotool type --delay 40 "schranka"
keys "$frame" ctrl+a ctrl+c End
for run in 1 2 3; do
  # Format > Vložit obrázek... is the menu's last item but one.
  keys "$frame" alt+o Up Up Return
  dialog=$(window 'Vložení obrázku') || fail "run $run: the insert-image dialog never appeared"
  sleep 0.5
  # The first picture of the file list, then "Vložit".
  xdotool mousemove --window "$dialog" 40 226 click 1
  sleep 0.5
  keys "$dialog" alt+v
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name 'Vložení obrázku' >/dev/null 2>&1 || break
    sleep 0.1
  done
  sleep 0.3
  keys "$frame" ctrl+v
  sleep 0.3
done
keys "$frame" ctrl+s
save=$(window 'Ulo|Save') || fail "the save dialog never appeared"
sleep 0.5
xdotool type --delay 20 "$work/vysledek.rtf"
xdotool key Return
for _ in $(seq 1 50); do
  [ -s "$work/vysledek.rtf" ] && break
  sleep 0.1
done
[ -s "$work/vysledek.rtf" ] || fail "the document was not saved"
pictures=$(grep -o '\\pict' "$work/vysledek.rtf" | wc -l)
pasted=$(grep -o 'schranka' "$work/vysledek.rtf" | wc -l)
echo "pictures: $pictures, texts: $pasted (1 typed + pasted)"
[ "$pictures" -eq 3 ] || fail "expected 3 pictures, found $pictures"
[ "$pasted" -eq 4 ] || fail "the clipboard's text was pasted $((pasted - 1)) times of 3"
echo "PASS"
