#!/usr/bin/env bash
# The include check on small trees of its own: a listed upward include
# passes, an unlisted one fails, and the table may only shrink.
set -u
here=$(cd "$(dirname "$0")" && pwd)
failures=0

# case <name> <expected exit> <bound file text> <table lines...>
# The tree: foundation includes toolbars/Bar.h and controls/Edit.h upward.
case_() {
  local name=$1 want=$2 bound=$3; shift 3
  local root
  root=$(mktemp -d)
  mkdir -p "$root/ui/foundation" "$root/ui/toolbars" "$root/ui/controls" "$root/tools/includecheck"
  printf '#include "ui/toolbars/Bar.h"\n#include "ui/controls/Edit.h"\n' > "$root/ui/foundation/Util.cpp"
  # flat: foundation includes nothing upward
  [ -z "${flat:-}" ] || : > "$root/ui/foundation/Util.cpp"
  : > "$root/ui/toolbars/Bar.h"; : > "$root/ui/controls/Edit.h"
  printf '# comment\n' > "$root/tools/includecheck/ui_upward_includes.txt"
  for line in "$@"; do printf '%s\n' "$line" >> "$root/tools/includecheck/ui_upward_includes.txt"; done
  [ "$bound" = "-" ] || printf '%s\n' "$bound" > "$root/tools/includecheck/ui_upward_bound.txt"
  # extra: an include line of a platform/ source (the platform stands below the layer)
  if [ -n "${extra:-}" ]; then mkdir -p "$root/platform/afxext"; printf '%s\n' "$extra" > "$root/platform/afxext/Ext.h"; fi
  local out rc
  out=$("$here/check_includes.sh" "$root" 2>&1); rc=$?
  rm -rf "$root"
  if [ "$rc" -ne "$want" ]; then
    echo "FAIL $name: exit $rc, expected $want"; echo "$out" | sed 's/^/    /'; failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

case_ "both pairs listed, bound met"        0 2 "foundation toolbars/Bar.h why" "foundation controls/Edit.h why"
case_ "a pair not listed"                   1 1 "foundation toolbars/Bar.h why"
case_ "a listed pair no include uses"       1 3 "foundation toolbars/Bar.h why" "foundation controls/Edit.h why" "foundation controls/Gone.h why"
case_ "table grown past its bound"          1 1 "foundation toolbars/Bar.h why" "foundation controls/Edit.h why"
case_ "table shrunk, bound left high"       1 3 "foundation toolbars/Bar.h why" "foundation controls/Edit.h why"
case_ "no bound recorded"                   1 - "foundation toolbars/Bar.h why" "foundation controls/Edit.h why"
case_ "a pair listed twice counts once"     0 2 "foundation toolbars/Bar.h why" "foundation controls/Edit.h why" "foundation controls/Edit.h again"
extra='#include "ui/toolbars/Bar.h"' \
case_ "platform/ includes the layer"        1 2 "foundation toolbars/Bar.h why" "foundation controls/Edit.h why"
extra='#include "core/types.h"' \
case_ "platform/ includes the platform"     0 2 "foundation toolbars/Bar.h why" "foundation controls/Edit.h why"
flat=1 \
case_ "no upward include, empty table"      0 0
flat=1 \
case_ "empty table, bound left high"        1 1

exit $((failures > 0))
