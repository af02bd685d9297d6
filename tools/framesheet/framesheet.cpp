// Shows the layer's less common frames and hosts in each look: a rebar
// whose bands are two toolbars, a form view in a frame, a frame in
// full-screen mode (its bars and view filling the panel, its caption and
// borders outside it), the OLE in-place frame and the document in-place
// frame each with a toolbar over a view, and an MDI child's taskbar tab
// proxy: the thumbnail it hands the taskbar, beside the MDI frame it
// stands for. The screen under them is composed into the picture.
// Usage: framesheet [out.png]   (default: framesheet.png in the build folder)
#include "res/samplebars/bars.h"

#include "ui/controls/RuzaFormView.h"
#include "ui/docking/RuzaReBar.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaMDITabProxyWnd.h"
#include "ui/frames/RuzaOleDocIPFrameWnd.h"
#include "ui/frames/RuzaOleIPFrameWnd.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "../sheetcommon/LookSheets.h"

#include "afx/docview.h"
#include "controls/controls.h"
#include "controls/rebar.h"
#include "user/display.h"

#include <memory>
#include <string>
#include <vector>

#define IDD_FRAMES_FORM 4100

namespace {

constexpr int kFrameSheetWidth = 920;
constexpr int kFrameSheetHeight = 370;
constexpr int kFrameTitleHeight = 20;
const CRect kFullScreenPanel(640, 10, 910, 180);
const CRect kThumbnailPanel(760, 200, 910, 360);

// A white view that writes a few lines, so that a thumbnail has something
// to show.
class CFramesView : public CView {
public:
    void OnDraw(CDC* dc) override {
        CRect client;
        GetClientRect(client);
        dc->FillSolidRect(client, RGB(255, 255, 255));
        dc->SetTextColor(RGB(0, 0, 0));
        dc->SetBkMode(TRANSPARENT);
        CFont* old = dc->SelectObject(&GetGlobalData().fontRegular);
        for (int line = 0; line < 6; ++line) {
            CString text;
            text.Format(_T("Page %d: 12 objects, 2 damaged"), line + 1);
            dc->TextOut(8, 8 + 18 * line, text);
        }
        // A block below the lines, where the view has room for all of it.
        const CRect block(8, 120, 68, 150);
        if (block.bottom + 8 <= client.bottom) dc->FillSolidRect(block, RGB(200, 60, 40));
        dc->SelectObject(old);
    }
    void PostNcDestroy() override { delete this; }
};

class CFramesFormView : public CRuzaFormView {
public:
    CFramesFormView() : CRuzaFormView(IDD_FRAMES_FORM) {}
    void PostNcDestroy() override { delete this; }
};

// A toolbar across the top of a frame's client area and a view below it.
BOOL FillFrame(CFrameWnd* frame, std::vector<std::unique_ptr<CRuzaToolBar>>& bars) {
    CRect client;
    frame->GetClientRect(client);
    auto bar = std::make_unique<CRuzaToolBar>();
    if (!bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7100 + (UINT)bars.size())) return FALSE;
    bar->LoadToolBar(IDR_TEST_BAR, IDB_TEST_BAR_COLD, 0, TRUE, IDB_TEST_BAR_DISABLED);
    ::MoveWindow(bar->GetSafeHwnd(), 0, 0, client.Width(), 28, TRUE);
    bar->AdjustLayout();
    bars.push_back(std::move(bar));
    auto* view = new CFramesView;
    return view->Create(NULL, _T("view"), WS_CHILD | WS_VISIBLE | WS_BORDER,
                        CRect(0, 28, client.right, client.bottom), frame, AFX_IDW_PANE_FIRST, NULL);
}

