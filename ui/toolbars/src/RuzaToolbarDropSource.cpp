/*
 * Supplies the cursors for dragging a toolbar button through one shared drop source. OnBeginDrag
 * loads them on the first drag, GiveFeedback picks one by the current drop effect, and
 * QueryContinueDrag records the Escape state before the base class decides whether the drag goes
 * on.
 */
#include "ui/toolbars/RuzaToolbarDropSource.h"

#include "afx/afx.h"
#include "res/ruza_customize_art.h"
#include "ui/foundation/RuzaLocalResource.h"

CRuzaToolbarDropSource::~CRuzaToolbarDropSource() {
    for (HCURSOR cursor : {m_hcurDelete, m_hcurMove, m_hcurCopy})
        if (cursor != NULL)
            ::DestroyCursor(cursor);
}

CRuzaToolbarDropSource& CRuzaToolbarDropSource::GetInstance() {
    static CRuzaToolbarDropSource source;
    return source;
}

BOOL CRuzaToolbarDropSource::OnBeginDrag(CWnd* pWnd) {
    if (!m_bCursorsLoaded) {
        CRuzaLocalResource local;
        HINSTANCE instance = ::AfxGetResourceHandle();
        m_hcurDelete = ::LoadCursor(instance, MAKEINTRESOURCE(IDC_RUZA_BUTTON_REMOVE));
        m_hcurMove = ::LoadCursor(instance, MAKEINTRESOURCE(IDC_RUZA_BUTTON_MOVE));
        m_hcurCopy = ::LoadCursor(instance, MAKEINTRESOURCE(IDC_RUZA_BUTTON_COPY));
        m_bCursorsLoaded = TRUE;
    }
    return COleDropSource::OnBeginDrag(pWnd);
}

SCODE CRuzaToolbarDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) {
    if (m_bDeleteOnDrop && m_hcurDelete != NULL)
        ::SetCursor(m_hcurDelete);
    m_bEscapePressed = bEscapePressed;
    return COleDropSource::QueryContinueDrag(bEscapePressed, dwKeyState);
}

SCODE CRuzaToolbarDropSource::GiveFeedback(DROPEFFECT dropEffect) {
    // An effect that is neither exactly copy nor exactly move, DROPEFFECT_NONE included, shows the
    // delete cursor.
    HCURSOR cursor = m_hcurDelete;
    if (dropEffect == DROPEFFECT_COPY)
        cursor = m_hcurCopy;
    else if (dropEffect == DROPEFFECT_MOVE)
        cursor = m_hcurMove;
    // A cursor that did not load leaves the feedback to the base class.
    if (cursor == NULL)
        return COleDropSource::GiveFeedback(dropEffect);
    ::SetCursor(cursor);
    // S_OK tells OLE that the source has set the cursor itself, so the default one is not used.
    return S_OK;
}
