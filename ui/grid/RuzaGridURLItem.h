// A grid item that shows its text as a hyperlink: underlined, in the link
// colour, with the hand cursor; a click opens its address with the shell.
#pragma once

#include "ui/grid/RuzaGridItem.h"

class CRuzaGridURLItem : public CRuzaGridItem {
    DECLARE_DYNCREATE(CRuzaGridURLItem)
public:
    // An editable item holding an empty string, with no address.
    CRuzaGridURLItem();
    CRuzaGridURLItem(CString strText, CString strURL, DWORD_PTR dwData = 0);
    ~CRuzaGridURLItem() override;

    void OnDrawValue(CDC* pDC, CRect rect) override;
    BOOL OnEdit(LPPOINT lptClick) override;
    BOOL OnClickValue(UINT uiMsg, CPoint point) override;
    BOOL OnSetCursor() const override;

    const CString& GetURL() const { return m_strURL; }
    void SetURL(const CString& strURL) { m_strURL = strURL; }

private:
    // The address opened on a click; when empty, the item's text is opened
    // behind the prefix "http:\\".
    CString m_strURL;
};
