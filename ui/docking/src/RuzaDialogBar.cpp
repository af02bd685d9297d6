/*
 * Builds a dockable bar from a dialog template and scrolls its controls when the bar is smaller
 * than the template. Creation runs in one pass: the template bytes are parsed into a plain
 * structure, a font is chosen, the window is created and sized, the controls are added, and
 * WM_INITDIALOG is sent last. Scrolling shares three values: m_sizeDefault (the content size, zero
 * while scrolling is off), m_scrollRange and m_scrollPos. AdjustScrollRange works out the range,
 * ScrollClient and OnPanGesture turn input into steps, and ScrollBy clamps each step and moves the
 * child windows. Painting and colours go through m_Impl and the visual manager when that style is
 * on.
 */
#include "ui/docking/RuzaDialogBar.h"

#include "controls/commctrl.h"

#include "ui/docking/RuzaDockingBarScrollButton.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <vector>

IMPLEMENT_SERIAL(CRuzaDialogBar, CRuzaDockingControlBar, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CRuzaDialogBar, CRuzaDockingControlBar)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONDOWN()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_INITDIALOG, &CRuzaDialogBar::OnInitDialog)
    ON_REGISTERED_MESSAGE(RUZA_CHANGEVISUALMANAGER, &CRuzaDialogBar::OnChangeVisualManager)
END_MESSAGE_MAP()

