#include "ui/foundation/RuzaGlobalUtils.h"

#include "afx/propsheet.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/foundation/RuzaImageResampling.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaWorkArea.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaOleCntrFrameWnd.h"
#include "ui/frames/RuzaOleDocIPFrameWnd.h"
#include "ui/frames/RuzaOleIPFrameWnd.h"
#include "ui/toolbars/RuzaBaseControlBar.h"

namespace {

// Control-bar style bit: the bar may share a floating frame with others.
constexpr DWORD kFloatMulti = 0x40;
constexpr int kSmallIcon = 16;
// A style bit that, like WS_BORDER and WS_CAPTION, gives a dialog frame.
constexpr DWORD kDialogFrameBit = 0x80;

BOOL IsMainWindow(HWND hwnd) {
    CWnd* main = AfxGetMainWnd();
    return hwnd != nullptr && main != nullptr && main->GetSafeHwnd() == hwnd;
}

BOOL IsDialogWindow(CWnd* window) {
    return window->IsKindOf(RUNTIME_CLASS(CDialog)) || window->IsKindOf(RUNTIME_CLASS(CPropertySheet));
}

// The variant converted to `type`; FALSE (out untouched) when it cannot be.
template <class Copy>
BOOL ConvertVariant(VARIANT& in, VARTYPE type, Copy&& copy) {
    VARIANT out;
    ::VariantInit(&out);
    const BOOL ok = SUCCEEDED(::VariantChangeType(&out, &in, 0, type));
    if (ok)
        copy(out);
    ::VariantClear(&out);
    ::VariantClear(&in);
    return ok;
}

// The side each smart-docking marker stands for: the four side markers for
// docking outside, the central group's four sides for docking inside.
constexpr DWORD kOutsideMarkerSides[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
constexpr int kFirstInsideMarker = 4;

DWORD MarkerSide(int marker, BOOL outside) {
    const int index = outside ? marker : marker - kFirstInsideMarker;
    return index >= 0 && index < 4 ? kOutsideMarkerSides[index] : 0;
}

VARIANT TextVariant(LPCTSTR text) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = ::SysAllocString(text == nullptr || text[0] == 0 ? _T("0") : text);
    return v;
}

}  // namespace

CRuzaGlobalUtils& GetGlobalUtils() {
    static CRuzaGlobalUtils utils;
    return utils;
}

// ---------------------------------------------------------------- dock managers and bars

CRuzaDockManager* CRuzaGlobalUtils::GetDockManager(CWnd* window) {
    while (window != nullptr) {
        if (CRuzaFrameWnd* frame = DYNAMIC_DOWNCAST(CRuzaFrameWnd, window))
            return &frame->m_dockManager;
        if (CRuzaMDIFrameWnd* frame = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, window))
            return &frame->m_dockManager;
        if (CRuzaOleIPFrameWnd* frame = DYNAMIC_DOWNCAST(CRuzaOleIPFrameWnd, window))
            return &frame->m_dockManager;
        if (CRuzaOleDocIPFrameWnd* frame = DYNAMIC_DOWNCAST(CRuzaOleDocIPFrameWnd, window))
            return &frame->m_dockManager;
        if (CRuzaMDIChildWnd* frame = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, window))
            return &frame->m_dockManager;
        if (IsDialogWindow(window)) {
            if (IsMainWindow(window->GetSafeHwnd()))
                dialogMainWindow = TRUE;
            return nullptr;
        }
        if (CRuzaOleCntrFrameWnd* frame = DYNAMIC_DOWNCAST(CRuzaOleCntrFrameWnd, window))
            return &frame->m_dockManager;
        CRuzaMiniFrameWnd* miniFrame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, window);
        if (miniFrame == nullptr)
            return nullptr;
        if (miniFrame->m_pDockManager != nullptr)
            return miniFrame->m_pDockManager;
        window = useMiniFrameOwnerHandle ? CWnd::FromHandlePermanent(miniFrame->m_hWndOwner) : miniFrame->GetParent();
    }
    return nullptr;
}

