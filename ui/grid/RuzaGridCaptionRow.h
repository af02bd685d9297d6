// A row that shows one caption across the whole row instead of item
// values. It is not edited, takes no typed characters and is passed over by
// keyboard navigation.
#pragma once

#include "ui/grid/RuzaGridRow.h"

class CRuzaGridCaptionRow : public CRuzaGridRow {
    DECLARE_SERIAL(CRuzaGridCaptionRow)
public:
    CRuzaGridCaptionRow();
    explicit CRuzaGridCaptionRow(const CString& strCaption, DWORD_PTR dwData = 0);
    ~CRuzaGridCaptionRow() override;

    CString GetCaption() const { return m_strCaption; }

    void OnDrawName(CDC* pDC, CRect rect) override;
    void OnPrintName(CDC* pDC, CRect rect) override;
    CString GetName() override { return m_strCaption; }
    BOOL OnEdit(LPPOINT) override { return FALSE; }
    BOOL PushChar(UINT) override { return FALSE; }
    BOOL ReadFromArchive(CArchive& ar, BOOL bQueryOnly) override;
    void WriteToArchive(CArchive& ar) override;
    BOOL CanSelect() override { return FALSE; }

protected:
    CString m_strCaption;
};
