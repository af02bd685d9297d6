#include "ui/toolbars/RuzaFrameSite.h"

#include "afx/mdi.h"
#include "afx/wnd.h"

#include <cstddef>
#include <typeinfo>

// A class holds its site at one place in every object of it, so the place
// is worked out once per class: the bars ask on every move of a drag.
CRuzaFrameSite* CRuzaFrameSite::Of(CWnd* wnd) {
    if (wnd == NULL)
        return NULL;
    static thread_local const std::type_info* keptType = NULL;
    static thread_local std::ptrdiff_t keptOffset = 0;
    static thread_local bool keptIsSite = false;
    const std::type_info& type = typeid(*wnd);
    if (keptType == NULL || *keptType != type) {
        CRuzaFrameSite* site = dynamic_cast<CRuzaFrameSite*>(wnd);
        keptType = &type;
        keptIsSite = site != NULL;
        keptOffset = site != NULL ? reinterpret_cast<char*>(site) - reinterpret_cast<char*>(wnd) : 0;
    }
    return keptIsSite ? reinterpret_cast<CRuzaFrameSite*>(reinterpret_cast<char*>(wnd) + keptOffset) : NULL;
}

BOOL CRuzaFrameSite::IsMDIChildSite(CWnd* wnd) {
    return Of(wnd) != NULL && wnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd));
}

BOOL CRuzaFrameSite::IsMDIFrameSite(CWnd* wnd) {
    return Of(wnd) != NULL && wnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd));
}
