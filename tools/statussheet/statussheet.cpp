// Shows the layer's status bar and window shadow in each look that is
// built: a frame with its status bar (the message pane, an indicator on,
// one raised, one off, a pane in a colour of its own, the size grip) and a
// window with its four shadow sides; saves them as one PNG for a person to
// look at.
// Usage: statussheet [out.png]   (default: statussheet.png in the build folder)
#include "afx/ctrls.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/foundation/RuzaShadowManager.h"
#include "ui/foundation/RuzaVisualManager.h"

#include "../sheetcommon/LookSheets.h"
#include "controls/controls.h"
#include "user/display.h"

#include <memory>
#include <string>

namespace {

constexpr int kStatusSheetWidth = 640;
constexpr int kStatusSheetHeight = 170;
constexpr int kStatusTitleHeight = 20;

// The frame and the shadowed window; both are top-level, so the sheet
// copies the composed screen.
class CStatusSheet : public CRuzaFrameWnd {
public:
    BOOL Build() {
        // A light desktop behind, so that the shadow reads as one.
        if (!m_back.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)::GetStockObject(WHITE_BRUSH)), _T("back"),
                             WS_POPUP | WS_VISIBLE, 0, 0, kStatusSheetWidth, kStatusSheetHeight, nullptr, nullptr))
            return FALSE;
        if (!Create(AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_WINDOW + 1)), _T("status"), WS_POPUP | WS_VISIBLE | WS_THICKFRAME | WS_CLIPCHILDREN,
                    CRect(10, 10, 410, 150)))
            return FALSE;
        // A plain white view over the area the bar leaves.
        if (!m_view.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)::GetStockObject(WHITE_BRUSH)), _T("view"),
                             WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
            return FALSE;
        if (!m_status.CreateEx(this, SBARS_SIZEGRIP))
            return FALSE;
        const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL, ID_INDICATOR_OVR};
        m_status.SetIndicators(ids, 5);
        m_status.SetPaneText(0, _T("Ready"));
        m_status.SetPaneStyle(2, SBPS_POPOUT);                     // raised (checked)
        m_status.SetPaneStyle(3, SBPS_DISABLED);                   // off: blank
        m_status.SetPaneTextColor(4, RGB(192, 0, 0));              // a colour of its own
        RecalcLayout();

        if (!m_owner.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_BTNFACE + 1)), _T("owner"),
                              WS_POPUP | WS_VISIBLE | WS_BORDER, 460, 30, 140, 100, nullptr, nullptr))
            return FALSE;
        // What the box is, in it.
        if (!m_label.Create(_T("A window with its shadow"), WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(4, 36, 134, 70),
                            &m_owner))
            return FALSE;
        m_label.SetFont(&GetGlobalData().fontRegular);
        m_shadow = std::make_unique<CRuzaShadowManager>(&m_owner, TRUE);
        m_shadow->Create(CSize(6, 6), -1, -1, 0, 0);
        m_shadow->UpdatePosition();
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        return TRUE;
    }
    void CaptureInto(CDC& sheet, int top) { looksheets::CopyComposedScreen(sheet, top, kStatusSheetWidth, kStatusSheetHeight); }
    // The sheet owns the object.
    void PostNcDestroy() override {}
    ~CStatusSheet() override {
        m_shadow.reset();
        if (m_owner.GetSafeHwnd() != NULL) m_owner.DestroyWindow();
        if (m_back.GetSafeHwnd() != NULL) m_back.DestroyWindow();
    }

private:
    CRuzaStatusBar m_status;
    CWnd m_owner;
    CStatic m_label;
    CWnd m_back;
    CWnd m_view;
    std::unique_ptr<CRuzaShadowManager> m_shadow;
};

}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];
}

int main(int argc, char** argv) {
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring path(arg.begin(), arg.end());
    if (!TavRegisterControlClasses()) return 1;
    return looksheets::CaptureInAllLooks<CStatusSheet>(path, kStatusSheetWidth, kStatusSheetHeight, kStatusTitleHeight);
}
