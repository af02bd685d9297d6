// CEdit and CRichEditCtrl: the members that need more than one message.
#include "afx/editctrl.h"

#include <vector>

// These members read rich edit text by sending the control a message with a buffer sized from the
// range wanted.
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

CString CRichEditCtrl::GetSelText() const {
    CHARRANGE cr{0, 0};
    GetSel(cr);
    // A selection from 3 to 8 gives six elements: five characters and the terminating null.
    std::vector<WCHAR> buf((size_t)(cr.cpMax - cr.cpMin) + 1, 0);
    LRESULT n = SendMessage(EM_GETSELTEXT, 0, (LPARAM)buf.data());
    return CString(buf.data(), (int)n);
}

int CRichEditCtrl::GetTextRange(int nFirst, int nLast, CString& refString) const {
    // A negative end means the end of the text.
    if (nLast < 0) nLast = (int)GetTextLengthEx(GTL_DEFAULT);
    if (nLast < nFirst) {
        refString.Empty();
        return 0;
    }
    std::vector<WCHAR> buf((size_t)(nLast - nFirst) + 1, 0);
    TEXTRANGEW tr{{nFirst, nLast}, buf.data()};
    LRESULT n = SendMessage(EM_GETTEXTRANGE, 0, (LPARAM)&tr);
    refString = CString(buf.data(), (int)n);
    return (int)n;
}
