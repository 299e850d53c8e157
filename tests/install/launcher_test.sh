#!/usr/bin/env bash
# The varnholt command in a stand-in installation whose program prints where it runs and
# with which arguments: the directory chosen from the environment, the link to the music,
# the copy left by earlier versions of play.sh, arguments, links to the command, errors.
# Usage: launcher_test.sh <path of scripts/varnholt.sh>
set -uo pipefail
launcher=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

prefix=$tmp/prefix
mkdir -p "$prefix/bin" "$prefix/libexec/varnholt" "$prefix/share/varnholt/Sound"
cp "$launcher" "$prefix/bin/varnholt"
printf '#!/bin/sh\necho "ran in $(pwd) with [$*]"\n' >"$prefix/libexec/varnholt/varnholt"
chmod +x "$prefix/bin/varnholt" "$prefix/libexec/varnholt/varnholt"
echo music >"$prefix/share/varnholt/Sound/VozaderavMain.wav"
music=$(cd "$prefix/share/varnholt/Sound" && pwd -P)
ln -s "$prefix/bin/varnholt" "$tmp/linked-varnholt"

fail() {
  echo "FAIL $1: $2"
  failures=$((failures + 1))
}

# Runs the command with a clean environment plus the given assignments, from $tmp/cwd.
run() {
  local command=$1
  shift
  mkdir -p "$tmp/cwd"
  (cd "$tmp/cwd" && env -i PATH="$PATH" "$@" "$command") >"$tmp/out" 2>"$tmp/err"
  echo $? >"$tmp/status"
}

