// A data object of the planner drag tests: the given bytes under a format,
// the planner's own by default.
#pragma once

#include "afx/oledataobject.h"
#include "afx/oledatasource.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"

#include <cstring>
#include <vector>

struct PlannerDragData {
    COleDataSource source;
    COleDataObject data;
    explicit PlannerDragData(const std::vector<BYTE>& bytes,
                             CLIPFORMAT format = CRuzaPlannerManagerCtrl::GetClipboardFormat()) {
        HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        if (!bytes.empty()) {
            std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
            ::GlobalUnlock(block);
        }
        source.CacheGlobalData(format, block);
        IDataObject* object = nullptr;
        source.ExternalQueryInterface(&IID_IDataObject, (void**)&object);
        data.Attach(object, TRUE);
    }
};
