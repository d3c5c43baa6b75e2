#!/bin/sh
# Installs what building, running and testing Pelvano Text needs on Debian 12 (clang, its
# sanitizer and libFuzzer runtimes and llvm-symbolizer for tools/fuzz.sh; the launcher and
# metadata validators for the install checks; AbiWord and unrtf as the peers of the
# benchmarks; hunspell (found through pkg-config) and its Czech and English dictionaries
# for the spell checking).
set -e
PKGS="cmake make g++ qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n
      qt6-qpa-plugins libgl-dev fonts-liberation fonts-dejavu-core
      xvfb xauth xdotool openbox imagemagick unrtf poppler-utils python3 libx11-6
      clang libclang-rt-14-dev llvm desktop-file-utils appstream abiword
      pkg-config libhunspell-dev hunspell-cs hunspell-en-us"
missing=""
for p in $PKGS; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