namespace {

// Scroll codes of one axis (the low or high byte of ScrollClient's code).
constexpr UINT kRuzaDialogBarLineBack = 0;
constexpr UINT kRuzaDialogBarLineForward = 1;
constexpr UINT kRuzaDialogBarPageBack = 2;
constexpr UINT kRuzaDialogBarPageForward = 3;
// 4 and 5 are not used here: ScrollClient's step returns 0 for them, as it does for 0xFF, which
// callers pass for an axis that should stay put.
constexpr UINT kRuzaDialogBarToStart = 6;
constexpr UINT kRuzaDialogBarToEnd = 7;
// Caption buttons' hit codes that belong to the bar.
constexpr UINT kRuzaDialogBarButtonHits[] = {19, 9, 8};

// A dialog template read with bounds: every read past the end fails.
class CRuzaDialogBarTemplateReader {
public:
    CRuzaDialogBarTemplateReader(const BYTE* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
    BOOL Ok() const { return m_ok; }
    // Assembled from single bytes, low byte first, so the data needs no alignment: 0x34 0x12 gives
    // 0x1234. A failed read gives 0, which also ends the string loops.
    WORD Word() {
        if (!Need(2)) return 0;
        const WORD w = (WORD)(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
        m_pos += 2;
        return w;
    }
    DWORD Dword() {
        // The low word is read in its own statement because C++ does not fix the order in which
        // the operands of | are evaluated.
        const DWORD lo = Word();
        return lo | ((DWORD)Word() << 16);
    }
    BYTE Byte() { return Need(1) ? m_bytes[m_pos++] : 0; }
    // A string, or an ordinal (0xFFFF then the id; *ordinal -1 for strings).
    CString StringOrOrdinal(int* ordinal) {
        *ordinal = -1;
        // A first word of 0 is an empty string: the loop does not run, just that word is consumed
        // and *ordinal stays -1.
        const WORD first = Word();
        if (first == 0xFFFF) {
            *ordinal = Word();
            return CString();
        }
        CString text;
        for (WORD c = first; m_ok && c != 0; c = Word()) text += (wchar_t)c;
        return text;
    }
    CString String() {
        CString text;
        for (WORD c = Word(); m_ok && c != 0; c = Word()) text += (wchar_t)c;
        return text;
    }
    // Counts from the start of the template, not from the memory address: at position 18 it skips
    // 2 bytes, at 20 none.
    void AlignDword() { Skip((4 - m_pos % 4) % 4); }
    // Returns a pointer into the caller's buffer, valid no longer than that buffer, or NULL when
    // fewer than n bytes remain.
    const BYTE* Skip(size_t n) {
        if (!Need(n)) return NULL;
        const BYTE* at = m_bytes + m_pos;
        m_pos += n;
        return at;
    }

private:
    // m_pos never passes m_size, so the subtraction cannot wrap. Failure sticks: after one bad
    // read every later one fails too, which lets the parser read many fields and test Ok() once.
    BOOL Need(size_t n) {
        if (!m_ok || m_bytes == NULL || n > m_size - m_pos) m_ok = FALSE;
        return m_ok;
    }
    const BYTE* m_bytes;
    size_t m_size;
    size_t m_pos = 0;
    BOOL m_ok = TRUE;
};

struct CRuzaDialogBarItem {
    DWORD style = 0;
    DWORD exStyle = 0;
    CRect rect;  // dialog units
    UINT id = 0;
    CString className;
    // -1 means the class is given by className; otherwise className is empty and this number
    // selects a predefined class.
    int classOrdinal = -1;
    CString text;
    std::vector<BYTE> extra;
};

struct CRuzaDialogBarTemplate {
    DWORD style = 0;
    CSize size;  // dialog units
    // Stays 0 when the template has no DS_SETFONT, and CreateIndirect then falls back to a stock
    // font.
    WORD pointSize = 0;
    int weight = FW_NORMAL;
    BOOL italic = FALSE;
    BYTE charset = DEFAULT_CHARSET;
    CString face;
    std::vector<CRuzaDialogBarItem> items;
};

// Reads both template formats, plain and extended. Returns FALSE on truncated data or a negative
// dialog size; out may then be partly filled, so the caller must discard it.
BOOL RuzaDialogBarParse(const void* data, size_t size, CRuzaDialogBarTemplate& out) {
    CRuzaDialogBarTemplateReader r(static_cast<const BYTE*>(data), size);
    const WORD version = r.Word();
    const WORD signature = r.Word();
    // An extended template starts with the words 1 and 0xFFFF. In a plain one the same four bytes
    // are the style, so the reader is restarted before the real parse.
    const BOOL ex = version == 1 && signature == 0xFFFF;
    r = CRuzaDialogBarTemplateReader(static_cast<const BYTE*>(data), size);
    if (ex) {
        r.Dword();  // version and signature
        r.Dword();  // help id
        r.Dword();  // extended style
        out.style = r.Dword();
    } else {
        // The plain format stores the style before the extended style, the extended format the
        // other way round. The dialog's own extended style is dropped in both.
        out.style = r.Dword();
        r.Dword();
    }
    const WORD count = r.Word();
    // The dialog's x and y are read just to step over them; the bar's position comes from docking.
    r.Word();
    r.Word();
    out.size.cx = (short)r.Word();
    out.size.cy = (short)r.Word();
    int ordinal = -1;
    r.StringOrOrdinal(&ordinal);  // menu
    r.StringOrOrdinal(&ordinal);  // class
    r.String();                   // title
    // The font fields are present only with this style bit. Reading them without it would shift
    // everything that follows.
    if ((out.style & DS_SETFONT) != 0) {
        out.pointSize = r.Word();
        if (ex) {
            out.weight = r.Word();
            out.italic = r.Byte();
            out.charset = r.Byte();
        }
        out.face = r.String();
    }
    if (!r.Ok() || out.size.cx < 0 || out.size.cy < 0) return FALSE;
    for (WORD i = 0; i < count; ++i) {
        CRuzaDialogBarItem item;
        // Each item starts on a DWORD boundary, and the variable-length strings before it can end
        // anywhere.
        r.AlignDword();
        if (ex) {
            r.Dword();
            item.exStyle = r.Dword();
            item.style = r.Dword();
        } else {
            item.style = r.Dword();
            item.exStyle = r.Dword();
        }
        const short x = (short)r.Word(), y = (short)r.Word(), cx = (short)r.Word(), cy = (short)r.Word();
        item.rect = CRect(x, y, x + cx, y + cy);
        // Control ids are 32 bits wide in the extended format and 16 in the plain one; the wrong
        // width would misplace the class name.
        item.id = ex ? r.Dword() : r.Word();
        item.className = r.StringOrOrdinal(&item.classOrdinal);
        int textOrdinal = -1;
        item.text = r.StringOrOrdinal(&textOrdinal);
        // A numeric text names a resource, such as a static control's icon. It is kept in the
        // "#number" form that resource lookups accept: 101 becomes "#101".
        if (textOrdinal >= 0) item.text.Format(L"#%d", textOrdinal);
        const WORD extra = r.Word();
        // The bytes are copied, so the parsed item does not depend on the template's memory.
        if (const BYTE* bytes = extra != 0 ? r.Skip(extra) : NULL) item.extra.assign(bytes, bytes + extra);
        if (!r.Ok()) return FALSE;
        out.items.push_back(std::move(item));
    }
    return TRUE;
}

// Maps the class ordinals of dialog templates to window class names. An unknown ordinal gives
// NULL, and CreateIndirect leaves that control out instead of failing.
LPCWSTR RuzaDialogBarPredefinedClass(int ordinal) {
    switch (ordinal) {
    case 0x80: return L"Button";
    case 0x81: return L"Edit";
    case 0x82: return L"Static";
    case 0x83: return L"ListBox";
    case 0x84: return L"ScrollBar";
    case 0x85: return L"ComboBox";
    default: return NULL;
    }
}

// Horizontal and vertical dialog base units of a font.
CSize RuzaDialogBarBaseUnits(HFONT font) {
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    // The previous font is selected back before the DC goes away, so the caller's font is not left
    // selected in a DC.
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), font);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    const CSize letters = dc.GetTextExtent(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    ::SelectObject(dc.GetSafeHdc(), old);
    // The average letter width, rounded: 52 letters 338 pixels wide give 338 / 26 = 13, then (13 +
    // 1) / 2 = 7 for an average of 6.5. The lower bound of 1 keeps a failed measurement from
    // collapsing the layout to zero.
    const int x = std::max(1, (int)((letters.cx / 26 + 1) / 2));
    return CSize(x, std::max(1, (int)metrics.tmHeight));
}

}  // namespace

CRuzaDialogBar::CRuzaDialogBar() : m_bOwnBackground(FALSE), m_Impl(*this) {
}

CRuzaDialogBar::~CRuzaDialogBar() {
    // CreateIndirect keeps its stock fallback font in a local variable, so m_hFont holds just a
    // font it created. The controls use the handle without owning it.
    if (m_hFont != NULL) ::DeleteObject(m_hFont);
}

BOOL CRuzaDialogBar::Create(LPCTSTR caption, CWnd* parent, BOOL hasCaption, UINT templateId, UINT style, UINT id,
                            DWORD tabbedStyle, DWORD barStyle) {
    return Create(caption, parent, hasCaption, MAKEINTRESOURCE(templateId), style, id, tabbedStyle, barStyle);
}

// Finds the dialog resource in the current resource module and hands its bytes to CreateIndirect.
// Returns FALSE when the name is NULL or not found.
BOOL CRuzaDialogBar::Create(LPCTSTR caption, CWnd* parent, BOOL hasCaption, LPCTSTR templateName, UINT style,
                            UINT id, DWORD tabbedStyle, DWORD barStyle) {
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC resource = templateName != NULL ? ::FindResource(module, templateName, RT_DIALOG) : NULL;
    if (resource == NULL) return FALSE;
    const void* bytes = ::LockResource(::LoadResource(module, resource));
    const size_t size = ::SizeofResource(module, resource);
    // An integer resource name is a number in pointer form and must not be read as text. A real
    // string is copied, since the caller's may not outlive the call. Either way the name has to be
    // set before CreateIndirect, whose WM_INITDIALOG uses it.
    if (IS_INTRESOURCE(templateName)) {
        m_lpszTemplateName = templateName;
    } else {
        m_strTemplateName = templateName;
        m_lpszTemplateName = m_strTemplateName;
    }
    return CreateIndirect(caption, parent, hasCaption, bytes, size, style, id, tabbedStyle, barStyle);
}

BOOL CRuzaDialogBar::CreateIndirect(LPCTSTR caption, CWnd* parent, BOOL hasCaption, const void* dialogTemplate,
                                    size_t size, UINT style, UINT id, DWORD tabbedStyle, DWORD barStyle) {
    CRuzaDialogBarTemplate parsed;
    // The template is parsed before any window exists, so malformed data fails with nothing to
    // undo. A bar that already has a window is refused.
    if (GetSafeHwnd() != NULL || dialogTemplate == NULL || !RuzaDialogBarParse(dialogTemplate, size, parsed))
        return FALSE;
    if (parsed.pointSize != 0 && parsed.pointSize != 0x7FFF) {
        CDC dc;
        dc.CreateCompatibleDC(NULL);
        const int dpi = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
        // A negative height asks for character height rather than cell height: 9 points at 96 dpi
        // give -12.
        m_hFont = ::CreateFont(-::MulDiv(parsed.pointSize, dpi, 72), 0, 0, 0, parsed.weight, parsed.italic, FALSE, FALSE,
                               parsed.charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, parsed.face);
    }
    HFONT font = m_hFont != NULL ? m_hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    const CSize base = RuzaDialogBarBaseUnits(font);
    auto toPixels = [&base](const CRect& units) {
        // A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the
        // base height. With a base of 6 x 13, a right edge of 50 becomes 75 and a bottom of 14
        // becomes 23. Edges are converted, so a control's size is the difference of two rounded
        // edges.
        return CRect(::MulDiv(units.left, base.cx, 4), ::MulDiv(units.top, base.cy, 8),
                     ::MulDiv(units.right, base.cx, 4), ::MulDiv(units.bottom, base.cy, 8));
    };
    const CRect content = toPixels(CRect(CPoint(0, 0), parsed.size));
    if (!CreateEx(0, caption, parent, content, hasCaption, id, style, tabbedStyle, barStyle)) return FALSE;
    // The template's controls are of the standard classes.
    ::InitCommonControls();
    // The client area takes the template's size.
    CRect window, client;
    GetWindowRect(window);
    GetClientRect(client);
    // Window size minus client size is what the borders and caption take. With a 200 x 150 window,
    // a 190 x 120 client area and 180 x 100 content, the window becomes 190 x 130.
    SetWindowPos(NULL, 0, 0, content.Width() + window.Width() - client.Width(),
                 content.Height() + window.Height() - client.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessage(WM_SETFONT, (WPARAM)font, FALSE);
    for (const CRuzaDialogBarItem& item : parsed.items) {
        LPCWSTR cls = item.classOrdinal >= 0 ? RuzaDialogBarPredefinedClass(item.classOrdinal) : (LPCWSTR)item.className;
        if (cls == NULL) continue;
        const CRect at = toPixels(item.rect);
        HWND control = ::CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, cls, item.text, item.style | WS_CHILD,
                                        at.left, at.top, at.Width(), at.Height(), m_hWnd, (HMENU)(UINT_PTR)item.id,
                                        AfxGetInstanceHandle(),
                                        item.extra.empty() ? NULL : (LPVOID)item.extra.data());
        if (control == NULL) {
            // With DS_NOFAILCREATE the template accepts missing controls. Without it one failed
            // control takes down the whole bar, so the caller never gets a half-built one.
            if ((parsed.style & DS_NOFAILCREATE) != 0) continue;
            DestroyWindow();
            return FALSE;
        }
        ::SendMessage(control, WM_SETFONT, (WPARAM)font, FALSE);
    }
    // Sent after the last control is created, because the handler fills them. The handler may also
    // destroy the bar, hence the window check in the return value.
    SendMessage(WM_INITDIALOG, 0, 0);
    return GetSafeHwnd() != NULL;
}

int CRuzaDialogBar::OnCreate(LPCREATESTRUCT lpcs) {
    if (CRuzaDockingControlBar::OnCreate(lpcs) == -1) return -1;
    return m_Impl.OnCreate();
}

LRESULT CRuzaDialogBar::OnInitDialog(WPARAM, LPARAM) {
    // Loads the initial contents stored with the dialog resource, such as combo box entries. It
    // runs before UpdateData so that the data exchange can select among them. A bar made directly
    // from template bytes may have no name and skips this.
    if (m_lpszTemplateName != NULL) ExecuteDlgInit(m_lpszTemplateName);
    UpdateData(FALSE);
    // No OLE control manager on this platform: the template's OLE data is
    // not used.
    if (m_Impl.IsVisualManagerStyle()) {
        m_Impl.EnableVisualManagerStyle(TRUE, FALSE, NULL);
        m_Impl.EnableTransparentStaticCtrls(FALSE);
    }
    // Records the full content size, which switches scrolling on. Until then m_sizeDefault is zero
    // and the scroll functions return at once, so the WM_SIZE messages during creation do not
    // scroll anything.
    if (m_bScrollEnabled) {
        CRect client;
        GetClientRect(client);
        m_sizeDefault = client.Size();
    }
    return TRUE;
}

void CRuzaDialogBar::OnSize(UINT type, int cx, int cy) {
    CRuzaDockingControlBar::OnSize(type, cx, cy);
    AdjustControlsLayout();
}

// WM_DESTROY reaches a parent before its children are destroyed, so the wrappers are cleared while
// the control windows still exist.
void CRuzaDialogBar::OnDestroy() {
    m_Impl.ClearOwnedWrappers();
    CRuzaDockingControlBar::OnDestroy();
}

// A NULL brush from m_Impl means it has no colour for this control, and the standard handling
// decides.
HBRUSH CRuzaDialogBar::OnCtlColor(CDC* dc, CWnd* control, UINT ctlType) {
    if (m_Impl.IsVisualManagerStyle()) {
        if (HBRUSH brush = m_Impl.OnCtlColor(dc, control, ctlType)) return brush;
    }
    return CWnd::OnCtlColor(dc, control, ctlType);
}

LRESULT CRuzaDialogBar::OnChangeVisualManager(WPARAM wParam, LPARAM lParam) {
    if (m_Impl.IsVisualManagerStyle()) m_Impl.OnChangeVisualManager();
    return CRuzaDockingControlBar::OnChangeVisualManager(wParam, lParam);
}

// Tells whether a client point lies on the bar's own parts (caption, caption buttons, scroll
// buttons) rather than on the dialog area. HitTest expects screen coordinates.
BOOL CRuzaDialogBar::IsBarHit(CPoint client) {
    CPoint screen = client;
    ClientToScreen(&screen);
    const UINT hit = (UINT)HitTest(screen, TRUE);
    if (hit == HTCAPTION) return TRUE;
    for (UINT button : kRuzaDialogBarButtonHits) {
        if (hit == button) return TRUE;
    }
    // The comparison relies on the scroll buttons' hit codes being consecutive from kHitUp to
    // kHitRight.
    return hit >= CRuzaDockingBarScrollButton::kHitUp && hit <= CRuzaDockingBarScrollButton::kHitRight;
}

void CRuzaDialogBar::OnLButtonDown(UINT flags, CPoint point) {
    if (IsBarHit(point))
        CRuzaDockingControlBar::OnLButtonDown(flags, point);
    else
        Default();  // the press belongs to the dialog
}

void CRuzaDialogBar::OnLButtonDblClk(UINT flags, CPoint point) {
    CPoint screen = point;
    ClientToScreen(&screen);
    // Unlike IsBarHit, this leaves out the caption buttons' codes, so a double click on one of
    // them goes to the default handling.
    const UINT hit = (UINT)HitTest(screen, TRUE);
    if (hit == HTCAPTION || (hit >= CRuzaDockingBarScrollButton::kHitUp && hit <= CRuzaDockingBarScrollButton::kHitRight))
        CRuzaDockingControlBar::OnLButtonDblClk(flags, point);
    else
        Default();
}

void CRuzaDialogBar::OnWindowPosChanging(WINDOWPOS* pos) {
    CRuzaDockingControlBar::OnWindowPosChanging(pos);
    // The base class runs first because it may change pos itself. A minimum is imposed just on
    // bars that cannot be resized, and only when the size is changing.
    if (CanBeResized() || (pos->flags & SWP_NOSIZE) != 0) return;
    CSize minimum;
    GetMinSize(minimum);
    BOOL kept = FALSE;
    // Only the thickness is limited: height for a horizontal bar, width for a vertical one. A
    // vertical bar with a minimum of 120 that is asked to be 80 wide stays at 120.
    if (IsHorizontal() && pos->cy < minimum.cy) {
        pos->cy = minimum.cy;
        kept = TRUE;
    } else if (!IsHorizontal() && pos->cx < minimum.cx) {
        pos->cx = minimum.cx;
        kept = TRUE;
    }
    // A bar kept larger than requested goes to the bottom of the z-order, so that it lies under
    // its siblings. The system ignores this when SWP_NOZORDER is set.
    if (kept) pos->hwndInsertAfter = HWND_BOTTOM;
}

BOOL CRuzaDialogBar::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(client);
    if (m_Impl.IsVisualManagerStyle()) {
        // A bar a rebar hosts takes the rebar's background.
        if (IsRebarPane()) {
            CRuzaVisualManager::GetInstance()->DrawRebarBackground(dc, this, client);
            return TRUE;
        }
        if (CRuzaVisualManager::GetInstance()->OnFillDialogBackground(dc, this, client))
            return TRUE;
    }
    // Reached when the style is off or the visual manager declines to fill. TRUE is returned on
    // every path, so no further erasing is requested.
    dc->FillRect(client, &GetGlobalData().brushButtonFace);
    return TRUE;
}

