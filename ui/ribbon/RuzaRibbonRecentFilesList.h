// The recent files of the application menu: a caption label and one entry
// per pinned file and per file of the application's recent file list,
// filled again from those lists at every layout of an empty list.
#pragma once

#include "ui/ribbon/RuzaRibbonButtonsGroup.h"

class CRuzaRibbonRecentFilesList : public CRuzaRibbonButtonsGroup {
    DECLARE_DYNCREATE(CRuzaRibbonRecentFilesList)
public:
    explicit CRuzaRibbonRecentFilesList(LPCTSTR caption = NULL);
    ~CRuzaRibbonRecentFilesList() override = default;

    // The caption; the next fill shows it.
    void SetCaption(LPCTSTR caption) { SetText(caption != NULL ? caption : _T("")); }
    void SetShowPins(BOOL show = TRUE) { m_bShowPins = show; }
    BOOL IsShowPins() const { return m_bShowPins; }

    // The label, then the pinned files, then the recent files not pinned.
    void FillList();
    // "&1 name" .. "&9 name", "1&0 name", then the bare name.
    static CString FormatItemText(int index, const CString& name);

    // ---- overrides, in slot order
    CSize GetRegularSize(CDC* pDC) override;
    void OnAfterChangeRect(CDC* pDC) override;
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnMenuKey(UINT nUpperChar) override;

private:
    BOOL m_bShowPins = FALSE;
};
