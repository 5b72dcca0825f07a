#!/usr/bin/env bash
# Fails when a header includes a header of a folder above its own: the
# folders' arrows (docs/ARCHITECTURE.md) point down the layers below only.
# Source files (.cpp) may include any folder's headers; headers may not, so
# that a back edge stays in the one file that needs it.
#   bash tools/check-arrows.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# The layers, lowest first; a header may include headers of its own folder
# and of the folders on lower lines. A folder's subfolders (device/screen,
# device/link, ...) are part of it: the first component of a path names it. A folder that is in no layer fails the
# check until it is given one here and in docs/ARCHITECTURE.md.
layers=(
  "values lcd/image"
  "xml"
  "io"
  "compiler"
  "device"
  "console"
  "editor filer"
  "graphics fit"
  "exchange"
  "interp"
  "lcd"
  "common"
  "app"
)

declare -A rank
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do rank[$folder]=$i; done
done

# The folder a file or an include path belongs to.
folder_of_file() {
  case "$1" in
    sim/qel/*) f=${1#sim/qel/}; echo "${f%%/*}" ;;
    sim/*) f=${1#sim/}; echo "${f%%/*}" ;;
    lcd/image/*) echo "lcd/image" ;;
    lcd/*) echo "lcd" ;;
    common/*) echo "common" ;;
  esac
}
folder_of_include() {
  case "$1" in
    lcd/image/*) echo "lcd/image" ;;
    */*) echo "${1%%/*}" ;;
  esac
}

failed=0
while IFS= read -r header; do
  from=$(folder_of_file "$header")
  if [ -z "${rank[$from]+x}" ]; then
    echo "arrows: $header: folder '$from' has no layer in tools/check-arrows.sh" >&2
    failed=1
    continue
  fi
  while IFS= read -r included; do
    to=$(folder_of_include "$included")
    [ -z "$to" ] || [ "$to" = "$from" ] && continue
    [ -z "${rank[$to]+x}" ] && continue   # not one of the project's folders
    if [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
      echo "arrows: $header includes \"$included\": $from may not reach up to $to" >&2
      failed=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$header")
done < <(git ls-files --cached --others --exclude-standard 'sim/*.h' 'lcd/*.h' 'common/*.h')

if [ "$failed" -ne 0 ]; then
  echo "arrows: a header reaches up a layer; move the include into the .cpp file or the type down a layer" >&2
  exit 1
fi
echo "arrows: every header includes only its own and lower layers"
