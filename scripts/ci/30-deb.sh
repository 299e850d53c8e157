#!/usr/bin/env bash
# CI: the Debian package. The manual page is checked, cpack builds the package from the
# build ./test.sh made, dpkg installs it on this machine, the installed command answers
# --version and --help and prepares a player's directory, and the package is removed
# again, also when a check fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
fail() {
  echo "$0: $*" >&2
  exit 1
}
./scripts/ensure-packages.sh play deb
build=${VARNHOLT_BUILD_DIR:-build}
[ -f "$build/CMakeCache.txt" ] || fail "no build in $build; run ./test.sh first"

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || fail "installing the package needs root (or sudo without a password)"
  as_root=(sudo -n)
fi
if dpkg-query -W -f='${Status}' varnholt 2>/dev/null | grep -q "install ok installed"; then
  fail "varnholt is installed on this machine already; this step would replace and remove it"
fi

mandoc -T lint -W warning "$build/man/varnholt.6" || fail "the manual page has the problems above"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/varnholt_${version}_$(dpkg --print-architecture).deb
rm -f "$deb"
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; fail "cpack failed"; }
[ -f "$deb" ] || fail "cpack made no $deb"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Depends Section

work=$(mktemp -d)
cleanup() {
  if dpkg-query -W -f='${Status}' varnholt 2>/dev/null | grep -q "install ok installed"; then
    "${as_root[@]}" dpkg -r varnholt >/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
"${as_root[@]}" dpkg -i "$deb" >/dev/null

command=/usr/games/varnholt
[ "$("$command" --version)" = "varnholt $version" ] || fail "$command --version does not say $version"
help=$("$command" --help) || fail "$command --help failed"
grep -q '^Usage: varnholt' <<<"$help" || fail "$command --help prints no usage"
# Without a terminal the program refuses to play (status 2), after the command has made the
# player's directory with its link to the installed music.
status=0
VARNHOLT_HOME=$work/home "$command" </dev/null >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "$command without a terminal ended with $status, not 2"
[ "$(readlink "$work/home/Sound")" = /usr/share/varnholt/Sound ] &&
  [ -f "$work/home/Sound/VozaderavMain.wav" ] || fail "the player's directory has no link to the music"
[ -f /usr/share/man/man6/varnholt.6.gz ] || fail "the package has no manual page"

"${as_root[@]}" dpkg -r varnholt >/dev/null
[ ! -e "$command" ] || fail "$command is left after dpkg -r"
echo "installed, ran and removed $(basename "$deb")"
