#!/bin/sh
# Starts Quarvex in the player's own folder, where "state.dat" and the
# screenshots are kept. The game and its samples are found relative to this
# script, so an unpacked copy works from anywhere.
set -e
here=$(dirname "$(readlink -f "$0")")
prefix=$(dirname "$here")
game="$prefix/lib/games/quarvex/quarvex"
samples="$prefix/share/games/quarvex/sound"

# The XDG base directory rules: an unset, empty or relative XDG_DATA_HOME
# means ~/.local/share.
case "${XDG_DATA_HOME:-}" in
  /*) data="$XDG_DATA_HOME" ;;
  *) data="${HOME:?quarvex: HOME is not set}/.local/share" ;;
esac
folder="$data/quarvex"
mkdir -p "$folder"

# A link to the installed samples, kept pointing at this installation; a
# "sound" folder (or file) the player put there is left alone.
if [ -L "$folder/sound" ] || [ ! -e "$folder/sound" ]; then
  ln -sfn "$samples" "$folder/sound"
fi

cd "$folder"
exec "$game" "$@"