BOOL CRuzaGlobalUtils::GetDockAlignmentAtPoint(CPoint point, CWnd* window, int sensitivity,
                                               CRuzaDockManager* manager, BOOL outside, DWORD& alignment,
                                               DWORD allowed, LPCRECT rect) {
    if (manager == nullptr && window != nullptr)
        manager = GetDockManager(window->GetParent());
    const CRuzaSmartDockingManager* smart = manager != nullptr ? manager->m_pSDManager : nullptr;
    if (smart != nullptr && smart->AreMarkersShown()) {
        const DWORD side = MarkerSide(smart->GetHighlightedMarker(), outside);
        if (side == 0)
            return FALSE;
        alignment = side;
        return TRUE;
    }

    CRect r;
    if (window != nullptr && window->GetSafeHwnd() != nullptr)
        window->GetWindowRect(r);
    else if (rect != nullptr)
        r = *rect;
    else
        return FALSE;

    int captionHeight = 0;
    int bottomTabHeight = 0;
    if (CRuzaDockingControlBar* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, window)) {
        captionHeight = bar->GetCaptionHeight();
        CRect tabTop, tabBottom;
        bar->GetTabArea(tabTop, tabBottom);
        bottomTabHeight = tabBottom.Height();
    }

    const int s = sensitivity;
    struct Band {
        CRect rect;
        DWORD side;
    };
    // Outside docking takes the strips just outside the edges; inside
    // docking the strips across them, the top one down past the caption
    // and the bottom one up past the lower tab area.
    const Band bands[] = {
        {outside ? CRect(r.left - s, r.top - s, r.right + s, r.top)
                 : CRect(r.left - s, r.top - s, r.right + s, r.top + s + captionHeight),
         CBRS_ALIGN_TOP},
        {outside ? CRect(r.left - s, r.top - s, r.left, r.bottom + s)
                 : CRect(r.left - s, r.top - s, r.left + s, r.bottom + s),
         CBRS_ALIGN_LEFT},
        {outside ? CRect(r.left - s, r.bottom, r.right + s, r.bottom + s)
                 : CRect(r.left - s, r.bottom - s - bottomTabHeight, r.right + s, r.bottom + s),
         CBRS_ALIGN_BOTTOM},
        {outside ? CRect(r.right, r.top - s, r.right + s, r.bottom + s)
                 : CRect(r.right - s, r.top - s, r.right + s, r.bottom + s),
         CBRS_ALIGN_RIGHT},
    };
    for (const Band& band : bands) {
        if ((allowed & band.side) != 0 && band.rect.PtInRect(point)) {
            alignment = band.side;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CRuzaGlobalUtils::FindDockTarget(CRuzaBarContainerManager* container, CPoint point, CWnd*& bar,
                                      DWORD& alignment, BOOL& tabArea, BOOL& caption) {
    bar = nullptr;
    if (container == nullptr)
        return FALSE;
    CRuzaDockingControlBar* found = nullptr;
    if (container->GetBarInCaption(point, found)) {
        bar = found;
        caption = TRUE;
        return TRUE;
    }
    const int sensitivity = CRuzaDockManager::m_nDockSensitivity;
    found = container->ControlBarFromPoint(point, sensitivity, TRUE, tabArea, caption);
    if (found == nullptr)
        return FALSE;  // nothing to dock at is no success
    if (tabArea || caption) {
        bar = found;
        return TRUE;
    }
    if (!GetDockAlignmentAtPoint(point, found, sensitivity, nullptr, FALSE, alignment, CBRS_ALIGN_ANY, nullptr))
        return FALSE;
    bar = found;
    return TRUE;
}

void CRuzaGlobalUtils::CalcExpectedDockedRect(CRuzaBarContainerManager* container, CWnd* dragged, CPoint point,
                                              CRect& rect, BOOL& onCaptionOrTab,
                                              CRuzaDockingControlBar*& target) {
    rect.SetRectEmpty();
    onCaptionOrTab = FALSE;
    target = nullptr;
    DWORD alignment = CBRS_ALIGN_ANY;
    // Ctrl held keeps the dragged window floating.
    if (::GetKeyState(VK_CONTROL) < 0 || dragged == nullptr)
        return;

    CWnd* found = nullptr;
    BOOL tabArea = FALSE;
    BOOL caption = FALSE;
    if (!FindDockTarget(container, point, found, alignment, tabArea, caption))
        return;
    target = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, found);
    if (target == nullptr)
        return;

    CRuzaMiniFrameWnd* draggedFrame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, dragged);
    CRuzaBaseControlBar* draggedBar = draggedFrame != nullptr ? draggedFrame->GetFirstVisibleBar()
                                                              : DYNAMIC_DOWNCAST(CRuzaBaseControlBar, dragged);
    if (draggedBar == nullptr)
        return;

    const DWORD targetEnabled = target->GetEnabledAlignment();
    const DWORD draggedEnabled = draggedBar->GetEnabledAlignment();
    const BOOL targetFloats = target->GetParentMiniFrame() != nullptr;
    if (targetFloats && draggedEnabled != targetEnabled)
        return;
    if (!targetFloats && (draggedEnabled & target->GetCurrentAlignment()) == 0)
        return;

    if (tabArea || caption) {
        onCaptionOrTab =
            target->CanAcceptBar(draggedBar) && CanBeAttached(dragged) && draggedEnabled == targetEnabled;
        if (!onCaptionOrTab)
            return;
    }
    CRuzaBaseControlBar* draggedAsBar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, dragged);
    if ((targetFloats && !CanFloatMulti(dragged)) ||
        (draggedAsBar != nullptr && !target->CanAcceptBar(draggedAsBar))) {
        onCaptionOrTab = FALSE;
        return;
    }
    if (target == dragged || (draggedFrame != nullptr && target->GetParentMiniFrame() == draggedFrame)) {
        onCaptionOrTab = FALSE;
        return;
    }
    if ((draggedEnabled & alignment) == 0 && !CRuzaDockManager::m_bIgnoreEnabledAlignment)
        return;

    CRect targetRect, draggedRect, sliderRect;
    target->GetWindowRect(targetRect);
    dragged->GetWindowRect(draggedRect);
    CSize targetMin(0, 0), draggedMin(0, 0);
    target->GetMinSize(targetMin);
    if (CRuzaControlBar* controlBar = DYNAMIC_DOWNCAST(CRuzaControlBar, draggedBar))
        controlBar->GetMinSize(draggedMin);
    int sliderStyle = 0;
    container->CalcExpectedDockedRect(targetRect, draggedRect, sliderRect, sliderStyle, alignment, targetMin,
                                      draggedMin);
    rect = draggedRect;
}

