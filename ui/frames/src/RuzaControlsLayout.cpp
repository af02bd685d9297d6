/*
 * Ties a layout object to its host, refusing one without a window handle.
 */
#include "ui/frames/RuzaControlsLayout.h"

IMPLEMENT_DYNAMIC(CRuzaControlsLayout, CObject)

BOOL CRuzaControlsLayout::Create(CWnd* owner) {
    if (owner == nullptr || owner->GetSafeHwnd() == NULL) return FALSE;
    m_pHostWnd = owner;
    return TRUE;
}