void CRuzaDialogBar::DrawBackground(CDC* pDC, CRect rect) {
    if (m_Impl.IsVisualManagerStyle() && CRuzaVisualManager::GetInstance()->OnFillDialogBackground(pDC, this, rect))
        return;
    CRuzaDockingControlBar::DrawBackground(pDC, rect);
}

void CRuzaDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    CRuzaDockingControlBar::OnUpdateCmdUI(target, disableIfNoHandler);
}

void CRuzaDialogBar::AdjustControlsLayout() {
    m_Impl.AdjustControlsLayout();
}

// With a range of 50, position 0 can scroll only toward the right, 50 only toward the left, and 20
// both ways. Right-to-left bars never scroll sideways.
BOOL CRuzaDialogBar::CanScrollHorz(BOOL towardLeft) const {
    if (m_sizeDefault.cx == 0 || (GetExStyle() & WS_EX_LAYOUTRTL) != 0 || m_scrollRange.cx <= 0) return FALSE;
    return towardLeft ? m_scrollPos.cx > 0 : m_scrollPos.cx < m_scrollRange.cx;
}

BOOL CRuzaDialogBar::CanScrollVert(BOOL towardTop) const {
    if (m_sizeDefault.cy == 0 || m_scrollRange.cy <= 0) return FALSE;
    return towardTop ? m_scrollPos.cy > 0 : m_scrollPos.cy < m_scrollRange.cy;
}

