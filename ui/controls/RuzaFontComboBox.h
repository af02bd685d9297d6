// The combo that owner-draws font entries: each item's data is a font
// description, drawn as the name after the room of its kind's image. Inside
// a toolbar it is the window of the toolbar font combos, which fill it;
// on its own it fills itself from the toolbar font combo's enumeration.
#pragma once

#include "ui/controls/RuzaComboBox.h"

class CRuzaFontComboBox : public CRuzaComboBox {
    DECLARE_DYNAMIC(CRuzaFontComboBox)
public:
    CRuzaFontComboBox();
    ~CRuzaFontComboBox() override;

    // Fills the list with copies of the descriptions a temporary toolbar
    // font combo enumerates; FALSE inside a toolbar (the button fills it).
    BOOL Setup(int nFontType = DEVICE_FONTTYPE | RASTER_FONTTYPE | TRUETYPE_FONTTYPE, BYTE nCharSet = DEFAULT_CHARSET,
               BYTE nPitchAndFamily = DEFAULT_PITCH);

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

    // The names are drawn in their own fonts while set; off by default.
    static BOOL m_bDrawUsingFont;
    // Room kept at the left of a described entry for its kind's image.
    static constexpr int kImageRoom = 22;

protected:
    // Deletes the descriptions of a list filled by Setup.
    void ClearData();
    BOOL IsToolbarMode() const;

    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bOwnsData;  // Setup filled the list with its own copies
};
