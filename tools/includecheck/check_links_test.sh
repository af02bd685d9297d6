#!/usr/bin/env bash
# The link check on small objects of its own: an upward need that the table
# lists passes, an unlisted one fails, and the table may only shrink.
# Usage: check_links_test.sh <C++ compiler>
set -u
here=$(cd "$(dirname "$0")" && pwd)
cxx=${1:-c++}
failures=0

# The objects, compiled once: foundation's Util calls toolbars' n::Up(int)
# (util.o; utilflat.o calls nothing upward); toolbars' Bar calls Low(),
# which foundation defines, and Both(), which foundation and controls
# define; controls' batch (edit.o) calls toolbars' Mid().
objects=$(mktemp -d)
trap 'rm -rf "$objects"' EXIT
printf 'namespace n { void Up(int); } void Low() {} void Both() {} void Util() { n::Up(1); }\n' > "$objects/util.cpp"
printf 'void Low() {} void Both() {} void Util() {}\n' > "$objects/utilflat.cpp"
printf 'void Low(); void Both(); void Mid() {} namespace n { void Up(int) { Low(); Both(); } }\n' > "$objects/bar.cpp"
printf 'void Both() {} void Mid(); void Edit() { Mid(); }\n' > "$objects/edit.cpp"
for f in util utilflat bar edit; do "$cxx" -c "$objects/$f.cpp" -o "$objects/$f.o" || exit 1; done

# case <name> <expected exit> <bound file text> <table lines...>
case_() {
  local name=$1 want=$2 bound=$3; shift 3
  local root obj
  root=$(mktemp -d)
  obj="$root/build/ui/CMakeFiles/ui.dir"
  mkdir -p "$root/tools/includecheck" "$obj/foundation/src" "$obj/toolbars/src" "$obj/unity"
  cp "$here/check_includes.sh" "$root/tools/includecheck/"
  local util=util
  [ -z "${flat:-}" ] || util=utilflat
  cp "$objects/$util.o" "$obj/foundation/src/Util.cpp.o"
  cp "$objects/bar.o" "$obj/toolbars/src/Bar.cpp.o"
  cp "$objects/edit.o" "$obj/unity/ui_${edit_folder:-controls}_0.cpp.o"
  printf '%s\n' "$obj/foundation/src/Util.cpp.o" "$obj/toolbars/src/Bar.cpp.o" \
    "$obj/unity/ui_${edit_folder:-controls}_0.cpp.o" ${extra_object:-} > "$root/objects.txt"
  printf '# comment\n' > "$root/tools/includecheck/ui_upward_links.txt"
  for line in "$@"; do printf '%s\n' "$line" >> "$root/tools/includecheck/ui_upward_links.txt"; done
  [ "$bound" = "-" ] || printf '%s\n' "$bound" > "$root/tools/includecheck/ui_upward_links_bound.txt"
  local out rc
  out=$("$here/check_links.sh" "$root" "$root/objects.txt" 2>&1); rc=$?
  rm -rf "$root"
  if [ "$rc" -ne "$want" ]; then
    echo "FAIL $name: exit $rc, expected $want"; echo "$out" | sed 's/^/    /'; failures=$((failures + 1))
  elif [ -n "${expect:-}" ] && ! grep -qF -- "$expect" <<< "$out"; then
    echo "FAIL $name: no line '$expect'"; echo "$out" | sed 's/^/    /'; failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

expect='upward call edges: 1' \
case_ "the upward call listed, bound met"   0 1 "foundation n::Up(int) # why"
expect='ui/foundation needs n::Up(int), defined only in ui/toolbars' \
case_ "the upward call not listed"          1 0
case_ "listed for another folder"           1 1 "docking n::Up(int) # why"
expect="'foundation n::Gone()' is needed by no object" \
case_ "a listed need no object has"         1 2 "foundation n::Up(int) # why" "foundation n::Gone() # why"
expect='2 lines, more than the bound of 1' \
case_ "table grown past its bound"          1 1 "foundation n::Up(int) # why" "toolbars n::Other() # why"
expect='lower the bound from 2 to 1' \
case_ "table shrunk, bound left high"       1 2 "foundation n::Up(int) # why"
expect='no bound recorded' \
case_ "no bound recorded"                   1 - "foundation n::Up(int) # why"
flat=1 \
case_ "no upward call, empty table"         0 0
expect='lower the bound from 1 to 0' flat=1 \
case_ "empty table, bound left high"        1 1
# A unity batch belongs to the folder its name names: below toolbars, its
# call of Mid() is an upward one.
expect='ui/foundation needs Mid(), defined only in ui/toolbars' edit_folder=foundation \
case_ "a batch of a lower folder"           1 1 "foundation n::Up(int) # why"
expect='Gone.cpp.o: no such object' extra_object=/nonexistent/ui.dir/foundation/src/Gone.cpp.o \
case_ "an object not built"                 1 1 "foundation n::Up(int) # why"
expect='ui_unknown_0.cpp.o: object of no folder' edit_folder=unknown \
case_ "a batch of no folder"                1 1 "foundation n::Up(int) # why"

exit $((failures > 0))
