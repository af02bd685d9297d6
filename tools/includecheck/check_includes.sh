#!/usr/bin/env bash
# Checks the layering of the component layer's includes.
#
# ui/ holds one folder per subsystem, in layer order (the order below, lowest
# first: what is drawn and composed stands above what it stands on; the
# reasons are in docs/layer.md). A file may include any header of its own
# folder and of the folders before it. It may include a header of a later
# folder only where ui_upward_includes.txt lists that pair: the classes of
# later subsystems that an earlier one names (class tests, fields, small
# queries). ui/afxext, the extension classes over the layer, stands above
# every folder. platform/ and pdf/ include nothing of ui/ but the grid item
# the engine reports through, and nothing includes app/.
#
# The table may only shrink: ui_upward_bound.txt records how many pairs it
# holds, and the check fails when the table holds more (a new breach listed)
# or fewer (lower the bound with the lines removed, so that the room they
# leave is not taken by a new one).
#
# Usage: check_includes.sh <repository root>. Exits 1 listing every breach,
# every table line that no include uses any more, and a table that is not
# the size of its bound.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
table="$root/tools/includecheck/ui_upward_includes.txt"
bound_file="$root/tools/includecheck/ui_upward_bound.txt"
order=(foundation toolbars docking controls panes frames grid planner ribbon visualmanager customize looks afxext)

# The loop below runs no program per include: a fork each made the check
# take minutes on a busy machine.
declare -A allowed=() used=() rankof=()
for i in "${!order[@]}"; do rankof["${order[$i]}"]=$i; done
while read -r from header _; do
  [ -z "${from:-}" ] && continue
  case "$from" in \#*) continue ;; esac
  allowed["$from $header"]=1
done < "$table"

fail=0
cd "$root"
while IFS= read -r line; do
  file=${line%%:*}
  rest=${line#*:}
  inc=${rest#*\"}
  inc=${inc%%\"*}
  case "$file" in
    ui/*)
      from=${file#ui/}
      from=${from%%/*}
      case "$inc" in
        app/*) echo "$file: includes the application ($inc)"; fail=1 ;;
        ui/*)
          to=${inc#ui/}
          to=${to%%/*}
          rf=${rankof[$from]:--1}; rt=${rankof[$to]:--1}
          if [ "$rf" -lt 0 ] || [ "$rt" -lt 0 ]; then
            echo "$file: folder not in the layer order ($inc)"; fail=1
          elif [ "$rt" -gt "$rf" ]; then
            key="$from ${inc#ui/}"
            if [ -n "${allowed[$key]:-}" ]; then
              used["$key"]=1
            else
              echo "$file: includes $inc of a later folder; not in ui_upward_includes.txt"; fail=1
            fi
          fi ;;
      esac ;;
    platform/*|pdf/*)
      case "$inc" in
        app/*) echo "$file: includes the application ($inc)"; fail=1 ;;
        ui/grid/RuzaGridItem.h) [[ "$file" == pdf/* ]] || { echo "$file: includes $inc"; fail=1; } ;;
        ui/*) echo "$file: includes the component layer ($inc)"; fail=1 ;;
      esac ;;
  esac
done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(ui|app)/' ui platform pdf 2>/dev/null | sed -E 's/^([^:]+):[0-9]+:/\1:/')

for key in "${!allowed[@]}"; do
  if [ -z "${used[$key]:-}" ]; then
    echo "ui_upward_includes.txt: '$key' is used by no include; remove the line"; fail=1
  fi
done
pairs=${#allowed[@]}
bound=$(tr -cd '0-9' < "$bound_file" 2>/dev/null || true)
if [ -z "$bound" ]; then
  echo "ui_upward_bound.txt: no bound recorded; write the table's $pairs pairs there"; fail=1
elif [ "$pairs" -gt "$bound" ]; then
  echo "ui_upward_includes.txt: $pairs pairs, more than the bound of $bound; the table may only shrink: include a lower folder's header, or reach the later folder through a hook of the earlier one"; fail=1
elif [ "$pairs" -lt "$bound" ]; then
  echo "ui_upward_bound.txt: the table holds $pairs pairs; lower the bound from $bound to $pairs"; fail=1
fi
[ "$fail" -eq 0 ] && echo "ui includes follow the layer order"
exit "$fail"
