#include "ui/controls/RuzaToolbarFontCombo.h"

#include "afx/wnd.h"
#include "afx/app.h"
#include "afx/commdlg.h"
#include "ui/controls/RuzaFontComboBox.h"
#include "ui/toolbars/RuzaFontDesc.h"

#include <algorithm>
#include <cwchar>
#include <string>

IMPLEMENT_SERIAL(CRuzaToolbarFontCombo, CRuzaToolbarComboBoxButton, 1)

int CRuzaToolbarFontCombo::m_nCount = 0;

namespace {
// The shared list, sorted by (name, script): the descriptions of one name
// lie together and are found by a binary search.
std::vector<CRuzaFontDesc*>& FontList() {
    static std::vector<CRuzaFontDesc*> list;
    return list;
}
// Set once two descriptions of the list carry one name; cleared with the
// list.
BOOL& FontListMayShareNames() {
    static BOOL mayShare = FALSE;
    return mayShare;
}
// The first character of a vertical face on double-byte systems.
constexpr wchar_t kVerticalFacePrefix = L'@';
// Styles the font-name list adds to the button's.
constexpr DWORD kFontListStyle = CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
constexpr int kFontTypeMask = 0x7;
constexpr int kOutlineMask = 0x70000;

// Names alone, ordinal: the search of GetFontsCount.
struct NameOrder {
    bool operator()(const CRuzaFontDesc* desc, LPCTSTR name) const { return std::wcscmp(desc->m_strName, name) < 0; }
    bool operator()(LPCTSTR name, const CRuzaFontDesc* desc) const { return std::wcscmp(name, desc->m_strName) < 0; }
};

// (name, script) ascending, ordinal.
BOOL ComesBefore(const CRuzaFontDesc& a, const CRuzaFontDesc& b) {
    const int byName = std::wcscmp(a.m_strName, b.m_strName);
    return byName < 0 || (byName == 0 && std::wcscmp(a.m_strScript, b.m_strScript) < 0);
}
}  // namespace

CRuzaToolbarFontCombo::CRuzaToolbarFontCombo()
    : m_nFontType(DEVICE_FONTTYPE | RASTER_FONTTYPE | TRUETYPE_FONTTYPE),
      m_nCharSet(DEFAULT_CHARSET),
      m_nPitchAndFamily(DEFAULT_PITCH) {
    ++m_nCount;
}

CRuzaToolbarFontCombo::CRuzaToolbarFontCombo(UINT uiID, int iImage, int nFontType, BYTE nCharSet, DWORD dwStyle,
                                             int iWidth, BYTE nPitchAndFamily)
    : CRuzaToolbarComboBoxButton(uiID, iImage, dwStyle, iWidth),
      m_nFontType(nFontType),
      m_nCharSet(nCharSet),
      m_nPitchAndFamily(nPitchAndFamily) {
    ++m_nCount;
    // A default-made combo counts as a user without enumerating: the list
    // is filled whenever it is empty, not only for the first user.
    if (FontList().empty())
        RebuildFonts();
    FillItems();
}

CRuzaToolbarFontCombo::~CRuzaToolbarFontCombo() {
    if (--m_nCount <= 0) {
        m_nCount = 0;
        ClearFonts();
    }
}

const std::vector<CRuzaFontDesc*>& CRuzaToolbarFontCombo::GetFonts() { return FontList(); }

void CRuzaToolbarFontCombo::ClearFonts() {
    for (CRuzaFontDesc* desc : FontList())
        delete desc;
    FontList().clear();
    FontListMayShareNames() = FALSE;
}

int CRuzaToolbarFontCombo::GetFontsCount(LPCTSTR lpszName) {
    if (lpszName == NULL)
        return 0;
    const std::vector<CRuzaFontDesc*>& list = FontList();
    const auto range = std::equal_range(list.begin(), list.end(), lpszName, NameOrder());
    return (int)(range.second - range.first);
}

