/*
 * Window-related helpers kept behind one shared object: rectangle placement, currency and decimal
 * text, icons, shadows, frame sizes and wheel routing. The work-area code keeps state between
 * calls. During a drag AdjustRectToWorkArea reuses a stored work area, the region it is valid for
 * and a layout stamp, and KeepOnFoundWorkArea refills the three when the stamp or the cursor
 * position no longer fits. The text conversions go through ConvertVariant, which clears both the
 * input and the output variant.
 */
#include "ui/foundation/RuzaGlobalUtils.h"

#include "afx/propsheet.h"
#include "ui/foundation/RuzaImageResampling.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaWheelPopup.h"
#include "ui/foundation/RuzaWorkArea.h"

namespace {

constexpr int kSmallIcon = 16;
// A style bit that, like WS_BORDER and WS_CAPTION, gives a dialog frame.
constexpr DWORD kDialogFrameBit = 0x80;

// The variant converted to `type`; FALSE (out untouched) when it cannot be.
template <class Copy>
BOOL ConvertVariant(VARIANT& in, VARTYPE type, Copy&& copy) {
    VARIANT out;
    ::VariantInit(&out);
    // The copy callback must take its own copy, because out is cleared right after it. The input
    // is cleared as well, which frees the string that TextVariant allocated.
    const BOOL ok = SUCCEEDED(::VariantChangeType(&out, &in, 0, type));
    if (ok)
        copy(out);
    ::VariantClear(&out);
    ::VariantClear(&in);
    return ok;
}

VARIANT TextVariant(LPCTSTR text) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BSTR;
    // Null or empty text is read as zero instead of failing to convert.
    v.bstrVal = ::SysAllocString(text == nullptr || text[0] == 0 ? _T("0") : text);
    return v;
}

}  // namespace

CRuzaGlobalUtils& GetGlobalUtils() {
    static CRuzaGlobalUtils utils;
    return utils;
}

BOOL CRuzaGlobalUtils::IsMainWindow(HWND hwnd) {
    CWnd* main = AfxGetMainWnd();
    // The null test on hwnd keeps a main window that has no handle yet from matching a null
    // argument.
    return hwnd != nullptr && main != nullptr && main->GetSafeHwnd() == hwnd;
}

BOOL CRuzaGlobalUtils::IsDialogWindow(CWnd* window) {
    // CPropertySheet does not derive from CDialog in MFC, so it needs its own test. The window
    // must not be null.
    return window->IsKindOf(RUNTIME_CLASS(CDialog)) || window->IsKindOf(RUNTIME_CLASS(CPropertySheet));
}

// ---------------------------------------------------------------- rectangles

void CRuzaGlobalUtils::FlipRect(CRect& rect, int angle) {
    const CRect old = rect;
    switch (angle) {
    case 90:
        // The sides are moved round, not normalised: (1, 2, 3, 4) becomes (4, 1, 2, 3) here, (1,
        // 4, 3, 2) for 180 and (2, 3, 4, 1) for 270.
        rect = CRect(old.bottom, old.left, old.top, old.right);
        break;
    case 180:
        rect = CRect(old.left, old.bottom, old.right, old.top);
        break;
    case -90:
    case 270:
        rect = CRect(old.top, old.right, old.bottom, old.left);
        break;
    default:
        break;
    }
}

namespace {

// Moves the rectangle so that at least the margins of it stay inside the
// work area; one already inside costs the four comparisons.
inline void KeepOnWorkArea(CRect& rect, const RECT& work, const RECT& margin) {
    // With a work area starting at 0, a left margin of 20 and a right side at 5, the rectangle
    // moves right by 15, so that its right side reaches 20. Each later test sees the result of the
    // earlier moves.
    if (work.left + margin.left >= rect.right)
        rect.OffsetRect(work.left + margin.left - rect.right, 0);
    if (rect.left >= work.right - margin.right)
        rect.OffsetRect(work.right - margin.right - rect.left, 0);
    if (rect.top >= work.bottom - margin.bottom)
        rect.OffsetRect(0, work.bottom - margin.bottom - rect.top);
    if (rect.bottom < work.top + margin.top)
        rect.OffsetRect(0, work.top + margin.top - rect.bottom);
}

constexpr RECT kNoMargins{0, 0, 0, 0};

// The work area looked up (and, for a drag, held again), kept apart so
// that the drag's usual move stays a few instructions.
[[gnu::noinline]] void KeepOnFoundWorkArea(CRect& rect, const RECT& margin, BOOL useCursor, BOOL holding,
                                           ULONGLONG& heldStamp, CRect& heldFor, CRect& held) {
    if (!useCursor) {
        KeepOnWorkArea(rect, RuzaGetWorkArea(rect.TopLeft()), margin);
        return;
    }
    POINT cursor;
    ::GetCursorPos(&cursor);
    if (!holding) {
        KeepOnWorkArea(rect, RuzaGetWorkArea(cursor), margin);
        return;
    }
    const ULONGLONG stamp = ::TavGetMonitorLayoutStamp();
    // A stamp of 0 never counts as a match, so the area is then looked up on each call.
    if (stamp == 0 || stamp != heldStamp || !heldFor.PtInRect(cursor)) {
        // The lookup also fills heldFor, the region in which the answer stays valid. The stamp was
        // read before the lookup, so a change of stamp in between makes the next call look again.
        held = RuzaGetWorkArea(cursor, &heldFor);
        heldStamp = stamp;
    }
    KeepOnWorkArea(rect, held, margin);
}

}  // namespace