// Recomputes the scroll range from the content and client sizes, then moves the content to fit it.
// The flag stops reentry, since moving children and scroll buttons can trigger layout again.
void CRuzaDialogBar::AdjustScrollRange() {
    if (GetSafeHwnd() == NULL || m_sizeDefault == CSize(0, 0) || m_bInAdjustScrollRange) return;
    m_bInAdjustScrollRange = TRUE;
    CRect client;
    GetClientRect(client);
    const int button = GetScrollButtonSize();
    CSize range(m_sizeDefault.cx - client.Width(), m_sizeDefault.cy - client.Height());
    CSize position = m_scrollPos;
    // These calls still see the old m_scrollRange. When an axis could move both ways, its overhang
    // is cut by one button: 400 of content in 300 of client gives 100, or 88 with a button of 12.
    const BOOL bothHorz = CanScrollHorz(TRUE) && CanScrollHorz(FALSE);
    const BOOL bothVert = CanScrollVert(TRUE) && CanScrollVert(FALSE);
    if (range.cx < 1) {
        range.cx = 0;
        position.cx = 0;
    } else if (bothHorz) {
        range.cx -= button;
    }
    if (range.cy < 1) {
        range.cy = 0;
        position.cy = 0;
    } else if (bothVert) {
        range.cy -= button;
    }
    if (range.cx > 0 && position.cx >= range.cx) position.cx = range.cx;
    if (range.cy > 0 && position.cy >= range.cy) position.cy = range.cy;
    // An overhang no larger than a scroll button is not worth a button, so the axis counts as
    // fitting.
    if (range.cx <= button) range.cx = 0;
    // Right to left the content never scrolls sideways: without a range a
    // scroll code cannot move it either.
    if ((GetExStyle() & WS_EX_LAYOUTRTL) != 0) range.cx = 0;
    if (range.cy <= button) range.cy = 0;
    // Stored before ScrollBy, which clamps to the stored range. The extra calls after it cover an
    // unchanged position: with a button of 12, an overhang of 10 and position 5, the range becomes
    // 0 but the first delta is 0, so a second call must move the content back by 5.
    m_scrollRange = range;
    ScrollBy(CSize(position.cx - m_scrollPos.cx, position.cy - m_scrollPos.cy));
    // A range that shrank to 0 takes the content back to the start.
    if (range.cx == 0 && m_scrollPos.cx != 0) ScrollBy(CSize(-m_scrollPos.cx, 0));
    if (range.cy == 0 && m_scrollPos.cy != 0) ScrollBy(CSize(0, -m_scrollPos.cy));
    RepositionScrollButtons();
    m_bInAdjustScrollRange = FALSE;
}

