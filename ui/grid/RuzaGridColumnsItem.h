// One column of the grid: header text, widths, alignment, image and the
// window attached to it.
#pragma once

#include "core/cstring.h"
#include "core/object.h"

class CWnd;

class CRuzaGridColumnsItem : public CObject {
public:
    CRuzaGridColumnsItem(LPCTSTR lpszName, int nWidth, int iImage, BOOL bHideName);
    ~CRuzaGridColumnsItem() override;

    // Bits of the text alignments m_nItemFlag and m_nAlign (0: left).
    static constexpr int kAlignRight = 0x1;
    static constexpr int kAlignCenter = 0x2;

    BOOL m_bOwnWidth;        // FALSE: the grid's OnGetColumnWidth may supply the width
    int m_nWidth;            // stored width in unscaled pixels
    CString m_strName;
    BOOL m_bTextHidden;      // the header shows its image without the text
    int m_nItemFlag;         // item text alignment: kAlignCenter, kAlignRight or 0 (left)
    int m_nAlign;            // header text alignment, the same bits
    BOOL m_bVisible;
    int m_nImage;            // -1: none
    BOOL m_bFixedWidth;      // the user cannot resize it; auto-size keeps it
    BOOL m_bMultiLineHeader;
    BOOL m_bTextTruncated;   // the header text was cut at the last drawing
    int m_nAutoWidth;        // from the last auto-size calculation
    CWnd* m_pWnd;            // owned: destroyed and deleted with the column
};
