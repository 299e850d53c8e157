#!/usr/bin/env bash
# Installs the Debian packages of the named lists (scripts/packages/<name>.txt) that are
# missing: with apt-get when run as root, otherwise by printing the exact command to run.
# Usage: ensure-packages.sh <list>...   e.g. ensure-packages.sh play test
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || { echo "usage: $0 <list>... (lists in $here/packages/)" >&2; exit 2; }
wanted=()
for list in "$@"; do
  file=$here/packages/$list.txt
  [ -f "$file" ] || { echo "$0: no package list $file" >&2; exit 2; }
  mapfile -t -O "${#wanted[@]}" wanted < <(grep -v -E '^\s*(#|$)' "$file")
done
missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  # apt's progress lines would stay in the player's scrollback: keep them in a log and
  # show it only when the installation fails.
  echo "Installing: ${missing[*]}"
  log=$(mktemp)
  if ! { DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
         DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "$0: installing ${missing[*]} failed" >&2
    exit 1
  fi
  rm -f "$log"
else
  echo "Missing Debian packages. Run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