// The low byte of the code drives the horizontal axis, the high byte the vertical one. Steps may
// overshoot, because ScrollBy clamps them.
void CRuzaDialogBar::ScrollClient(UINT code) {
    if (m_sizeDefault == CSize(0, 0)) return;
    CRect client;
    GetClientRect(client);
    const int button = GetScrollButtonSize();
    auto step = [&](UINT byte, int line, int page, int position, int content) {
        int delta = 0;
        switch (byte) {
        case kRuzaDialogBarLineBack: delta = -line; break;
        case kRuzaDialogBarLineForward: delta = line; break;
        case kRuzaDialogBarPageBack: delta = -page; break;
        case kRuzaDialogBarPageForward: delta = page; break;
        case kRuzaDialogBarToStart: delta = -position; break;
        // The whole content size is at least as large as the range, so the clamp in ScrollBy stops
        // exactly at the end.
        case kRuzaDialogBarToEnd: delta = content; break;
        default: return 0;
        }
        // With a line of 20 and a button of 12, the first step from 0 is 32, which makes up for
        // the area the new button covers. Going back from 30, the step would leave 10, within a
        // button's size, so it grows to 32 and is clamped to reach 0.
        if (delta > 0 && position == 0) delta += button;  // the back button appears
        else if (delta < 0 && position + delta <= button) delta -= button;  // the last step reaches the start
        return delta;
    };
    const int dx = step(code & 0xFF, m_szLine.cx, client.Width(), m_scrollPos.cx, m_sizeDefault.cx);
    const int dy = step((code >> 8) & 0xFF, m_szLine.cy, client.Height(), m_scrollPos.cy, m_sizeDefault.cy);
    ScrollBy(CSize(dx, dy));
}