void CRuzaToolbarFontCombo::RebuildFonts() {
    LOGFONT lf{};
    lf.lfCharSet = m_nCharSet;
    CWindowDC dc(NULL);
    ::EnumFontFamiliesEx(dc.GetSafeHdc(), &lf, (FONTENUMPROC)ScreenFontEnumProc, (LPARAM)this, 0);
    // Then the fonts of the application's default printer, when there is one.
    CPrintDialog printer(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION);
    CWinApp* app = AfxGetApp();
    const BOOL found = app != NULL ? app->GetPrinterDeviceDefaults(&printer.m_pd) : printer.GetDefaults();
    if (!found)
        return;
    HDC hdc = printer.m_pd.hDC != NULL ? printer.m_pd.hDC : printer.CreatePrinterDC();
    if (hdc == NULL)
        return;
    printer.m_pd.hDC = NULL;
    ::EnumFontFamiliesEx(hdc, &lf, (FONTENUMPROC)PrinterFontEnumProc, (LPARAM)this, 0);
    ::DeleteDC(hdc);
}

int CALLBACK CRuzaToolbarFontCombo::PrinterFontEnumProc(const LOGFONT* pLogFont, const TEXTMETRIC*, DWORD nFontType,
                                                         LPARAM lParam) {
    auto* combo = reinterpret_cast<CRuzaToolbarFontCombo*>(lParam);
    if (combo == NULL || pLogFont == NULL)
        return 1;
    const auto* full = reinterpret_cast<const ENUMLOGFONTEX*>(pLogFont);
    combo->AddFont(pLogFont, (int)nFontType, full->elfScript);
    return 1;
}

int CALLBACK CRuzaToolbarFontCombo::ScreenFontEnumProc(const LOGFONT* pLogFont, const TEXTMETRIC* pMetric,
                                                        DWORD nFontType, LPARAM lParam) {
    auto* combo = reinterpret_cast<CRuzaToolbarFontCombo*>(lParam);
    if (combo == NULL || pLogFont == NULL)
        return 1;
    int type = (int)nFontType;
    const auto* metric = reinterpret_cast<const NEWTEXTMETRICEX*>(pMetric);
    const DWORD flags = metric != NULL ? metric->ntmTm.ntmFlags : 0;
    if ((type & TRUETYPE_FONTTYPE) != 0 || (flags & (NTM_PS_OPENTYPE | NTM_TT_OPENTYPE | NTM_TYPE1)) != 0) {
        type = TRUETYPE_FONTTYPE;
        if ((flags & NTM_PS_OPENTYPE) != 0)
            type |= CRuzaFontDesc::kPostScriptOpenType;
        if ((flags & NTM_TT_OPENTYPE) != 0)
            type |= CRuzaFontDesc::kTrueTypeOpenType;
        if ((flags & NTM_TYPE1) != 0)
            type |= CRuzaFontDesc::kType1;
    }
    const auto* full = reinterpret_cast<const ENUMLOGFONTEX*>(pLogFont);
    combo->AddFont(pLogFont, type, full->elfScript);
    return 1;
}

BOOL CRuzaToolbarFontCombo::AddFont(const LOGFONT* pLogFont, int nFontType, LPCTSTR lpszScript) {
    if (pLogFont == NULL || pLogFont->lfCharSet == MAC_CHARSET)
        return FALSE;
    if (m_nPitchAndFamily != 0 && (m_nPitchAndFamily & pLogFont->lfPitchAndFamily) == 0)
        return FALSE;
    const LPCTSTR name = pLogFont->lfFaceName;
    // Families come in name order: a name after the last one is new
    // without a search.
    const std::vector<CRuzaFontDesc*>& sorted = FontList();
    const BOOL afterLast = sorted.empty() || std::wcscmp(sorted.back()->m_strName, name) < 0;
    if (!afterLast && GetFontsCount(name) > 0)
        return FALSE;
    if (name[0] == kVerticalFacePrefix && ::GetSystemMetrics(SM_DBCSENABLED))
        return FALSE;
    auto* desc = new CRuzaFontDesc(name, lpszScript, pLogFont->lfCharSet, pLogFont->lfPitchAndFamily,
                                   nFontType & kFontTypeMask, nFontType & kOutlineMask);
    // A name after the last one goes to the end; another from the tail,
    // right after the last one that comes before it.
    std::vector<CRuzaFontDesc*>& list = FontList();
    if (afterLast) {
        list.push_back(desc);
        return TRUE;
    }
    size_t at = list.size();
    while (at > 0 && !ComesBefore(*list[at - 1], *desc))
        --at;
    if ((at > 0 && list[at - 1]->m_strName == desc->m_strName) ||
        (at < list.size() && list[at]->m_strName == desc->m_strName))
        FontListMayShareNames() = TRUE;
    list.insert(list.begin() + (long)at, desc);
    return TRUE;
}

