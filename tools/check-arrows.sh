#!/usr/bin/env bash
# Fails when a file includes a header of a folder above its own or beside
# it: the folders' arrows (docs/ARCHITECTURE.md) point down the layers only,
# in headers and source files alike, so the folders form no cycle.
#   bash tools/check-arrows.sh
# ARROWS_ROOT=<folder> checks the tree in that folder instead of this one.
#
# Also fails when a file of a front end (the window's folders and the
# headless driver), header or source, includes a header of the core (every
# other folder of the layers but lcd/image) other than the front-end header.
set -euo pipefail
root=${ARROWS_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"

# The layers, lowest first; a file may include headers of its own folder
# and of the folders on lower lines. Folders that share a line are siblings
# and include nothing of each other. A folder's subfolders (device/screen,
# device/link, ...) are part of it: the first component of a path names it.
# A folder that is in no layer fails the check until it is given one here
# and in docs/ARCHITECTURE.md.
layers=(
  "values lcd/image"
  "osapi"
  "device"
  "io"
  "compiler"
  "program"
  "xml"
  "console"
  "xmlwords"
  "editor"
  "filer"
  "graphics fit"
  "exchange"
  "hardware iowords"
  "os"
  "lcd"
  "common"
  "app headless"
)
layer_list=""
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do layer_list+="$folder=$i "; done
done

if git rev-parse --is-inside-work-tree >/dev/null 2>&1 && [ -z "${ARROWS_ROOT:-}" ]; then
  list_files() { git ls-files --cached --others --exclude-standard 'sim/*.h' 'sim/*.cpp' 'lcd/*.h' 'lcd/*.cpp' 'common/*.h' 'common/*.cpp'; }
else
  list_files() {
    local dirs=() d
    for d in sim lcd common; do [ -d "$d" ] && dirs+=("$d"); done
    [ "${#dirs[@]}" -eq 0 ] || find "${dirs[@]}" \( -name '*.h' -o -name '*.cpp' \) | sort
  }
fi

# The folder a file or an include path belongs to (awk functions).
folder_functions='
  function folder_of_file(path,   rest) {
    if (path ~ /^sim\/qel\//) { rest = substr(path, 9); sub(/\/.*/, "", rest); return rest }
    if (path ~ /^sim\//) { rest = substr(path, 5); sub(/\/.*/, "", rest); return rest }
    if (path ~ /^lcd\/image\//) return "lcd/image"
    if (path ~ /^lcd\//) return "lcd"
    if (path ~ /^common\//) return "common"
    return ""
  }
  function folder_of_include(path,   first) {
    if (path ~ /^lcd\/image\//) return "lcd/image"
    if (path !~ /\//) return ""
    first = path; sub(/\/.*/, "", first); return first
  }
'

# Every include of a project folder that points up a layer, as "file include";
# a file of a folder without a layer is reported as "file -".
found=$(list_files | xargs -r awk -v layers="$layer_list" '
  BEGIN { n = split(layers, pairs, " "); for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); rank[kv[1]] = kv[2] + 0 } }
  '"$folder_functions"'
  FNR == 1 {
    from = folder_of_file(FILENAME)
    if (!(from in rank)) print FILENAME " -"
  }
  /^[ \t]*#[ \t]*include[ \t]*"/ {
    inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
    to = folder_of_include(inc)
    if (to == "" || to == from || !(to in rank) || !(from in rank)) next
    if (rank[to] >= rank[from]) print FILENAME " " inc
  }' | sort -u)

failed=0
while IFS= read -r line; do
  [ -z "$line" ] && continue
  file=${line% *}; inc=${line##* }
  if [ "$inc" = "-" ]; then
    echo "arrows: $file: its folder has no layer in tools/check-arrows.sh" >&2
  else
    echo "arrows: $file includes \"$inc\", a folder above its own or beside it" >&2
  fi
  failed=1
done <<<"$found"

if [ "$failed" -ne 0 ]; then
  echo "arrows: move the include down a layer, or the type it needs, or give the lower folder a seam" >&2
  exit 1
fi

# The front ends: the window (app, with the panel lcd and the help common)
# and the headless driver. Of the core they include only the front-end
# header, spelt as the include path finds it; the one-bit image (lcd/image)
# is a value type they may use. An include with angle brackets counts too.
frontend_folders="lcd common app headless"
frontend_header=os/FrontEnd.h
frontend_found=$(list_files | xargs -r awk -v layers="$layer_list" -v fronts="$frontend_folders" -v header="$frontend_header" '
  BEGIN {
    n = split(layers, pairs, " "); for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); rank[kv[1]] = kv[2] + 0 }
    n = split(fronts, names, " "); for (i = 1; i <= n; i++) front[names[i]] = 1
  }
  '"$folder_functions"'
  FNR == 1 { from = folder_of_file(FILENAME) }
  (from in front) && /^[ \t]*#[ \t]*include[ \t]*["<]/ {
    inc = $0; sub(/^[^"<]*["<]/, "", inc); sub(/[">].*/, "", inc)
    path = inc; sub(/^sim\/qel\//, "", path); sub(/^sim\//, "", path)
    to = folder_of_include(path)
    if (to == "" || !(to in rank) || (to in front) || to == "lcd/image" || path == header) next
    print FILENAME " " inc
  }' | sort -u)
while IFS= read -r line; do
  [ -z "$line" ] && continue
  echo "arrows: ${line% *} includes \"${line##* }\": a front end includes only $frontend_header of the core" >&2
  failed=1
done <<<"$frontend_found"
if [ "$failed" -ne 0 ]; then
  echo "arrows: declare what the front end needs in $frontend_header" >&2
  exit 1
fi
# docs/ARCHITECTURE.md draws the layers as a table, "| N | `folder`, `folder` | ... |":
# it must hold the layers above, line for line.
doc=docs/ARCHITECTURE.md
if [ -f "$doc" ]; then
  want=$(for i in "${!layers[@]}"; do echo "$i ${layers[$i]}"; done)
  have=$(awk -F'|' '/^\| [0-9]+ \| `/ {
      n = $2; gsub(/ /, "", n); f = $3; gsub(/[` ]/, "", f); gsub(/,/, " ", f); print n " " f }' "$doc")
  if [ "$want" != "$have" ]; then
    echo "arrows: the layer table of $doc differs from the layers of this check:" >&2
    diff <(printf '%s\n' "$want") <(printf '%s\n' "$have") >&2 || true
    exit 1
  fi
fi

echo "arrows: every include points down the layers; the front ends include only $frontend_header of the core"
