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

    // Over no toolbar: the remove cursor whatever the effect.
    void SetDeleteOnDrop(BOOL bDeleteOnDrop) { m_bDeleteOnDrop = bDeleteOnDrop; }
    // Escape was down at the last check of the drag; cleared before a drag.
    BOOL IsEscapePressed() const { return m_bEscapePressed; }
    void ClearEscapePressed() { m_bEscapePressed = FALSE; }

    enum CursorKind { kCursorDelete, kCursorMove, kCursorCopy };
    // The cursor loaded for a kind; NULL before the first drag.
    HCURSOR GetLoadedCursor(CursorKind kind) const {
        return kind == kCursorMove ? m_hcurMove : kind == kCursorCopy ? m_hcurCopy : m_hcurDelete;
    }

private:
    BOOL m_bDeleteOnDrop = TRUE;  // force the remove cursor (over no toolbar)
    BOOL m_bEscapePressed = FALSE;
    HCURSOR m_hcurDelete = NULL;
    HCURSOR m_hcurMove = NULL;
    HCURSOR m_hcurCopy = NULL;
    BOOL m_bCursorsLoaded = FALSE;
};