void CRuzaGlobalUtils::AdjustRectToWorkArea(CRect& rect, const CRect* margins) {
    const RECT& margin = margins != nullptr ? static_cast<const RECT&>(*margins) : kNoMargins;
    if (!useCursorForWorkArea) {
        KeepOnWorkArea(rect, RuzaGetWorkArea(rect.TopLeft()), margin);
        return;
    }
    // A drag's move: the held work area while the cursor stays on the
    // monitor it was found for and the monitors are as they were.
    if (holdingWorkArea && useCursorForWorkArea) {
        POINT cursor;
        ::GetCursorPos(&cursor);
        const ULONGLONG stamp = ::TavGetMonitorLayoutStamp();
        // The same test as in KeepOnFoundWorkArea, turned round; the two have to stay in step.
        if (stamp != 0 && stamp == heldWorkAreaStamp && heldWorkAreaFor.PtInRect(cursor)) {
            KeepOnWorkArea(rect, heldWorkArea, margin);
            return;
        }
    }
    KeepOnFoundWorkArea(rect, margin, useCursorForWorkArea, holdingWorkArea, heldWorkAreaStamp, heldWorkAreaFor,
                        heldWorkArea);
}

// ---------------------------------------------------------------- currency and decimal text

BOOL CRuzaGlobalUtils::CurrencyToString(CString& out, const CY& value) {
    VARIANT in;
    ::VariantInit(&in);
    in.vt = VT_CY;
    in.cyVal = value;
    return ConvertVariant(in, VT_BSTR, [&](const VARIANT& v) { out = v.bstrVal; });
}

BOOL CRuzaGlobalUtils::StringToCurrency(CY& out, LPCTSTR text) {
    VARIANT in = TextVariant(text);
    return ConvertVariant(in, VT_CY, [&](const VARIANT& v) { out = v.cyVal; });
}

BOOL CRuzaGlobalUtils::DecimalToString(CString& out, const DECIMAL& value) {
    VARIANT in;
    ::VariantInit(&in);
    // A DECIMAL covers the whole VARIANT, including the type field, so the type must be set after
    // the value; the other order would overwrite VT_DECIMAL.
    in.decVal = value;
    in.vt = VT_DECIMAL;
    return ConvertVariant(in, VT_BSTR, [&](const VARIANT& v) { out = v.bstrVal; });
}

BOOL CRuzaGlobalUtils::StringToDecimal(DECIMAL& out, LPCTSTR text) {
    VARIANT in = TextVariant(text);
    return ConvertVariant(in, VT_DECIMAL, [&](const VARIANT& v) { out = v.decVal; });
}

// ---------------------------------------------------------------- icons, shadows and frames

HICON CRuzaGlobalUtils::GetWindowSmallIcon(CWnd* window, BOOL* mustDestroy, BOOL noDefault) {
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return nullptr;
    if (mustDestroy != nullptr)
        *mustDestroy = FALSE;
    // Sources are tried in a fixed order: the window's small icon, its big icon reduced, the class
    // icons, then the application's default icon.
    HICON icon = (HICON)window->SendMessage(WM_GETICON, ICON_SMALL);
    if (icon != nullptr)
        return icon;
    if (HICON big = (HICON)window->SendMessage(WM_GETICON, ICON_BIG)) {
        CImageList list;
        if (list.Create(kSmallIcon, kSmallIcon, ILC_COLOR32 | ILC_MASK, 0, 1) && list.Add(big) >= 0) {
            // ExtractIcon makes a new icon, so the caller has to destroy this one; the icons from
            // the other sources are shared and must be left alone.
            icon = list.ExtractIcon(0);
            if (icon != nullptr) {
                if (mustDestroy != nullptr)
                    *mustDestroy = TRUE;
                return icon;
            }
        }
    }
    // Class icons are handles: read them pointer-sized.
    icon = (HICON)::GetClassLongPtr(window->GetSafeHwnd(), GCLP_HICONSM);
    if (icon == nullptr)
        icon = (HICON)::GetClassLongPtr(window->GetSafeHwnd(), GCLP_HICON);
    if (icon == nullptr && !noDefault && !IsDialogWindow(window))
        icon = GetGlobalData().iconApplication;
    return icon;
}