void CRuzaDialogBar::ScrollBy(CSize delta) {
    if (delta == CSize(0, 0) || m_sizeDefault == CSize(0, 0) || GetSafeHwnd() == NULL) return;
    // Clamps the target to 0..range on each axis; a range of 0 therefore pulls that axis to the
    // start.
    const CSize position(std::clamp((int)(m_scrollPos.cx + delta.cx), 0, (int)std::max(0L, (long)m_scrollRange.cx)),
                         std::clamp((int)(m_scrollPos.cy + delta.cy), 0, (int)std::max(0L, (long)m_scrollRange.cy)));
    if (position == m_scrollPos) return;
    // Children move against the scroll direction: going from position 0 to 20 shifts them by -20.
    const CSize move(m_scrollPos.cx - position.cx, m_scrollPos.cy - position.cy);
    // Only one window in the system can be locked at a time, so this can fail. Unlocking only
    // after a successful lock avoids releasing someone else's.
    const BOOL locked = LockWindowUpdate();
    for (CWnd* child = GetWindow(GW_CHILD); child != NULL; child = child->GetWindow(GW_HWNDNEXT)) {
        CRect rect;
        child->GetWindowRect(rect);
        ScreenToClient(rect);
        child->SetWindowPos(NULL, rect.left + move.cx, rect.top + move.cy, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_scrollPos = position;
    if (locked) UnlockWindowUpdate();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Handles one pan step and returns FALSE when the content cannot move along that axis. Any
// horizontal difference makes it a horizontal pan; it is vertical only when x is unchanged.
BOOL CRuzaDialogBar::OnPanGesture(const CPoint& from, const CPoint& to, CSize& overPan) {
    if (m_sizeDefault == CSize(0, 0)) return FALSE;
    const BOOL beforeV[2] = {CanScrollVert(TRUE), CanScrollVert(FALSE)};
    const BOOL beforeH[2] = {CanScrollHorz(TRUE), CanScrollHorz(FALSE)};
    if (from.x == to.x) {
        if (from.y == to.y) return FALSE;
        if (!beforeV[0] && !beforeV[1]) return FALSE;
        // The content follows the finger: panning down reveals what lies above, so it scrolls
        // back. The vertical codes are 0x00FF and 0x01FF, with 0xFF leaving the horizontal axis
        // alone.
        const BOOL down = to.y > from.y;
        const CSize old = m_scrollPos;
        if (down ? beforeV[0] : beforeV[1])
            ScrollClient(((down ? kRuzaDialogBarLineBack : kRuzaDialogBarLineForward) << 8) | 0xFF);
        // Nothing moved, so the content is at its limit and one line is reported as overpan.
        if (m_scrollPos == old) overPan.cy = m_szLine.cy;
    } else {
        if (!beforeH[0] && !beforeH[1]) return FALSE;
        const BOOL right = to.x > from.x;
        const CSize old = m_scrollPos;
        if (right ? beforeH[0] : beforeH[1])
            ScrollClient(0xFF00 | (right ? kRuzaDialogBarLineBack : kRuzaDialogBarLineForward));
        if (m_scrollPos == old) overPan.cx = m_szLine.cx;
    }
    const BOOL changed = beforeV[0] != CanScrollVert(TRUE) || beforeV[1] != CanScrollVert(FALSE) ||
                         beforeH[0] != CanScrollHorz(TRUE) || beforeH[1] != CanScrollHorz(FALSE);
    // When a direction became possible or impossible, SWP_FRAMECHANGED makes Windows recalculate
    // the non-client area although size and position stay the same.
    if (changed)
        SetWindowPos(NULL, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}
