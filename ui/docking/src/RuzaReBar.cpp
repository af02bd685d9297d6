#include "ui/docking/RuzaReBar.h"

#include "controls/rebar.h"
#include "ui/foundation/RuzaSystemData.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRuzaReBar, CRuzaControlBar)

void CRuzaReBar::GetControlBarList(CObList& list, CRuntimeClass* barClass) {
    if (GetSafeHwnd() == NULL)
        return;
    const int count = (int)SendMessage(RB_GETBANDCOUNT, 0, 0);
    for (int band = 0; band < count; ++band) {
        REBARBANDINFO info = {};
        // The system data's record size is that of 32-bit programs; the
        // platform's record holds 64-bit handles, so the whole record goes.
        info.cbSize = std::max<UINT>(GetGlobalData().GetRebarBandInfoSize(), sizeof(info));
        info.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
        if (!SendMessage(RB_GETBANDINFO, (WPARAM)band, (LPARAM)&info))
            continue;
        auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, CWnd::FromHandlePermanent(info.hwndChild));
        if (bar != NULL && (barClass == NULL || bar->GetRuntimeClass() == barClass))
            list.AddTail(bar);
    }
}
