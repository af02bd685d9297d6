/*
 * Shows custom copy and move cursors during a drag and owns them, destroying both on Reset or
 * destruction.
 */
#include "ui/planner/RuzaPlannerDropSource.h"

#include "gdi/wingdi.h"
#include "user/cursor.h"

CRuzaPlannerDropSource::~CRuzaPlannerDropSource() { Reset(); }

SCODE CRuzaPlannerDropSource::GiveFeedback(DROPEFFECT dropEffect) {
    // SCROLL rides along with the effect it scrolls for.
    const DROPEFFECT effect = dropEffect & ~DROPEFFECT_SCROLL;
    HCURSOR hCursor = NULL;
    if (effect == DROPEFFECT_COPY) hCursor = m_hCopyCursor;
    else if (effect == DROPEFFECT_MOVE) hCursor = m_hMoveCursor;
    // Without a custom cursor the base class gets the original effect, scroll bit included.
    if (hCursor == NULL) return COleDropSource::GiveFeedback(dropEffect);
    ::SetCursor(hCursor);
    return S_OK;
}

void CRuzaPlannerDropSource::Reset() {
    if (m_hCopyCursor != NULL) ::DestroyCursor(m_hCopyCursor);
    // Both members may hold the same handle, which must be destroyed only once.
    if (m_hMoveCursor != NULL && m_hMoveCursor != m_hCopyCursor) ::DestroyCursor(m_hMoveCursor);
    m_hCopyCursor = m_hMoveCursor = NULL;
}