void CRuzaGlobalUtils::FlipRect(CRect& rect, int angle) {
    const CRect old = rect;
    switch (angle) {
    case 90:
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

void CRuzaGlobalUtils::ReparentBars(CObList& bars, CWnd* newParent, BOOL visibleOnly) {
    for (POSITION pos = bars.GetHeadPosition(); pos != nullptr;) {
        CWnd* bar = DYNAMIC_DOWNCAST(CWnd, bars.GetNext(pos));
        if (bar == nullptr || (visibleOnly && (bar->GetStyle() & WS_VISIBLE) == 0))
            continue;
        if (bar->IsKindOf(RUNTIME_CLASS(CRuzaSlider))) {
            bar->SetParent(newParent);
            continue;
        }
        CRect rect;
        bar->GetWindowRect(rect);
        bar->ShowWindow(SW_HIDE);
        bar->SetParent(newParent);
        const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        if (CRuzaBaseControlBar* controlBar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, bar))
            controlBar->SetWindowPos(nullptr, -rect.Width(), -rect.Height(), 0, 0, flags);
        else
            bar->SetWindowPos(nullptr, -rect.Width(), -rect.Height(), 0, 0, flags);
        bar->ShowWindow(SW_SHOW);
    }
}

BOOL CRuzaGlobalUtils::CanBeAttached(CWnd* window) const {
    if (CRuzaMiniFrameWnd* miniFrame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, window))
        return miniFrame->CanBeTabbed();
    if (CRuzaBaseControlBar* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, window))
        return bar->CanBeAttached();
    return FALSE;
}

