/*
 * Keeps a table of gesture settings with wanted and blocked bits, ready to be handed to Windows.
 * The constructor fills it with defaults, and EnableRotate and EnablePan change it through Modify,
 * which keeps the two masks of an entry from sharing a bit.
 */
#include "ui/foundation/RuzaGestureConfig.h"

namespace {
// Every single-finger pan kind, the gutter and inertia.
const DWORD kAllPanBits = GC_PAN_WITH_SINGLE_FINGER_VERTICALLY | GC_PAN_WITH_SINGLE_FINGER_HORIZONTALLY |
                          GC_PAN_WITH_GUTTER | GC_PAN_WITH_INERTIA;
}  // namespace

CRuzaGestureConfig::CRuzaGestureConfig() {
    for (int i = 0; i < kEntryCount; ++i) {
        // Relies on the gesture ids following GID_ZOOM without gaps.
        entries[i].dwID = GID_ZOOM + i;
        // Pan starts empty because EnablePan below sets its bits one by one.
        entries[i].dwWant = entries[i].dwID == GID_PAN ? 0 : 1;
        entries[i].dwBlock = 0;
    }
    EnableRotate(FALSE);
    EnablePan(TRUE, GC_PAN_WITH_SINGLE_FINGER_VERTICALLY | GC_PAN_WITH_GUTTER | GC_PAN_WITH_INERTIA);
}

const GESTURECONFIG* CRuzaGestureConfig::Find(DWORD id) const {
    for (int i = 0; i < entryCount; ++i)
        if (entries[i].dwID == id) return &entries[i];
    return NULL;
}

BOOL CRuzaGestureConfig::Modify(DWORD id, DWORD want, DWORD block) {
    GESTURECONFIG* entry = const_cast<GESTURECONFIG*>(Find(id));
    if (entry == NULL) return FALSE;
    // The request wins over earlier settings: what it wants is no longer
    // blocked and what it blocks is no longer wanted.
    entry->dwWant = (entry->dwWant | want) & ~block;
    entry->dwBlock = (entry->dwBlock | block) & ~want;
    return TRUE;
}

void CRuzaGestureConfig::EnableRotate(BOOL enable) { Modify(GID_ROTATE, enable ? 1 : 0, enable ? 0 : 1); }

void CRuzaGestureConfig::EnablePan(BOOL enable, DWORD flags) {
    if (!enable) {
        Modify(GID_PAN, 0, kAllPanBits);
        return;
    }
    // GC_PAN stands for the whole set. The loop puts each bit in want or block, never both, so the
    // constructor's call, which leaves out horizontal panning, blocks it.
    const DWORD wanted = (flags & GC_PAN) ? kAllPanBits : flags;
    DWORD want = 0, block = 0;
    for (DWORD bit : {GC_PAN_WITH_SINGLE_FINGER_VERTICALLY, GC_PAN_WITH_SINGLE_FINGER_HORIZONTALLY,
                      GC_PAN_WITH_GUTTER, GC_PAN_WITH_INERTIA}) {
        if (wanted & bit)
            want |= bit;
        else
            block |= bit;
    }
    Modify(GID_PAN, want, block);
}
