// The "Customize" property sheet of a frame. Started with what the bars
// use: while its window exists every toolbar is in customize mode and the
// sheet is the active one; the frame hears of each switch. Its pages come
// with the customize dialogs.
#pragma once

#include "afx/propsheet.h"

class CRuzaToolBar;

class CRuzaToolbarCustomize : public CPropertySheet {
    DECLARE_DYNAMIC(CRuzaToolbarCustomize)
public:
    explicit CRuzaToolbarCustomize(CFrameWnd* parentFrame);
    ~CRuzaToolbarCustomize() override;

    // A toolbar was shown or hidden while the sheet is open: the toolbars
    // page keeps its check mark in step (the page comes with the dialogs).
    void ShowToolBar(CRuzaToolBar* bar, BOOL show);

    // The sheet whose window exists; NULL when none does.
    static CRuzaToolbarCustomize* GetActiveSheet() { return m_pActiveSheet; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Switches every toolbar and tells the frame.
    void SwitchCustomizeMode(BOOL on);

    CFrameWnd* m_pParentFrame;
    static CRuzaToolbarCustomize* m_pActiveSheet;
};