BOOL CRuzaGlobalUtils::CanFloatMulti(CWnd* window) const {
    if (CRuzaMiniFrameWnd* miniFrame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, window))
        window = miniFrame->GetControlBar();
    CRuzaBaseControlBar* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, window);
    if (bar == nullptr)
        return FALSE;
    if (bar->IsTabbed()) {
        CRuzaMiniFrameWnd* parent = bar->GetParentMiniFrame(TRUE);
        if (parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CRuzaMultiMiniFrameWnd)))
            return TRUE;
    }
    return (bar->GetControlBarStyle() & kFloatMulti) != 0;
}

namespace {

// Moves the rectangle so that at least the margins of it stay inside the
// work area; one already inside costs the four comparisons.
inline void KeepOnWorkArea(CRect& rect, const RECT& work, const RECT& margin) {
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
    if (stamp == 0 || stamp != heldStamp || !heldFor.PtInRect(cursor)) {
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
        if (stamp != 0 && stamp == heldWorkAreaStamp && heldWorkAreaFor.PtInRect(cursor)) {
            KeepOnWorkArea(rect, heldWorkArea, margin);
            return;
        }
    }
    KeepOnFoundWorkArea(rect, margin, useCursorForWorkArea, holdingWorkArea, heldWorkAreaStamp, heldWorkAreaFor,
                        heldWorkArea);
}

void CRuzaGlobalUtils::ForceAdjustLayout(CRuzaDockManager* manager, BOOL force, BOOL evenIfHidden,
                                         BOOL frameChanged) {
    if (manager == nullptr || (!force && !CRuzaDockManager::m_bForceAdjustLayout))
        return;
    CFrameWnd* frame = manager->GetDockSiteFrameWnd();
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr)
        return;
    if (!frame->IsWindowVisible() && !evenIfHidden)
        return;
    if (frame->IsKindOf(RUNTIME_CLASS(CRuzaFrameWnd)) || frame->IsKindOf(RUNTIME_CLASS(CRuzaMDIFrameWnd)))
        frameWasMaximized = (frame->GetStyle() & WS_MAXIMIZE) != 0;

    CRect rect;
    frame->GetWindowRect(rect);
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    frame->SendMessage(WM_SETREDRAW, FALSE);
    frame->SetWindowPos(nullptr, 0, 0, rect.Width() + 1, rect.Height() + 1, flags);
    frame->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), flags);
    frame->SendMessage(WM_SETREDRAW, TRUE);
    if (frameChanged)
        frame->SetWindowPos(nullptr, 0, 0, 0, 0,
                            SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    frameWasMaximized = FALSE;
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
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
    HICON icon = (HICON)window->SendMessage(WM_GETICON, ICON_SMALL);
    if (icon != nullptr)
        return icon;
    if (HICON big = (HICON)window->SendMessage(WM_GETICON, ICON_BIG)) {
        CImageList list;
        if (list.Create(kSmallIcon, kSmallIcon, ILC_COLOR32 | ILC_MASK, 0, 1) && list.Add(big) >= 0) {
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
    const ULONG_PTR wanted = enable ? (style | CS_DROPSHADOW) : (style & ~(ULONG_PTR)CS_DROPSHADOW);
    if (wanted == style)
        return;
    ::SetClassLongPtr(hwnd, GCL_STYLE, (LONG_PTR)wanted);
    if (!window->IsWindowVisible())
        return;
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
        if (::SendMessage(focus, CB_GETDROPPEDSTATE, 0, 0) != 0)
            target = CWnd::FromHandle(focus);
    } else if (CRuzaCalendar* calendar = DYNAMIC_DOWNCAST(CRuzaCalendar, CWnd::FromHandlePermanent(focus))) {
        if (calendar->m_bIsPopup)
            target = calendar;
    }
    target->SendMessage(WM_MOUSEWHEEL, wParam, lParam);
    return TRUE;
}
