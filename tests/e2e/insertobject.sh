#!/usr/bin/env bash
# "Vložit OLE objekt..." opens the dialog "Vložit objekt" over the document; a picture
# and a text file chosen there go in as objects (the picture shown as itself, the text
# file as an icon), and the saved document holds both as package objects that another
# word processor reads; Enter on a desktop launcher object shows the message instead of
# running it. With PT_SHOTS set, screenshots of the dialog and the document
# go to that folder.
set -eu
if [ -z "${PT_IN_XVFB:-}" ]; then
  export PT_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
exe="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/common.bash"
printf '[Main]\nIntro=1\n' > "$work/Vorna.ini"
convert -size 96x64 gradient:orange-purple "$work/obrazek.png"
printf 'Nákup: chléb, mléko\n' > "$work/poznamka.txt"

shot() {
  [ -n "${PT_SHOTS:-}" ] || return 0
  mkdir -p "$PT_SHOTS"
  import -window root "$PT_SHOTS/$1.png"
}

# Opens the dialog from the Format menu (its last item), chooses "Ze souboru", types
# the file's name and confirms; extra keys go in before the confirmation.
insert_file() {
  local file="$1"; shift
  keys "$frame" alt+o Up Return
  dialog=$(window '^Vložit objekt$') || fail "the insert-object dialog never appeared"
  sleep 0.5
  [ "${1:-}" = "shot" ] && { shot insertobject-dialog; shift; }
  keys "$dialog" alt+z
  sleep 0.2
  keys "$dialog" alt+s
  xdotool type --delay 20 "$file"
  [ $# -gt 0 ] && xdotool key --delay 60 "$@"
  [ "${PT_SHOTS:-}" != "" ] && [ "$file" = "$work/poznamka.txt" ] && shot insertobject-dialog-file
  xdotool key Return
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^Vložit objekt$' >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the dialog did not close on Enter"
}

start
frame=$(window '^Pelvano Text') || fail "the frame never appeared"
keys "$frame" ctrl+n
sleep 0.5
xdotool type --delay 30 "Obrazek: "
insert_file "$work/obrazek.png" shot
sleep 0.3
xdotool type --delay 30 "  a soubor: "
insert_file "$work/poznamka.txt" alt+i
sleep 0.5
keys "$frame" ctrl+End
shot insertobject-document
# A desktop launcher goes in like any file, but Enter on it shows why it is not opened.
printf '[Desktop Entry]\nType=Application\nName=Hra\nExec=xterm\n' > "$work/hra.desktop"
insert_file "$work/hra.desktop"
sleep 0.3
keys "$frame" shift+Left Return
for _ in $(seq 1 50); do
  [ "$(xdotool search --onlyvisible --name '^Pelvano Text$' 2>/dev/null | wc -l)" -ge 2 ] && break
  sleep 0.1
done
[ "$(xdotool search --onlyvisible --name '^Pelvano Text$' 2>/dev/null | wc -l)" -ge 2 ] \
  || fail "Enter on a launcher object showed no message"
sleep 0.3
shot insertobject-refused
xdotool key Return
sleep 0.3
keys "$frame" ctrl+End
keys "$frame" ctrl+s
window 'Ulo|Save' >/dev/null || fail "the save dialog never appeared"
sleep 0.5
xdotool type --delay 20 "$work/objekty.rtf"
xdotool key Return
for _ in $(seq 1 50); do
  [ -s "$work/objekty.rtf" ] && break
  sleep 0.1
done
[ -s "$work/objekty.rtf" ] || fail "the document was not saved"
[ -n "${PT_SHOTS:-}" ] && cp "$work/objekty.rtf" "$PT_SHOTS/"
packages=$(grep -o '{\\\*\\objclass Package}' "$work/objekty.rtf" | wc -l)
echo "package objects: $packages"
[ "$packages" -eq 3 ] || fail "expected 3 package objects, found $packages"
if command -v abiword >/dev/null; then
  HOME="$work/home" abiword --to=txt -o "$work/objekty.txt" "$work/objekty.rtf" \
    || fail "abiword could not convert the saved document"
  grep -q 'soubor' "$work/objekty.txt" || fail "abiword lost the text around the objects"
fi
echo "PASS"