void CRuzaToolbarFontCombo::FillItems() {
    const BOOL window = m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL;
    // An empty combo without a window takes the texts straight: the
    // list's texts are unique, so AddItem's search finds nothing.
    const BOOL fresh = !window && m_lstItems.IsEmpty();
    const std::vector<CRuzaFontDesc*>& list = FontList();
    // Descriptions of one name lie side by side: each neighbouring pair is
    // compared once, the answer carried to the next description; a list
    // whose names are all different (AddFont keeps them so) compares none.
    const BOOL compareNames = FontListMayShareNames();
    BOOL sameAsPrevious = FALSE;
    for (size_t index = 0; index < list.size(); ++index) {
        CRuzaFontDesc* desc = list[index];
        const BOOL sameAsNext =
            compareNames && index + 1 < list.size() && list[index + 1]->m_strName == desc->m_strName;
        const BOOL shared = sameAsPrevious || sameAsNext;
        sameAsPrevious = sameAsNext;
        if ((desc->m_nType & m_nFontType) == 0)
            continue;
        if (!fresh) {
            AddItem(shared ? desc->GetFullName() : desc->m_strName, (DWORD_PTR)desc);
            continue;
        }
        // The name goes into the list without a copy in between.
        if (shared)
            m_lstItems.AddTail(desc->GetFullName());
        else
            m_lstItems.AddTail(desc->m_strName);
        m_lstItemData.AddTail((DWORD_PTR)desc);
    }
    if (fresh && m_strEdit.IsEmpty() && !m_lstItems.IsEmpty())
        m_strEdit = m_lstItems.GetHead();
}

CRuzaComboBox* CRuzaToolbarFontCombo::CreateCombo(CWnd* pWndParent, const CRect& rect) {
    auto* combo = new CRuzaFontComboBox;
    if (!combo->Create(m_dwStyle | kFontListStyle, rect, pWndParent, m_nID)) {
        delete combo;
        return NULL;
    }
    return combo;
}

void CRuzaToolbarFontCombo::CopyFrom(const CRuzaToolbarButton& src) {
    CRuzaToolbarComboBoxButton::CopyFrom(src);
    const auto* other = DYNAMIC_DOWNCAST(CRuzaToolbarFontCombo, const_cast<CRuzaToolbarButton*>(&src));
    if (other == NULL || other == this)
        return;
    m_nCharSet = other->m_nCharSet;
    m_nFontType = other->m_nFontType;
    m_nPitchAndFamily = other->m_nPitchAndFamily;
}

void CRuzaToolbarFontCombo::Serialize(CArchive& ar) {
    // The button part, then the font combo's own fields: no items.
    CRuzaToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (LONG)m_iWidth << (DWORD)m_dwStyle << (LONG)m_iSelIndex << m_strEdit << (LONG)m_nDropDownHeight
           << (LONG)m_nFontType << (BYTE)m_nCharSet;
        return;
    }
    LONG width = 0, selected = 0, dropDownHeight = 0, fontType = 0;
    DWORD style = 0;
    BYTE charSet = 0;
    CString text;
    ar >> width >> style >> selected >> text >> dropDownHeight >> fontType >> charSet;
    m_iWidth = (int)width;
    m_rect.right = m_rect.left + m_iWidth;
    m_dwStyle = style;
    m_strEdit = text;
    m_nDropDownHeight = (int)dropDownHeight;
    m_nFontType = (int)fontType;
    m_nCharSet = charSet;
    if (FontList().empty())
        RebuildFonts();
    RemoveAllItems();
    m_strEdit = text;
    FillItems();
    m_iSelIndex = -1;
    SelectItem((int)selected);
}
