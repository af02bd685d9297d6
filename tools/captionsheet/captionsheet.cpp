// Shows the frames' owner-drawn caption and borders under a sample look
// that draws them: frames active and inactive, a button hot, one pushed,
// one disabled, a frame with only its close button, a maximized-style
// caption and one without a system menu; saves them as one PNG for a
// person to look at.
// Usage: captionsheet [out.png]   (default: captionsheet.png in the build folder)
#include "ui/docking/RuzaFrameCaptionButton.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/foundation/RuzaVisualManager.h"

#include "../sheetcommon/LookSheets.h"
#include "controls/controls.h"
#include "user/display.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCaptionSheetWidth = 760;
constexpr int kCaptionSheetHeight = 330;
constexpr int kCaptionTitleHeight = 20;

// A look that draws frame captions and thin borders itself: a dark border,
// the caption in blue (grey when inactive) with the title, and the buttons
// with their glyphs: lighter when hot (red for close), darker when pushed;
// a disabled button keeps the caption's colour with a faded glyph, never
// a hot or pushed face.
class CCaptionSheetLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CCaptionSheetLook)
public:
    BOOL IsOwnerDrawCaption() override { return TRUE; }
    BOOL IsThinFrameBorders() const override { return TRUE; }
    CSize GetNcCaptionButtonSize(BOOL) override { return CSize(26, 20); }
    BOOL OnNcActivate(CWnd* wnd, BOOL active) override {
        wnd->SetProp(_T("CaptionSheetActive"), (HANDLE)(INT_PTR)(active ? 2 : 1));
        return TRUE;
    }
    BOOL OnNcPaint(CWnd* wnd, const CObList& buttons, CRect) override {
        auto* frame = DYNAMIC_DOWNCAST(CRuzaFrameWnd, wnd);
        if (frame == NULL) return FALSE;
        const BOOL active = (INT_PTR)wnd->GetProp(_T("CaptionSheetActive")) != 1;
        CWindowDC dc(wnd);
        CRect window;
        wnd->GetWindowRect(window);
        window.OffsetRect(-window.left, -window.top);
        // The client area is the frame's own.
        CRect client;
        wnd->GetClientRect(client);
        wnd->ClientToScreen(client);
        CRect screenWindow;
        wnd->GetWindowRect(screenWindow);
        client.OffsetRect(-screenWindow.left, -screenWindow.top);
        dc.ExcludeClipRect(client);
        dc.FillSolidRect(window, active ? RGB(20, 50, 110) : RGB(110, 110, 120));
        const CRect caption = frame->GetFrameImpl().GetCaptionRect();
        dc.FillSolidRect(caption, active ? RGB(40, 90, 190) : RGB(170, 170, 180));
        CString title;
        wnd->GetWindowText(title);
        CFont* oldFont = dc.SelectObject(&GetGlobalData().fontBold);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(active ? RGB(255, 255, 255) : RGB(60, 60, 60));
        CRect text = caption;
        text.left += ::GetSystemMetrics(SM_CXSMICON) + 6;
        dc.DrawText(title, text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        // The icon place (HTSYSMENU).
        CRect icon(caption.left + 3, caption.top + 3, caption.left + 3 + ::GetSystemMetrics(SM_CXSMICON),
                   caption.bottom - 3);
        dc.FillSolidRect(icon, RGB(240, 200, 60));
        for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
            auto* button = static_cast<CRuzaFrameCaptionButton*>(buttons.GetNext(pos));
            DrawButton(dc, *button, wnd, active);
        }
        dc.SelectObject(oldFont);
        return TRUE;
    }

private:
    static void DrawButton(CDC& dc, const CRuzaFrameCaptionButton& button, CWnd* wnd, BOOL active) {
        const CRect rect = button.GetRect();
        const BOOL close = button.GetHit() == CRuzaFrameImpl::kHitClose;
        COLORREF fill = active ? RGB(40, 90, 190) : RGB(170, 170, 180);
        COLORREF ink = active ? RGB(255, 255, 255) : RGB(60, 60, 60);
        if (!button.m_bEnabled) {
            ink = active ? RGB(120, 150, 210) : RGB(200, 200, 205);
        } else if (button.IsPushed()) {
            fill = close ? RGB(160, 30, 30) : RGB(20, 50, 120);
            ink = RGB(255, 255, 255);
        } else if (button.IsHighlighted()) {
            fill = close ? RGB(220, 50, 50) : RGB(90, 150, 240);
            ink = RGB(255, 255, 255);
        }
        dc.FillSolidRect(rect, fill);
        // The glyphs, 10 pixels wide, in whole pixels.
        const CPoint c = rect.CenterPoint();
        switch (button.GetHit()) {
        case CRuzaFrameImpl::kHitClose:
            for (int i = 0; i < 10; ++i) {
                dc.FillSolidRect(c.x - 5 + i, c.y - 5 + i, 2, 1, ink);
                dc.FillSolidRect(c.x + 3 - i, c.y - 5 + i, 2, 1, ink);
            }
            break;
        case CRuzaFrameImpl::kHitMaximize:
            dc.FillSolidRect(c.x - 5, c.y - 5, 10, 2, ink);
            dc.FillSolidRect(c.x - 5, c.y + 4, 10, 1, ink);
            dc.FillSolidRect(c.x - 5, c.y - 5, 1, 10, ink);
            dc.FillSolidRect(c.x + 4, c.y - 5, 1, 10, ink);
            break;
        default:
            dc.FillSolidRect(c.x - 5, c.y + 2, 10, 2, ink);
            break;
        }
    }
};
IMPLEMENT_DYNCREATE(CCaptionSheetLook, CRuzaVisualManager)