# name | environment | the directory the game must run in
while IFS='|' read -r name environment dir; do
  [ -n "$name" ] || continue
  rm -rf "$tmp/home" "$tmp/xdg" "$tmp/chosen" "$tmp/cwd"
  eval "set -- ${environment//@/$tmp}"
  run "$prefix/bin/varnholt" "$@"
  dir=${dir//@/$tmp}
  [ "$(cat "$tmp/status")" = 0 ] || fail "$name" "status $(cat "$tmp/status"): $(cat "$tmp/err")"
  [ "$(cat "$tmp/out")" = "ran in $dir with []" ] || fail "$name" "$(cat "$tmp/out") instead of running in $dir"
  [ "$(readlink "$dir/Sound")" = "$music" ] || fail "$name" "no link to the music in $dir"
done <<'CASES'
VARNHOLT_HOME first|VARNHOLT_HOME=@/chosen XDG_DATA_HOME=@/xdg HOME=@/home|@/chosen
XDG_DATA_HOME without VARNHOLT_HOME|XDG_DATA_HOME=@/xdg HOME=@/home|@/xdg/varnholt
empty VARNHOLT_HOME is unset|VARNHOLT_HOME= XDG_DATA_HOME=@/xdg HOME=@/home|@/xdg/varnholt
relative XDG_DATA_HOME ignored|XDG_DATA_HOME=xdg HOME=@/home|@/home/.local/share/varnholt
HOME alone|HOME=@/home|@/home/.local/share/varnholt
CASES

# Arguments go to the program, which runs where it was started; no directory is made.
rm -rf "$tmp/home" "$tmp/cwd"
run "$prefix/bin/varnholt" HOME="$tmp/home"
run "$tmp/linked-varnholt" HOME="$tmp/home"
[ "$(cat "$tmp/out")" = "ran in $tmp/home/.local/share/varnholt with []" ] ||
  fail "called through a link" "$(cat "$tmp/out") $(cat "$tmp/err")"
rm -rf "$tmp/home"
(cd "$tmp" && env -i PATH="$PATH" HOME="$tmp/home" "$prefix/bin/varnholt" --version) >"$tmp/out" 2>&1
[ "$(cat "$tmp/out")" = "ran in $tmp with [--version]" ] || fail "arguments" "$(cat "$tmp/out")"
[ ! -e "$tmp/home" ] || fail "arguments" "a directory was made for --version"

# A recorded game plays in the player's directory, the recording named from where the
# command was started.
rm -rf "$tmp/cwd"
while IFS='|' read -r name arguments expected; do
  [ -n "$name" ] || continue
  eval "set -- $arguments"
  mkdir -p "$tmp/cwd"
  (cd "$tmp/cwd" && env -i PATH="$PATH" VARNHOLT_HOME="$tmp/chosen" "$prefix/bin/varnholt" "$@") >"$tmp/out" 2>&1
  [ "$(cat "$tmp/out")" = "ran in $tmp/chosen with [${expected//@/$tmp}]" ] || fail "$name" "$(cat "$tmp/out")"
done <<'CASES'
record to a relative name|--record best.rec|--record @/cwd/best.rec
replay a relative name fast|--replay runs/a.rec --fast|--replay @/cwd/runs/a.rec --fast
an absolute name stays|--replay /srv/a.rec|--replay /srv/a.rec
CASES

# The game's directory: what is there already.
setup_sound() {  # <what> in $tmp/chosen/Sound
  rm -rf "$tmp/chosen"
  mkdir -p "$tmp/chosen"
  case $1 in
    old-copy) mkdir "$tmp/chosen/Sound" && cp "$music/VozaderavMain.wav" "$tmp/chosen/Sound/" ;;
    own-music) mkdir "$tmp/chosen/Sound" && echo mine >"$tmp/chosen/Sound/VozaderavMain.wav" ;;
    more-files) mkdir "$tmp/chosen/Sound" && cp "$music/VozaderavMain.wav" "$tmp/chosen/Sound/" &&
      echo more >"$tmp/chosen/Sound/other.wav" ;;
    other-link) ln -s "$tmp/elsewhere" "$tmp/chosen/Sound" ;;
  esac
}
# what is there | Sound afterwards: link (to this installation's music) or kept
while IFS='|' read -r what after; do
  [ -n "$what" ] || continue
  setup_sound "$what"
  run "$prefix/bin/varnholt" VARNHOLT_HOME="$tmp/chosen"
  [ "$(cat "$tmp/status")" = 0 ] || fail "$what" "status $(cat "$tmp/status"): $(cat "$tmp/err")"
  case $after in
    link) [ "$(readlink "$tmp/chosen/Sound")" = "$music" ] || fail "$what" "Sound is not linked to the music" ;;
    kept) [ -d "$tmp/chosen/Sound" ] && [ ! -L "$tmp/chosen/Sound" ] &&
      [ -f "$tmp/chosen/Sound/VozaderavMain.wav" ] || fail "$what" "the player's Sound directory was not kept" ;;
  esac
done <<'CASES'
old-copy|link
own-music|kept
more-files|kept
other-link|link
CASES

# Directories the game cannot use: status 1, a message naming the directory, no game.
echo file >"$tmp/a-file"
mkdir -p "$prefix/no-write"
while IFS='|' read -r name environment message; do
  [ -n "$name" ] || continue
  eval "set -- ${environment//@/$tmp}"
  run "$prefix/bin/varnholt" "$@"
  message=${message//@/$tmp}
  [ "$(cat "$tmp/status")" = 1 ] || fail "$name" "status $(cat "$tmp/status") instead of 1"
  grep -qF "$message" "$tmp/err" || fail "$name" "no message '$message' in: $(cat "$tmp/err")"
  [ ! -s "$tmp/out" ] || fail "$name" "the game ran: $(cat "$tmp/out")"
done <<'CASES'
under a file|VARNHOLT_HOME=@/a-file/varnholt|cannot create the game's directory @/a-file/varnholt
a file itself|VARNHOLT_HOME=@/a-file|cannot create the game's directory @/a-file
no home at all||HOME is not set
CASES

[ "$failures" -eq 0 ] && echo "all launcher cases passed"
exit "$((failures > 0))"
