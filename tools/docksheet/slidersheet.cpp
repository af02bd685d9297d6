// Shows docked groups of panes and their sliders in each look that is
// built: a group docked left (two panes above each other), one docked at
// the bottom (two panes side by side), one docked right in auto-hide mode,
// and the tracking window of a drag under way on the left group's inner
// slider; saves the frames as one PNG for a person to look at.
// Usage: slidersheet [out.png]   (default: slidersheet.png in the build folder)
#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/frames/RuzaFrameWnd.h"

#include "../sheetcommon/LookSheets.h"
#include "controls/controls.h"
#include "user/input.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSliderSheetWidth = 600;
constexpr int kSliderSheetHeight = 360;
constexpr int kSliderTitleHeight = 20;

// A pane that shows its name on the window colour inside a border.
class CSheetPane : public CRuzaDockingControlBar {
protected:
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(client);
        dc.FillSolidRect(client, ::GetSysColor(COLOR_WINDOW));
        dc.Draw3dRect(client, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNSHADOW));
        CString name;
        GetWindowText(name);
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(name, client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSheetPane, CRuzaDockingControlBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class CSliderSheet {
public:
    BOOL Build() {
        m_frame = new CRuzaFrameWnd;
        if (!m_frame->Create(looksheets::FrameClass(), _T("Sliders"), WS_POPUP | WS_VISIBLE, CRect(0, 0, kSliderSheetWidth, kSliderSheetHeight)))
            return FALSE;
        CRuzaSlider* left = AddGroup(CBRS_ALIGN_LEFT, _T("Left upper"), _T("Left lower"), CBRS_ALIGN_BOTTOM);
        CRuzaSlider* bottom = AddGroup(CBRS_ALIGN_BOTTOM, _T("Bottom left"), _T("Bottom right"), CBRS_ALIGN_RIGHT);
        CRuzaSlider* right = AddGroup(CBRS_ALIGN_RIGHT, _T("Auto-hide"), NULL, 0);
        if (left == NULL || bottom == NULL || right == NULL)
            return FALSE;
        right->SetAutoHideMode(TRUE);
        // What the groups leave: the frame's view.
        // Within the client area (the Office looks' frames draw a caption):
        // the bottom group 120 high, the rest above it.
        CRect client;
        m_frame->GetClientRect(client);
        const int split = client.bottom - 120;
        m_view.CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_APPWORKSPACE + 1)), _T("view"),
                        WS_CHILD | WS_VISIBLE, CRect(200, 0, 460, split), m_frame, AFX_IDW_PANE_FIRST);
        Place(left, CRect(0, 0, 200, client.bottom));
        Place(bottom, CRect(200, split, kSliderSheetWidth, client.bottom));
        Place(right, CRect(460, 0, kSliderSheetWidth, split));
        m_frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);

        // A drag under way: the left group's inner slider pressed and the
        // cursor 40 pixels lower.
        CRuzaSlider* inner = DYNAMIC_DOWNCAST(CRuzaSlider, left->GetContainerManager()->GetSliders().GetHead());
        CRect at;
        inner->GetWindowRect(at);
        TavResetInput();
        TavMouseInput(MOUSEEVENTF_MOVE, at.CenterPoint().x, at.CenterPoint().y);
        TavMouseInput(MOUSEEVENTF_LEFTDOWN, at.CenterPoint().x, at.CenterPoint().y);
        Pump();
        TavMouseInput(MOUSEEVENTF_MOVE, at.CenterPoint().x, at.CenterPoint().y + 40);
        Pump();
        m_dragged = inner;
        return inner->GetTrackingWnd() != NULL;
    }
    void CaptureInto(CDC& sheet, int top) {
        Pump();
        looksheets::CopyComposedScreen(sheet, top, kSliderSheetWidth, kSliderSheetHeight);
    }
    HWND GetSafeHwnd() const { return m_frame != NULL ? m_frame->GetSafeHwnd() : NULL; }
    void DestroyWindow() {
        if (m_dragged != NULL && ::IsWindow(m_dragged->GetSafeHwnd()))
            m_dragged->SendMessage(WM_CANCELMODE);
        TavResetInput();
        if (::IsWindow(GetSafeHwnd()))
            m_frame->DestroyWindow();
        m_frame = NULL;
    }

private:
    static void Pump() {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessage(&msg);
    }
    CSheetPane* AddPane(LPCTSTR name) {
        auto* pane = new CSheetPane;
        m_panes.emplace_back(pane);
        if (!pane->Create(AfxRegisterWndClass(0), name, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), m_frame,
                          100 + (UINT)m_panes.size()))
            return NULL;
        return pane;
    }
    CRuzaSlider* AddGroup(DWORD alignment, LPCTSTR first, LPCTSTR second, DWORD secondSide) {
        auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, CRuzaSlider::SliderRuntimeClass->CreateObject());
        slider->Init(TRUE, m_frame);
        const DWORD style =
            (alignment & CBRS_ORIENT_HORZ) != 0 ? CRuzaSlider::kStyleHorizontal : CRuzaSlider::kStyleVertical;
        if (!slider->CreateEx(0, style | WS_VISIBLE, CRect(0, 0, 4, 4), m_frame, (UINT)-1))
            return NULL;
        slider->SetBarAlignment(alignment);
        CSheetPane* a = AddPane(first);
        if (a == NULL)
            return NULL;
        slider->AddControlBar(a);
        if (second != NULL) {
            CSheetPane* b = AddPane(second);
            if (b == NULL || !slider->InsertControlBar(b, a, secondSide))
                return NULL;
        }
        return slider;
    }
    void Place(CRuzaSlider* slider, CRect rect) {
        m_frame->ClientToScreen(rect);
        HDWP hdwp = ::BeginDeferWindowPos(10);
        slider->RepositionBars(rect, hdwp);
        ::EndDeferWindowPos(hdwp);
    }

    CRuzaFrameWnd* m_frame = NULL;
    CRuzaSlider* m_dragged = NULL;
    CWnd m_view;
    std::vector<std::unique_ptr<CSheetPane>> m_panes;
};

}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];
}

int main(int argc, char** argv) {
    if (!TavRegisterControlClasses()) return 1;
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring path(arg.begin(), arg.end());
    return looksheets::CaptureInAllLooks<CSliderSheet>(path, kSliderSheetWidth, kSliderSheetHeight, kSliderTitleHeight);
}
