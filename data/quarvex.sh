#!/bin/sh
# Starts Quarvex in the player's own folder, where "state.dat" and the
# screenshots are kept. The game and its samples are found relative to this
# script, so an unpacked copy works from anywhere. Nothing in the player's
# folder is changed here: a "sound" folder or link the player made there is
# used as it is, and otherwise the game reads the installed samples.
set -e
here=$(dirname -- "$(readlink -f -- "$0")")
prefix=$(dirname -- "$here")
game="$prefix/lib/games/quarvex/quarvex"
samples="$prefix/share/games/quarvex/sound"

# A relative HOME would put the record wherever the game happens to be
# started (and a CDPATH could move it again): refuse it.
case "${HOME:-}" in
  /*) ;;
  "") echo "quarvex: HOME is not set" >&2; exit 1 ;;
  *) echo "quarvex: HOME must be an absolute path, not \"$HOME\"" >&2; exit 1 ;;
esac
# The XDG base directory rules: an unset, empty or relative XDG_DATA_HOME
# means ~/.local/share.
case "${XDG_DATA_HOME:-}" in
  /*) data="$XDG_DATA_HOME" ;;
  *) data="$HOME/.local/share" ;;
esac
folder="$data/quarvex"
mkdir -p -- "$folder"
cd -P -- "$folder"

export QUARVEX_SAMPLES="$samples"  # used when there is no "sound" folder here
export QUARVEX_SHOTS="$PWD"        # screenshots here, never beside the installed game
exec "$game" "$@"
