#!/usr/bin/env bash
# Checks the layering of the component layer's calls, in the built objects.
#
# The folders of ui/ stand in the order of check_includes.sh, lowest first.
# An object of a folder may need (nm's undefined symbols: calls, virtual
# tables, class data) what its own folder, a lower folder or anything
# outside the layer defines. It may need a symbol that only a later folder
# defines only where ui_upward_links.txt lists that folder and symbol: a
# lower folder reaches a higher one through an interface that it declares
# itself and the higher one implements, so the table names only what is
# left to mend, each line with its reason.
#
# The table may only shrink: ui_upward_links_bound.txt records how many
# lines it holds, as ui_upward_bound.txt does for the includes.
#
# Usage: check_links.sh <repository root> <object list>. The object list
# holds the layer's object files, one a line (the build writes it); an
# object belongs to the folder below ui.dir/ in its path, a unity batch to
# the folder in its name (ui_<folder>_<n>.cpp.o), an object of ui_afxext to
# afxext. Exits 1 listing every breach, every table line that no object
# needs any more, and a table that is not the size of its bound.
set -euo pipefail
root=${1:?repository root}
list=${2:?object list}
table="$root/tools/includecheck/ui_upward_links.txt"
bound_file="$root/tools/includecheck/ui_upward_links_bound.txt"
order=$(sed -n 's/^order=(\(.*\))$/\1/p' "$root/tools/includecheck/check_includes.sh")
[ -n "$order" ] || { echo "check_includes.sh: no folder order found"; exit 1; }

fail=0
objects=()
while IFS= read -r obj; do
  [ -z "$obj" ] && continue
  if [ ! -f "$obj" ]; then
    echo "$obj: no such object; build the layer first"; fail=1; continue
  fi
  objects+=("$obj")
done < "$list"
[ "${#objects[@]}" -gt 0 ] || { echo "$list: no objects listed"; exit 1; }
[ "$fail" -eq 0 ] || exit 1

# One line per upward need: <lower folder> <mangled symbol> <higher folders>.
needs=$(nm -P -A "${objects[@]}" | awk -v order="$order" '
  BEGIN { n = split(order, names, " "); for (i = 1; i <= n; i++) rank[names[i]] = i }
  function folder(path,   m, rest) {
    if (match(path, /\/unity\/ui_[a-z]+_[0-9]+\.cpp\.o$/)) {
      m = substr(path, RSTART + 10); sub(/_[0-9]+\.cpp\.o$/, "", m); return m
    }
    if (match(path, /\/ui_afxext\.dir\//)) return "afxext"
    if (match(path, /\/ui\.dir\/[a-z]+\//)) {
      rest = substr(path, RSTART + 8); sub(/\/.*/, "", rest); return rest
    }
    return ""
  }
  {
    obj = $1; sub(/:$/, "", obj)
    if (!(obj in of)) {
      of[obj] = folder(obj)
      if (!(of[obj] in rank)) { print "? " obj; bad = 1 }
    }
    f = of[obj]; if (!(f in rank)) next
    sym = $2; type = $3
    if (type == "U") { need[f SUBSEP sym] = 1; next }
    # Global definitions only (local ones, lower case, link to nothing).
    if (type !~ /^[ABCDGRSTVWiu]$/) next
    if (!(sym in low) || rank[f] < low[sym]) low[sym] = rank[f]
    if (index(" " at[sym] " ", " " f " ") == 0) at[sym] = (at[sym] == "" ? f : at[sym] " " f)
  }
  END {
    for (k in need) {
      split(k, p, SUBSEP)
      if ((p[2] in low) && low[p[2]] > rank[p[1]]) print p[1], p[2], at[p[2]]
    }
  }')
if grep -q '^? ' <<< "$needs"; then
  sed -n 's/^? \(.*\)/\1: object of no folder in the layer order/p' <<< "$needs"
  exit 1
fi

declare -A allowed=() used=()
while IFS= read -r line; do
  case "$line" in ''|\#*) continue ;; esac
  from=${line%% *}
  sym=${line#* }
  sym=${sym%% # *}
  allowed["$from $sym"]=1
done < "$table"

edges=0
if [ -n "$needs" ]; then
  demangled=$(cut -d' ' -f2 <<< "$needs" | c++filt)
  while IFS=$'\t' read -r from to sym; do
    edges=$((edges + 1))
    key="$from $sym"
    if [ -n "${allowed[$key]:-}" ]; then
      used["$key"]=1
    else
      echo "ui/$from needs $sym, defined only in ui/$to; not in ui_upward_links.txt"; fail=1
    fi
  done < <(paste -d'\t' <(cut -d' ' -f1 <<< "$needs") <(cut -d' ' -f3- <<< "$needs") <(printf '%s\n' "$demangled") | sort)
fi
echo "upward call edges: $edges"

for key in "${!allowed[@]}"; do
  if [ -z "${used[$key]:-}" ]; then
    echo "ui_upward_links.txt: '$key' is needed by no object; remove the line"; fail=1
  fi
done
lines=${#allowed[@]}
bound=$(tr -cd '0-9' < "$bound_file" 2>/dev/null || true)
if [ -z "$bound" ]; then
  echo "ui_upward_links_bound.txt: no bound recorded; write the table's $lines lines there"; fail=1
elif [ "$lines" -gt "$bound" ]; then
  echo "ui_upward_links.txt: $lines lines, more than the bound of $bound; the table may only shrink: call the later folder through an interface the earlier one declares"; fail=1
elif [ "$lines" -lt "$bound" ]; then
  echo "ui_upward_links_bound.txt: the table holds $lines lines; lower the bound from $bound to $lines"; fail=1
fi
[ "$fail" -eq 0 ] && echo "ui objects call along the layer order"
exit "$fail"
