// The toolbar combo that lists the installed font families: one shared,
// sorted list of descriptions for all font combos, enumerated once while
// any font combo lives; each combo lists the kinds its mask asks for.
#pragma once

#include "ui/toolbars/RuzaToolbarComboBoxButton.h"

#include <vector>

class CRuzaFontDesc;
struct tagLOGFONTW;

class CRuzaToolbarFontCombo : public CRuzaToolbarComboBoxButton {
    DECLARE_SERIAL(CRuzaToolbarFontCombo)
public:
    CRuzaToolbarFontCombo();
    CRuzaToolbarFontCombo(UINT uiID, int iImage, int nFontType = DEVICE_FONTTYPE | RASTER_FONTTYPE | TRUETYPE_FONTTYPE,
                          BYTE nCharSet = DEFAULT_CHARSET, DWORD dwStyle = CBS_DROPDOWN, int iWidth = 0,
                          BYTE nPitchAndFamily = DEFAULT_PITCH);
    ~CRuzaToolbarFontCombo() override;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CRuzaToolbarButton& src) override;
    CRuzaComboBox* CreateCombo(CWnd* pWndParent, const CRect& rect) override;

    // Adds a family to the shared list; FALSE when it is refused (Mac
    // charset, another pitch, a name already listed, a vertical face on
    // a double-byte system).
    virtual BOOL AddFont(const LOGFONT* pLogFont, int nFontType, LPCTSTR lpszScript);

    // Enumerates the screen's families into the shared list.
    void RebuildFonts();
    // Fills the items from the shared list by the font-type mask.
    void FillItems();
    int GetFontTypes() const { return m_nFontType; }
    BYTE GetCharSet() const { return m_nCharSet; }
    BYTE GetPitchAndFamily() const { return m_nPitchAndFamily; }

    // How many descriptions carry exactly this name.
    static int GetFontsCount(LPCTSTR lpszName);
    // The shared list, in ascending (name, script) order.
    static const std::vector<CRuzaFontDesc*>& GetFonts();
    static int GetLiveCount() { return m_nCount; }
    // Deletes every description.
    static void ClearFonts();

    static int CALLBACK ScreenFontEnumProc(const LOGFONT* pLogFont, const TEXTMETRIC* pMetric, DWORD nFontType,
                                           LPARAM lParam);
    static int CALLBACK PrinterFontEnumProc(const LOGFONT* pLogFont, const TEXTMETRIC* pMetric, DWORD nFontType,
                                            LPARAM lParam);

protected:
    int m_nFontType;
    BYTE m_nCharSet;
    BYTE m_nPitchAndFamily;

    static int m_nCount;  // live font combos, the default-made ones too
};
