#!/bin/sh
# Installs the Debian packages Quarvex needs that are not there yet.
#   tools/install_deps.sh play   what building and running the game needs
#   tools/install_deps.sh package  that, plus what making the Debian package needs
#   tools/install_deps.sh test   all of it, plus what the tests and benchmarks need
set -e
PLAY="cmake g++ make pkg-config liballegro4-dev libsdl2-dev libgif-dev libxrandr-dev"
PACKAGE="$PLAY dpkg-dev file"
TEST="$PACKAGE lintian desktop-file-utils appstream man-db strace libgtest-dev libpng-dev python3-pil libbenchmark-dev xvfb xauth xdotool python3 python3-xlib dbus-x11 openbox x11-xserver-utils clang libclang-rt-dev valgrind locales"
case "$1" in
  play) WANT="$PLAY" ;;
  package) WANT="$PACKAGE" ;;
  test) WANT="$TEST" ;;
  *) echo "usage: $0 play|package|test" >&2; exit 2 ;;
esac

MISSING=""
for p in $WANT; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    MISSING="$MISSING $p"
  fi
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ -n "$MISSING" ]; then
  echo "Installing:$MISSING"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends $MISSING
fi

# The tests try the game's texts under a locale that writes numbers with a
# decimal comma.
if [ "$1" = test ] && ! locale -a 2>/dev/null | grep -qx 'de_DE.utf8'; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "could not make the de_DE.UTF-8 locale" >&2
fi
