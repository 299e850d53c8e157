#!/bin/sh
# The varnholt command (installed as bin/varnholt): plays the game in the player's own
# directory, where the program keeps its settings, ship and score files:
# $VARNHOLT_HOME when set, else $XDG_DATA_HOME/varnholt, else ~/.local/share/varnholt.
# The program itself lives in libexec/varnholt and the music in share/varnholt/Sound of the
# same installation; the player's directory gets a link named Sound to the music.
set -eu

fail() {
  echo "varnholt: $*" >&2
  exit 1
}

# The installation this script belongs to, found through any links to the script.
self=$0
while [ -L "$self" ]; do
  link=$(readlink "$self")
  case $link in
    /*) self=$link ;;
    *) self=$(dirname "$self")/$link ;;
  esac
done
prefix=$(cd "$(dirname "$self")/.." && pwd -P)
program=$prefix/libexec/varnholt/varnholt
music=$prefix/share/varnholt/Sound
[ -x "$program" ] || fail "the game is not installed completely: $program is missing"

case ${1:-} in
  --record | --replay)
    # A recorded game is played in the player's directory, as any game; the recording is
    # named from where the command was started.
    if [ $# -ge 2 ]; then
      option=$1
      file=$2
      shift 2
      case $file in
        '' | -* | /*) ;;
        *) file=$PWD/$file ;;
      esac
      set -- "$option" "$file" "$@"
    fi
    ;;
  *)
    # --help, --version and unknown arguments need no directory of the player's.
    [ $# -eq 0 ] || exec "$program" "$@"
    ;;
esac

if [ -n "${VARNHOLT_HOME:-}" ]; then
  home=$VARNHOLT_HOME
else
  case ${XDG_DATA_HOME:-} in
    /*) data=$XDG_DATA_HOME ;;  # a relative or empty XDG_DATA_HOME is not valid
    *)
      [ -n "${HOME:-}" ] || fail "HOME is not set; set VARNHOLT_HOME to the directory for the game's files"
      data=$HOME/.local/share
      ;;
  esac
  home=$data/varnholt
fi
mkdir -p -- "$home" ||
  fail "cannot create the game's directory $home; set VARNHOLT_HOME to a directory you can write to"
[ -d "$home" ] && [ -w "$home" ] && [ -x "$home" ] ||
  fail "cannot write to the game's directory $home; set VARNHOLT_HOME to a directory you can write to"

sound=$home/Sound
if [ -d "$sound" ] && [ ! -L "$sound" ] && [ "$(ls -A -- "$sound")" = VozaderavMain.wav ] &&
  cmp -s -- "$sound/VozaderavMain.wav" "$music/VozaderavMain.wav"; then
  # The copy of the music that earlier versions of play.sh left gives way to the link.
  rm -f -- "$sound/VozaderavMain.wav"
  rmdir -- "$sound"
fi
if [ -L "$sound" ] || [ ! -e "$sound" ]; then
  # A directory of the player's own at Sound is left alone: its music plays instead.
  [ "$(readlink -- "$sound" || true)" = "$music" ] || ln -sfn -- "$music" "$sound" ||
    fail "cannot link the music into $home"
fi

cd -- "$home"
exec "$program" "$@"