// One frame of the sheet; the sheet owns the object.
class CCaptionSheetFrame : public CRuzaFrameWnd {
public:
    void PostNcDestroy() override {}
    // Marks one caption button's state and paints the caption again.
    void SetButtonState(UINT hit, BOOL hot, BOOL pushed, BOOL enabled = TRUE) {
        for (POSITION pos = GetFrameImpl().GetCaptionButtons().GetHeadPosition(); pos != NULL;) {
            auto* button = static_cast<CRuzaFrameCaptionButton*>(GetFrameImpl().GetCaptionButtons().GetNext(pos));
            if (button->GetHit() != hit) continue;
            button->m_bHighlighted = hot;
            button->m_bPushed = pushed;
            button->m_bEnabled = enabled;
        }
        SendMessage(WM_NCPAINT);
    }
};

// The frames of the sheet, all top-level: the sheet copies the composed
// screen.
class CaptionBarsSheet {
public:
    BOOL Build() {
        if (!m_back.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)::GetStockObject(WHITE_BRUSH)), _T("back"),
                             WS_POPUP | WS_VISIBLE, 0, 0, kCaptionSheetWidth, kCaptionSheetHeight, nullptr, nullptr))
            return FALSE;
        struct Place {
            const TCHAR* title;
            DWORD style;
            CRect rect;
        } places[] = {
            {_T("Active, close hot"), WS_OVERLAPPEDWINDOW, CRect(10, 10, 250, 150)},
            {_T("Active, maximize pushed"), WS_OVERLAPPEDWINDOW, CRect(260, 10, 500, 150)},
            {_T("Inactive, minimize hot"), WS_OVERLAPPEDWINDOW, CRect(510, 10, 750, 150)},
            {_T("Close only"), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, CRect(10, 170, 250, 310)},
            {_T("Minimize disabled"), WS_OVERLAPPEDWINDOW, CRect(260, 170, 500, 310)},
            {_T("No system menu"), WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME, CRect(510, 170, 750, 310)},
        };
        for (const Place& p : places) {
            auto frame = std::make_unique<CCaptionSheetFrame>();
            if (!frame->Create(NULL, p.title, p.style | WS_VISIBLE, p.rect)) return FALSE;
            // A white view over the client area.
            auto view = std::make_unique<CWnd>();
            if (!view->Create(AfxRegisterWndClass(0, NULL, (HBRUSH)::GetStockObject(WHITE_BRUSH)), _T("view"),
                              WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame.get(), AFX_IDW_PANE_FIRST))
                return FALSE;
            frame->RecalcLayout();
            m_views.push_back(std::move(view));
            m_frames.push_back(std::move(frame));
        }
        for (auto& frame : m_frames) frame->SendMessage(WM_NCACTIVATE, TRUE);
        m_frames[0]->SetButtonState(CRuzaFrameImpl::kHitClose, TRUE, FALSE);
        m_frames[1]->SetButtonState(CRuzaFrameImpl::kHitMaximize, TRUE, TRUE);
        m_frames[2]->SendMessage(WM_NCACTIVATE, FALSE);
        m_frames[2]->SetButtonState(CRuzaFrameImpl::kHitMinimize, TRUE, FALSE);
        m_frames[4]->SetButtonState(CRuzaFrameImpl::kHitMinimize, FALSE, FALSE, FALSE);
        return TRUE;
    }
    void CaptureInto(CDC& sheet, int top) { looksheets::CopyComposedScreen(sheet, top, kCaptionSheetWidth, kCaptionSheetHeight); }
    void DestroyWindow() {
        for (auto& frame : m_frames)
            if (frame->GetSafeHwnd() != NULL) frame->DestroyWindow();
        m_frames.clear();
        m_views.clear();
        if (m_back.GetSafeHwnd() != NULL) m_back.DestroyWindow();
    }
    ~CaptionBarsSheet() { DestroyWindow(); }

private:
    std::vector<std::unique_ptr<CCaptionSheetFrame>> m_frames;
    std::vector<std::unique_ptr<CWnd>> m_views;  // destroyed with their frames
    CWnd m_back;
};

}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];
}

int main(int argc, char** argv) {
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring path(arg.begin(), arg.end());
    if (!TavRegisterControlClasses()) return 1;
    const std::vector<looksheets::SheetRow> rows = {
        {CString(L"A look that draws the frames' captions"),
         [] { CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CCaptionSheetLook)); }}};
    return looksheets::CaptureRows<CaptionBarsSheet>(path, rows, kCaptionSheetWidth, kCaptionSheetHeight, kCaptionTitleHeight);
}
