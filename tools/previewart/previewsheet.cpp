// Shows the layer's print preview as a person sees it: a frame of the layer
// whose document is previewed, the preview's toolbar laid over the dialog
// bar made from its template, one page shown and two pages shown; saves
// them, once per look, as one PNG for a person to look at.
// Usage: previewsheet [out.png]   (default: previewsheet.png in the build folder)
#include "afx/preview.h"
#include "res/ruza_preview.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaPrintPreviewView.h"

#include "../sheetcommon/LookSheets.h"
#include "controls/controls.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPreviewSheetWidth = 860;
constexpr int kPreviewSheetHeight = 420;
constexpr int kPreviewTitleHeight = 20;

// A document of four pages: a heading and ruled lines on each.
class CPreviewSheetView : public CView {
public:
    void OnDraw(CDC* pDC) override { DrawPage(pDC, 1, CRect(0, 0, 600, 800)); }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        pInfo->SetMaxPage(4);
        return DoPreparePrinting(pInfo);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        CRect page = pInfo->m_rectDraw;
        if (page.IsRectEmpty()) page = CRect(0, 0, 600, 800);
        DrawPage(pDC, pInfo->m_nCurPage, page);
    }

private:
    static void DrawPage(CDC* pDC, UINT number, const CRect& page) {
        const int margin = page.Width() / 10;
        CRect heading(page.left + margin, page.top + margin, page.right - margin, page.top + margin * 2);
        pDC->FillSolidRect(heading, RGB(40, 90, 190));
        CString text;
        text.Format(_T("Page %u"), number);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(255, 255, 255));
        pDC->DrawText(text, heading, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        CPen pen(PS_SOLID, 1, RGB(150, 150, 150));
        CPen* old = pDC->SelectObject(&pen);
        for (int y = heading.bottom + margin / 2; y < page.bottom - margin; y += margin / 3) {
            pDC->MoveTo(page.left + margin, y);
            pDC->LineTo(page.right - margin - (y % 3) * margin, y);
        }
        pDC->SelectObject(old);
    }
};

// One frame of the sheet; the sheet owns the object.
class CPreviewSheetFrame : public CRuzaFrameWnd {
public:
    void PostNcDestroy() override {}
    CPrintPreviewState state;
};

// Two frames, each showing a preview: the sheet copies the composed screen.
class CPreviewSheet {
public:
    BOOL Build() {
        if (!m_back.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)::GetStockObject(WHITE_BRUSH)), _T("back"),
                             WS_POPUP | WS_VISIBLE, 0, 0, kPreviewSheetWidth, kPreviewSheetHeight, nullptr, nullptr))
            return FALSE;
        const CRect places[] = {CRect(10, 10, 425, 410), CRect(435, 10, 850, 410)};
        for (int i = 0; i < 2; ++i) {
            auto frame = std::make_unique<CPreviewSheetFrame>();
            if (!frame->Create(NULL, i == 0 ? _T("One page") : _T("Two pages"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               places[i]))
                return FALSE;
            auto* view = new CPreviewSheetView;  // deletes itself with its window
            if (!view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame.get(), AFX_IDW_PANE_FIRST))
                return FALSE;
            frame->SetActiveView(view);
            frame->RecalcLayout();
            if (!AfxDoPrintPreview(IDD_RUZA_PREVIEW_BAR, view, RUNTIME_CLASS(CRuzaPrintPreviewView), &frame->state))
                return FALSE;
            // The second frame toggles to two pages.
            if (i == 1) frame->GetActiveView()->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
            m_frames.push_back(std::move(frame));
        }
        // The toolbars take their pictures from the commands' states.
        for (auto& frame : m_frames) frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        for (auto& frame : m_frames) frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN |
                                                                         RDW_UPDATENOW | RDW_FRAME);
        return TRUE;
    }
    void CaptureInto(CDC& sheet, int top) { looksheets::CopyComposedScreen(sheet, top, kPreviewSheetWidth, kPreviewSheetHeight); }
    void DestroyWindow() {
        for (auto& frame : m_frames)
            if (frame->GetSafeHwnd() != NULL) frame->DestroyWindow();
        m_frames.clear();
        if (m_back.GetSafeHwnd() != NULL) m_back.DestroyWindow();
    }
    ~CPreviewSheet() { DestroyWindow(); }

private:
    std::vector<std::unique_ptr<CPreviewSheetFrame>> m_frames;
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
    return looksheets::CaptureInAllLooks<CPreviewSheet>(path, kPreviewSheetWidth, kPreviewSheetHeight, kPreviewTitleHeight);
}
