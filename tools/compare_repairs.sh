#!/usr/bin/env bash
# Repairs every file given (folders: every file in them) with two builds of
# bench/pdf/repair_file and compares the results byte for byte, with the
# exit status and the error text of each run.
#
#   tools/compare_repairs.sh OLD_REPAIR_FILE NEW_REPAIR_FILE FILE_OR_FOLDER...
#
# Prints one line a file that differs and a count at the end; exits 1 when
# any differs.
set -uo pipefail
if [ $# -lt 3 ]; then
    echo "usage: $0 OLD_REPAIR_FILE NEW_REPAIR_FILE FILE_OR_FOLDER..." >&2
    exit 2
fi
old=$1
new=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

files=()
for arg in "$@"; do
    if [ -d "$arg" ]; then
        while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$arg" -maxdepth 1 -type f -print0 | sort -z)
    else
        files+=("$arg")
    fi
done

same=0
differ=0
for f in "${files[@]}"; do
    rm -f "$work/old.pdf" "$work/new.pdf"
    "$old" "$f" "$work/old.pdf" >"$work/old.txt" 2>&1
    oldStatus=$?
    "$new" "$f" "$work/new.pdf" >"$work/new.txt" 2>&1
    newStatus=$?
    why=""
    [ "$oldStatus" = "$newStatus" ] || why="$why status $oldStatus/$newStatus;"
    cmp -s "$work/old.txt" "$work/new.txt" || why="$why error text;"
    if [ -e "$work/old.pdf" ] || [ -e "$work/new.pdf" ]; then
        cmp -s "$work/old.pdf" "$work/new.pdf" || why="$why output bytes;"
    fi
    if [ -n "$why" ]; then
        echo "DIFFERS $f:$why"
        differ=$((differ + 1))
    else
        same=$((same + 1))
    fi
done
echo "$same same, $differ differ"
[ "$differ" -eq 0 ]
