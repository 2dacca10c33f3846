#!/bin/sh
# One check of the package or its metadata, for CTest. Exit 77 (skipped) with
# a message when the tool it needs is not installed.
#   check_package.sh build BUILD_DIR | desktop FILE | appstream FILE | manpage FILE | lintian DEB
set -e
need() {
  command -v "$1" >/dev/null 2>&1 || { echo "SKIPPED: $1 is not installed (Debian package $2)"; exit 77; }
}
case "$1" in
  build)
    need dpkg-shlibdeps dpkg-dev
    cd "$2"
    rm -f package/quarvex_*.deb
    cpack -G DEB --config CPackConfig.cmake
    ls -l package/quarvex_*.deb
    dpkg-deb --info package/quarvex_*.deb
    dpkg-deb --contents package/quarvex_*.deb
    ;;
  desktop)
    need desktop-file-validate desktop-file-utils
    desktop-file-validate "$2"
    echo "desktop-file-validate: no complaints"
    ;;
  appstream)
    need appstreamcli appstream
    appstreamcli validate --no-net "$2"
    ;;
  manpage)
    need man man-db
    # lintian's own check: any warning groff or man gives fails it.
    out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$2" 2>&1 >/dev/null)
    if [ -n "$out" ]; then echo "$out"; exit 1; fi
    echo "the manual page renders without warnings"
    ;;
  lintian)
    need lintian lintian
    # Errors fail; warnings and notes are listed for the reader.
    lintian --fail-on error --info --display-level ">=warning" "$2"
    echo "lintian: no errors"
    ;;
  *)
    echo "usage: $0 build|desktop|appstream|manpage|lintian ARG" >&2
    exit 2
    ;;
esac
