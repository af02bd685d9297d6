/*
 * Keeps one shared table from a UINT id to an icon handle, built on first use; storing NULL
 * removes the entry, and no icon is destroyed here.
 */
#include "ui/foundation/RuzaGlobalUIntMap.h"

#include "core/collections.h"

namespace {
CMap<UINT, UINT, HICON, HICON>& GlobalUIntMap() {
    static CMap<UINT, UINT, HICON, HICON> map(10);
    return map;
}
}  // namespace

HICON LookupInGlobalUIntMap(UINT id) {
    HICON icon = NULL;
    return GlobalUIntMap().Lookup(id, icon) ? icon : NULL;
}

void SetInGlobalUIntMap(UINT id, HICON icon) {
    if (icon == NULL)
        GlobalUIntMap().RemoveKey(id);
    else
        GlobalUIntMap().SetAt(id, icon);
}

void ClearGlobalUIntMap() {
    GlobalUIntMap().RemoveAll();
}
