#!/usr/bin/env bash
# Checks of the installed tree and the Debian package.
#   check.sh tree|desktop|appstream|deb BUILD_DIR
#   tree:      cmake --install into a temporary prefix puts exactly the expected files
#   desktop:   the installed launcher passes desktop-file-validate
#   appstream: the installed metadata passes appstreamcli validate --no-net
#   deb:       cpack -G DEB makes a package with the expected files and dependencies
set -eu
mode="$1"
build="$(cd "$2" && pwd)"
id=example.pelvano.PelvanoText
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The files every installation holds, below its prefix.
expected_files() {
  echo "bin/pelvano-text"
  echo "share/applications/$id.desktop"
  echo "share/metainfo/$id.metainfo.xml"
  echo "share/icons/hicolor/scalable/apps/pelvano-text.svg"
  for size in 16 22 24 32 48 64 128 256; do
    echo "share/icons/hicolor/${size}x${size}/apps/pelvano-text.png"
  done
}

install_tree() {
  cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
}

case "$mode" in
tree)
  install_tree
  # Other parts of the program may install more (its help in share/pelvano-text).
  missing=$(comm -23 <(expected_files | sort) <(cd "$tmp/prefix" && find . -type f | sed 's|^\./||' | sort))
  [ -z "$missing" ] || fail "not installed: $missing"
  [ -x "$tmp/prefix/bin/pelvano-text" ] || fail "the program is not executable"
  for size in 16 22 24 32 48 64 128 256; do
    png="$tmp/prefix/share/icons/hicolor/${size}x${size}/apps/pelvano-text.png"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "icon $size is $dims"
  done
  desktop="$tmp/prefix/share/applications/$id.desktop"
  for line in 'Exec=pelvano-text %F' 'Icon=pelvano-text' 'Categories=Office;WordProcessor;' \
              'MimeType=text/rtf;application/rtf;text/plain;' 'Comment=Úpravy dokumentů RTF a textových souborů'; do
    grep -qxF "$line" "$desktop" || fail "the launcher lacks: $line"
  done
  grep -q "<release version=\"$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")\"" \
    "$tmp/prefix/share/metainfo/$id.metainfo.xml" || fail "the metadata does not carry the version"
  ;;
desktop)
  install_tree
  desktop-file-validate "$tmp/prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
  ;;
appstream)
  install_tree
  appstreamcli validate --no-net "$tmp/prefix/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli validate"
  ;;
deb)
  (cd "$build" && cpack -G DEB -B "$tmp/out" >/dev/null) || fail "cpack -G DEB"
  deb=$(ls "$tmp"/out/pelvano-text_*.deb)
  [ "$(dpkg-deb -f "$deb" Package)" = pelvano-text ] || fail "package name"
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6network6 libqt6svg6 \
           qt6-qpa-plugins qt6-translations-l10n fonts-liberation libhunspell-1.7-0; do
    echo "$depends" | tr ',' '\n' | grep -qE "^ *$p( |$)" || fail "no dependency on $p"
  done
  recommends=$(dpkg-deb -f "$deb" Recommends)
  for p in hunspell-cs hunspell-en-us; do
    echo "$recommends" | tr ',' '\n' | grep -qE "^ *$p( |$)" || fail "does not recommend $p"
  done
  listed=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./usr/||')
  while read -r f; do
    echo "$listed" | grep -qxF "$f" || fail "not in the package: /usr/$f"
  done < <(expected_files)
  ;;
*)
  fail "unknown check $mode"
  ;;
esac
echo PASS
