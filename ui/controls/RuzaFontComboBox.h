// The combo that owner-draws font entries: each item's data is a font
// description, drawn as the name after a small image of the font's kind.
// Inside a toolbar it is the window of the toolbar font combos, which fill
// it and own its item data; on its own it fills itself with copies from the
// toolbar font combo's enumeration and frees them with its window.
#pragma once

#include "ui/controls/RuzaComboBox.h"
#include "ui/foundation/RuzaToolBarImages.h"

class CRuzaFontComboBox : public CRuzaComboBox {
    DECLARE_DYNAMIC(CRuzaFontComboBox)
public:
    CRuzaFontComboBox();
    ~CRuzaFontComboBox() override;

    // Fills the list with copies of the descriptions a temporary toolbar
    // font combo enumerates, each name once; FALSE inside a toolbar (the
    // button fills it) or without a window.
    BOOL Setup(int nFontType = DEVICE_FONTTYPE | RASTER_FONTTYPE | TRUETYPE_FONTTYPE, BYTE nCharSet = DEFAULT_CHARSET,
               BYTE nPitchAndFamily = DEFAULT_PITCH);

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCIS) override;

    BOOL IsToolBarMode() const { return m_bToolBarMode; }
    const CRuzaToolBarImages& GetImages() const { return m_Images; }

    // The names are drawn in their own fonts while set; off by default.
    static BOOL m_bDrawUsingFont;
    // Room kept at the left of a described entry for its kind's image.
    static constexpr int kImageRoom = 22;
    // The strips of the font kinds: two images (printer, TrueType), and the
    // high-colour strip's id, which names no bitmap of the resources.
    static constexpr UINT kImagesId = 17000;
    static constexpr UINT kImagesHighColorId = 17294;
    static constexpr int kMinItemHeight = 15;

protected:
    // Toolbar mode from the parent; on its own, the fonts of every kind.
    void Init();
    // Outside toolbar mode: deletes every item's description and empties
    // the list.
    void ClearData();
    // The strip of the font kinds, loaded at the first item drawn; a
    // missing bitmap is not asked for again.
    void LoadImages();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void DrawItemImage(CDC& dc, const CRect& rect, int image);

    CRuzaToolBarImages m_Images;
    BOOL m_bToolBarMode;
};
