#!/bin/sh
# Installs what is missing, builds the Debian package (CPack) in
# build-package/ and prints where it is. Install it with
#   sudo apt install ./build-package/package/quarvex_*.deb
set -e
cd "$(dirname "$0")/.."
tools/install_deps.sh package
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DQUARVEX_TESTS=OFF -DQUARVEX_BENCH=OFF \
  -DQUARVEX_E2E=OFF -DQUARVEX_FUZZ=OFF >/dev/null
cmake --build build-package --target package -j"$(nproc)"
ls "$PWD"/build-package/package/quarvex_*.deb
