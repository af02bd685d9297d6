// Which touch gestures a window wants: one want/block entry per gesture id
// from zoom to press-and-tap.
#pragma once

#include "core/object.h"
#include "user/gesture.h"

class CRuzaGestureConfig : public CObject {
public:
    // Zoom, two-finger tap and press-and-tap wanted; rotate blocked; pan
    // wants single-finger vertical panning, the gutter and inertia.
    CRuzaGestureConfig();

    // Adds want and block bits to the entry of the gesture id (a bit in
    // both ends in neither); FALSE for an id without an entry.
    BOOL Modify(DWORD id, DWORD want, DWORD block);
    void EnableRotate(BOOL enable = TRUE);
    // flags: GC_PAN (all four kinds) or any of the GC_PAN_WITH_ bits.
    void EnablePan(BOOL enable = TRUE, DWORD flags = GC_PAN_WITH_SINGLE_FINGER_VERTICALLY |
                                                     GC_PAN_WITH_GUTTER | GC_PAN_WITH_INERTIA);

    int GetCount() const { return entryCount; }
    GESTURECONFIG* GetEntries() { return entries; }
    const GESTURECONFIG* Find(DWORD id) const;

private:
    static const int kEntryCount = 5;
    GESTURECONFIG entries[kEntryCount];
    int entryCount = kEntryCount;
};