HICON CRuzaGlobalUtils::CreateGrayIcon(HICON icon) {
    if (icon == nullptr)
        return nullptr;
    HBITMAP bitmap = IconToBitmap32(icon);
    if (bitmap == nullptr)
        return nullptr;
    BITMAP info = {};
    ::GetObject(bitmap, sizeof(info), &info);
    CRuzaToolBarImages images;
    HICON grey = nullptr;
    // The chain stops at the first step that fails; grey then stays null, and the bitmap is
    // deleted either way.
    if (images.SetImageSize(CSize(info.bmWidth, info.bmHeight)) && images.AddImage(bitmap, TRUE) >= 0 &&
        images.ConvertToGrayscale())
        grey = images.ExtractIcon(0);
    ::DeleteObject(bitmap);
    return grey;
}

void CRuzaGlobalUtils::EnableWindowShadow(CWnd* window, BOOL enable) {
    if (!GetGlobalData().isWindowsVistaOrLater || window == nullptr || window->GetSafeHwnd() == nullptr)
        return;
    const HWND hwnd = window->GetSafeHwnd();
    const ULONG_PTR style = ::GetClassLongPtr(hwnd, GCL_STYLE);
    // This is a class style, so the change applies to other windows of the same class too.
    const ULONG_PTR wanted = enable ? (style | CS_DROPSHADOW) : (style & ~(ULONG_PTR)CS_DROPSHADOW);
    if (wanted == style)
        return;
    ::SetClassLongPtr(hwnd, GCL_STYLE, (LONG_PTR)wanted);
    if (!window->IsWindowVisible())
        return;
    // The window state is read before hiding so that a maximised or minimised window comes back in
    // the same state.
    const int show = window->IsZoomed() ? SW_SHOWMAXIMIZED : window->IsIconic() ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    window->ShowWindow(SW_HIDE);
    window->ShowWindow(show);
    window->SetWindowPos(nullptr, 0, 0, 0, 0,
                         SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (IsMainWindow(hwnd))
        window->BringWindowToTop();
}

CSize CRuzaGlobalUtils::GetFrameSizeFromStyle(DWORD style) {
    if ((style & WS_THICKFRAME) == 0) {
        if ((style & (WS_CAPTION | WS_BORDER | kDialogFrameBit)) != 0)
            return CSize(::GetSystemMetrics(SM_CXDLGFRAME), ::GetSystemMetrics(SM_CYDLGFRAME));
        return CSize(0, 0);
    }
    if ((style & WS_MINIMIZE) != 0 && (style & WS_CHILD) != 0)
        return CSize(::GetSystemMetrics(SM_CXDLGFRAME), ::GetSystemMetrics(SM_CYDLGFRAME));
    CSize size(::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME));
    // WS_CAPTION contains the WS_BORDER bit, so a border alone also counts as a caption here. With
    // a frame of 4, a border of 1 and a padding of 4, the width is 8 with a caption and 7 without.
    if ((style & WS_CAPTION) == 0)
        size -= CSize(::GetSystemMetrics(SM_CXBORDER), ::GetSystemMetrics(SM_CYBORDER));
    if (size.cx != 0 && size.cy != 0) {
        const int padding = ::GetSystemMetrics(SM_CXPADDEDBORDER);
        size += CSize(padding, padding);
    }
    return size;
}

CSize CRuzaGlobalUtils::GetWindowFrameSize(CWnd* window) {
    if (window == nullptr || !::IsWindow(window->GetSafeHwnd()))
        return CSize(0, 0);
    return GetFrameSizeFromStyle(window->GetStyle());
}

// ---------------------------------------------------------------- the mouse wheel

BOOL CRuzaGlobalUtils::ForwardMouseWheel(WPARAM wParam, LPARAM lParam) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // Only windows with a permanent CWnd in this thread's map are found, so a window of another
    // program gives FALSE.
    CWnd* underCursor = CWnd::FromHandlePermanent(::WindowFromPoint(cursor));
    if (underCursor == nullptr)
        return FALSE;
    CWnd* target = underCursor;
    const HWND focus = ::GetFocus();
    TCHAR className[64] = {};
    if (focus != nullptr)
        ::GetClassName(focus, className, 64);
    const BOOL comboFocused =
        _tcsicmp(className, _T("COMBOBOX")) == 0 || _tcsicmp(className, _T("ComboBoxEx32")) == 0;
    if (comboFocused) {
        // A closed combo box does not take the wheel; the message then goes to the window under
        // the cursor.
        if (::SendMessage(focus, CB_GETDROPPEDSTATE, 0, 0) != 0)
            target = CWnd::FromHandle(focus);
    } else if (CWnd* focused = CWnd::FromHandlePermanent(focus)) {
        // A calendar shown as a drop-down takes the wheel.
        const CRuzaWheelPopup* popup = dynamic_cast<const CRuzaWheelPopup*>(focused);
        if (popup != nullptr && popup->IsWheelPopup())
            target = focused;
    }
    target->SendMessage(WM_MOUSEWHEEL, wParam, lParam);
    return TRUE;
}