class CFrameSheet {
public:
    BOOL Build() {
        // The rebar: two toolbars as its bands, in a plain window.
        if (!m_rebarHost.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_BTNFACE + 1)), _T("rebar"),
                                  WS_POPUP | WS_VISIBLE | WS_BORDER, 10, 10, 300, 80, nullptr, nullptr))
            return FALSE;
        if (!m_rebar.Create(REBARCLASSNAMEW, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 298, 70), &m_rebarHost,
                            0xEAF0, 0))
            return FALSE;
        for (UINT resource : {(UINT)IDR_TEST_BAR, (UINT)IDR_TEST_BAR_SECOND}) {
            auto bar = std::make_unique<CRuzaToolBar>();
            if (!bar->Create(&m_rebarHost, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7000 + resource)) return FALSE;
            bar->LoadToolBar(resource, resource == IDR_TEST_BAR ? IDB_TEST_BAR_COLD : 0, 0, TRUE);
            REBARBANDINFO band = {};
            band.cbSize = sizeof(band);
            band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE;
            band.hwndChild = bar->GetSafeHwnd();
            band.cyMinChild = 26;
            band.cxMinChild = resource == IDR_TEST_BAR ? 200 : 90;
            m_rebar.SendMessage(RB_INSERTBAND, (WPARAM)-1, (LPARAM)&band);
            m_bars.push_back(std::move(bar));
        }

        // The form view in a frame.
        m_formFrame = new CRuzaFrameWnd;
        if (!m_formFrame->Create(NULL, _T("Form view"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(320, 10, 630, 190)))
            return FALSE;
        auto* form = new CFramesFormView;
        CRect client;
        m_formFrame->GetClientRect(client);
        if (!form->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, client, m_formFrame, AFX_IDW_PANE_FIRST, NULL))
            return FALSE;
        form->CheckDlgButton(4102, BST_CHECKED);
        form->CheckRadioButton(4103, 4104, 4104);
        form->SetDlgItemText(4101, _T("scan-0042.pdf"));

        // A frame in full-screen mode: its client area is the panel.
        m_fullScreen = new CRuzaFrameWnd;
        if (!m_fullScreen->Create(NULL, _T("Full screen"), WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)))
            return FALSE;
        // The window around the panel by the frame's own borders and caption,
        // measured again once shown (a look's frame may change them).
        for (int pass = 0; pass < 2; ++pass) {
            CRect outer, inner;
            m_fullScreen->GetWindowRect(outer);
            m_fullScreen->GetClientRect(inner);
            m_fullScreen->ClientToScreen(inner);
            CRect window = kFullScreenPanel;
            window.InflateRect(inner.left - outer.left, inner.top - outer.top, outer.right - inner.right,
                               outer.bottom - inner.bottom);
            m_fullScreen->MarkFullScreen(0x8102, CRect(0, 0, 200, 100), window, _T(""));
            m_fullScreen->SetWindowPos(NULL, window.left, window.top, window.Width(), window.Height(),
                                       SWP_NOZORDER | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
            looksheets::Pump();
        }
        if (!FillFrame(m_fullScreen, m_bars)) return FALSE;

        // The in-place frames, as a container shows them: a sizing border
        // without a caption (their captions are never drawn by a look).
        constexpr DWORD kInPlaceStyle = WS_POPUP | WS_THICKFRAME | WS_VISIBLE;
        m_inPlace = new CRuzaOleIPFrameWnd;
        if (!m_inPlace->Create(NULL, _T("In-place frame"), kInPlaceStyle, CRect(10, 200, 250, 360)) ||
            !FillFrame(m_inPlace, m_bars))
            return FALSE;
        m_docInPlace = new CRuzaOleDocIPFrameWnd;
        if (!m_docInPlace->Create(NULL, _T("Document in-place frame"), kInPlaceStyle, CRect(260, 200, 500, 360)) ||
            !FillFrame(m_docInPlace, m_bars))
            return FALSE;

        // An MDI frame with one child, and the child's taskbar proxy.
        m_mdi = new CRuzaMDIFrameWnd;
        if (!m_mdi->Create(NULL, _T("MDI frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(510, 200, 750, 360)))
            return FALSE;
        m_child = new CRuzaMDIChildWnd;
        if (!m_child->Create(NULL, _T("Report.pdf"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                             CRect(0, 0, 200, 120), m_mdi))
            return FALSE;
        auto* view = new CFramesView;
        if (!view->Create(NULL, _T("view"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), m_child, AFX_IDW_PANE_FIRST,
                          NULL))
            return FALSE;
        m_child->SetActiveView(view);
        m_child->RecalcLayout();
        m_mdi->RecalcLayout();
        looksheets::Pump();
        m_mdi->MDIMaximize(m_child);
        looksheets::Pump();
        if (!m_proxy.CreateEx(0, AfxRegisterWndClass(0), _T("Report.pdf"), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr))
            return FALSE;
        m_proxy.SetRelatedMDIChildFrame(m_child);
        looksheets::Pump();
        ::RedrawWindow(NULL, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        looksheets::Pump();
        return TRUE;
    }

    void CaptureInto(CDC& sheet, int top) {
        looksheets::CopyComposedScreen(sheet, top, kFrameSheetWidth, kFrameSheetHeight);
        // Beyond the screen's edge the panel stands for, the full-screen
        // frame's caption and borders are out of sight: desktop there.
        CRect window;
        m_fullScreen->GetWindowRect(window);
        window.IntersectRect(window, CRect(0, 0, kFrameSheetWidth, kFrameSheetHeight));
        window.OffsetRect(0, top);
        CRect shown = kFullScreenPanel;
        shown.OffsetRect(0, top);
        sheet.SaveDC();
        sheet.ExcludeClipRect(shown);
        sheet.FillSolidRect(window, ::GetSysColor(COLOR_DESKTOP));
        sheet.RestoreDC(-1);
        // The full-screen panel's outline, the screen's edge it stands for.
        CBrush edge(RGB(0, 0, 0));
        CRect panel = kFullScreenPanel;
        panel.InflateRect(1, 1);
        panel.OffsetRect(0, top);
        sheet.FrameRect(panel, &edge);
        // The thumbnail the proxy hands the taskbar.
        const CRect thumb(kThumbnailPanel.left, kThumbnailPanel.top + top, kThumbnailPanel.right,
                          kThumbnailPanel.bottom + top);
        sheet.FillSolidRect(thumb, RGB(40, 44, 52));
        HBITMAP bitmap = m_proxy.CreateTaskbarBitmap(thumb.Width() - 10, thumb.Height() - 10, TRUE);
        if (bitmap != NULL) {
            BITMAP info{};
            ::GetObjectW(bitmap, sizeof(info), &info);
            CDC source;
            source.CreateCompatibleDC(&sheet);
            CBitmap* old = source.SelectObject(CBitmap::FromHandle(bitmap));
            sheet.BitBlt(thumb.left + (thumb.Width() - info.bmWidth) / 2, thumb.top + (thumb.Height() - info.bmHeight) / 2,
                         info.bmWidth, info.bmHeight, &source, 0, 0, SRCCOPY);
            source.SelectObject(old);
            ::DeleteObject(bitmap);
        }
    }

    void DestroyWindow() {
        if (m_proxy.GetSafeHwnd() != NULL) m_proxy.DestroyWindow();
        for (CFrameWnd* frame : {(CFrameWnd*)m_mdi, (CFrameWnd*)m_docInPlace, (CFrameWnd*)m_inPlace,
                                 (CFrameWnd*)m_fullScreen, (CFrameWnd*)m_formFrame})
            if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();  // each deletes itself
        m_mdi = nullptr;
        m_docInPlace = nullptr;
        m_inPlace = nullptr;
        m_fullScreen = nullptr;
        m_formFrame = nullptr;
        if (m_rebar.GetSafeHwnd() != NULL) m_rebar.DestroyWindow();
        if (m_rebarHost.GetSafeHwnd() != NULL) m_rebarHost.DestroyWindow();
        m_bars.clear();
    }
    ~CFrameSheet() { DestroyWindow(); }

private:
    CWnd m_rebarHost;
    CRuzaReBar m_rebar;
    std::vector<std::unique_ptr<CRuzaToolBar>> m_bars;
    CRuzaFrameWnd* m_formFrame = nullptr;
    CRuzaFrameWnd* m_fullScreen = nullptr;
    CRuzaOleIPFrameWnd* m_inPlace = nullptr;
    CRuzaOleDocIPFrameWnd* m_docInPlace = nullptr;
    CRuzaMDIFrameWnd* m_mdi = nullptr;
    CRuzaMDIChildWnd* m_child = nullptr;  // goes with the MDI frame
    CRuzaMDITabProxyWnd m_proxy;
};

}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];  // generated by the build
}

int main(int argc, char** argv) {
    InitCommonControls();
    return looksheets::RunSheet<CFrameSheet>(argc, argv, taviro_test::kDefaultOutput, kFrameSheetWidth, kFrameSheetHeight,
                                            kFrameTitleHeight);
}
