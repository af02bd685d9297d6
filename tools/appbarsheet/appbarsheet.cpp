// Shows desktop app bars on a small screen of their own: one docked at the
// left, one at the top (beside the left one's strip), and one floating with
// all its borders; saves them in each look as one PNG for a person to look
// at.
// Usage: appbarsheet [out.png]   (default: appbarsheet.png in the build folder)
#include "ui/frames/RuzaAppBarWnd.h"

#include "../sheetcommon/LookSheets.h"
#include "controls/controls.h"
#include "user/display.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kAppbarSheetWidth = 760;
constexpr int kAppbarSheetHeight = 330;
constexpr int kAppbarTitleHeight = 20;

// A bar whose screen is the sheet's area.
class CAppBarSheetBar : public CRuzaAppBarWnd {
public:
    void GetScreenRect(CRect& rect) const override { rect.SetRect(0, 0, kAppbarSheetWidth, kAppbarSheetHeight); }
};

class CAppBarSheet {
public:
    BOOL Build() {
        const CString white = AfxRegisterWndClass(0, NULL, (HBRUSH)::GetStockObject(WHITE_BRUSH));
        if (!m_back.CreateEx(0, white, _T("back"), WS_POPUP | WS_VISIBLE, 0, 0, kAppbarSheetWidth, kAppbarSheetHeight, nullptr,
                             nullptr))
            return FALSE;
        struct Place {
            int side;
            CRect floatRect;
        } places[] = {{CRuzaAppBarWnd::Side_Left, CRect()},
                      {CRuzaAppBarWnd::Side_Top, CRect()},
                      {CRuzaAppBarWnd::Side_Float, CRect(330, 140, 600, 290)}};
        for (const Place& p : places) {
            auto bar = std::make_unique<CAppBarSheetBar>();
            if (!bar->CreateEx(WS_EX_TOOLWINDOW, white, _T("bar"), WS_POPUP | WS_VISIBLE, CRect(300, 300, 400, 320),
                               nullptr, 0))
                return FALSE;
            bar->SetFloatRect(p.floatRect);
            if (!bar->SetSide(p.side)) return FALSE;
            bar->SendMessage(WM_NCPAINT, 1, 0);
            m_bars.push_back(std::move(bar));
        }
        return TRUE;
    }
    void CaptureInto(CDC& sheet, int top) { looksheets::CopyComposedScreen(sheet, top, kAppbarSheetWidth, kAppbarSheetHeight); }
    void DestroyWindow() {
        for (auto& bar : m_bars)
            if (bar->GetSafeHwnd() != NULL) bar->DestroyWindow();
        m_bars.clear();
        if (m_back.GetSafeHwnd() != NULL) m_back.DestroyWindow();
    }
    ~CAppBarSheet() { DestroyWindow(); }

private:
    std::vector<std::unique_ptr<CAppBarSheetBar>> m_bars;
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
    return looksheets::CaptureInAllLooks<CAppBarSheet>(path, kAppbarSheetWidth, kAppbarSheetHeight, kAppbarTitleHeight);
}
