// The drag source of toolbar buttons, one for the whole process: it shows
// the remove, move and copy cursors and records how the last drag went.
#pragma once

#include "afx/oledropsource.h"

class CRuzaToolbarDropSource : public COleDropSource {
public:
    CRuzaToolbarDropSource() = default;
    ~CRuzaToolbarDropSource() override;

    // Loads the cursors on the first drag. The platform's drag-started
    // flag (m_bDragStarted) then tells whether the pointer left the start
    // rectangle; a toolbar clears it before each drag and reads it after.
    BOOL OnBeginDrag(CWnd* pWnd) override;
    // Shows the remove cursor while the drag is over no toolbar; keeps the
    // Escape state.
    SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) override;
    // The copy, move or remove cursor by the effect; the platform's cursor
    // when that one could not be loaded.
    SCODE GiveFeedback(DROPEFFECT dropEffect) override;

    // The process's one instance, made on first use.
    static CRuzaToolbarDropSource& GetInstance();

    BOOL m_bDeleteOnDrop = TRUE;  // force the remove cursor (over no toolbar)
    BOOL m_bEscapePressed = FALSE;
    HCURSOR m_hcurDelete = NULL;
    HCURSOR m_hcurMove = NULL;
    HCURSOR m_hcurCopy = NULL;

private:
    BOOL m_bCursorsLoaded = FALSE;
};
