// The class library's look over the layer's own: once the framework's
// default look is installed, every window draws in it except a window that
// keeps the layer's look and what lies inside it, each with its own system
// data; a message such a window sends on is handled in the look of the
// window that gets it. A program of its own: the library's look, once
// installed, stays for the process.
#include "afxext/visualmanagers.h"

#include "ui/foundation/RuzaSystemData.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kAskLook = WM_APP + 1;    // records the look, then sends kAskOn to the target
constexpr UINT kAskOn = WM_APP + 2;

struct Seen {
    CRuntimeClass* look = nullptr;
    const CRuzaSystemData* data = nullptr;
};

// A window that records the look and system data it gets for a message and
// passes the question on to another window.
class CLookProbeWnd : public CWnd {
public:
    Seen seen, seenOn;
    CWnd* target = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kAskLook || message == kAskOn) {
            Seen& s = message == kAskLook ? seen : seenOn;
            s.look = CRuzaVisualManager::GetInstance()->GetRuntimeClass();
            s.data = &GetGlobalData();
            if (message == kAskLook && target != nullptr) target->SendMessage(kAskOn);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

BOOL MakeChild(CWnd& child, CWnd* parent) {
    return child.Create(NULL, _T("probe"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), parent, 1);
}

}  // namespace

TEST(ClassLibraryLook, AWindowThatKeepsTheLayersLookAndItsChildrenDrawInItAndNothingElseDoes) {
    CLookProbeWnd top, layerWnd, inside, plain;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), _T("top"), WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), NULL, 0));
    ASSERT_TRUE(MakeChild(layerWnd, &top));
    ASSERT_TRUE(MakeChild(inside, &layerWnd));
    ASSERT_TRUE(MakeChild(plain, &top));
    CRuzaVisualManager::KeepLayerLook(layerWnd.GetSafeHwnd(), TRUE);

    // Before the class library has a look there is one look for all.
    const CRuzaSystemData* layerData = &GetGlobalData();
    CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_LunaBlue);
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOffice2007));
    EXPECT_EQ(CRuzaVisualManager::GetInstance()->GetRuntimeClass(), RUNTIME_CLASS(CMFCVisualManagerOffice2007));
    const CRuzaSystemData* libraryData = &GetGlobalData();
    EXPECT_NE(libraryData, layerData);

    // The window that keeps the layer's look, a child of it, a plain
    // window; each asks the top window on, which is the library's.
    const struct {
        const char* name;
        CLookProbeWnd* wnd;
        BOOL layer;
    } cases[] = {{"keeps the layer's look", &layerWnd, TRUE}, {"inside it", &inside, TRUE}, {"plain", &plain, FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.wnd->target = &top;
        c.wnd->SendMessage(kAskLook);
        EXPECT_EQ(c.wnd->seen.look, c.layer ? RUNTIME_CLASS(CRuzaVisualManager)
                                             : RUNTIME_CLASS(CMFCVisualManagerOffice2007));
        EXPECT_EQ(c.wnd->seen.data, c.layer ? layerData : libraryData);
        EXPECT_EQ(top.seenOn.look, RUNTIME_CLASS(CMFCVisualManagerOffice2007));
        EXPECT_EQ(top.seenOn.data, libraryData);
        top.seenOn = Seen{};
    }
    // And the top window asking into the layer's window gets its look there.
    top.target = &inside;
    top.SendMessage(kAskLook);
    EXPECT_EQ(inside.seenOn.look, RUNTIME_CLASS(CRuzaVisualManager));
    EXPECT_EQ(top.seen.look, RUNTIME_CLASS(CMFCVisualManagerOffice2007));

    // A window that no longer keeps it draws in the library's look.
    CRuzaVisualManager::KeepLayerLook(layerWnd.GetSafeHwnd(), FALSE);
    layerWnd.target = nullptr;
    layerWnd.SendMessage(kAskLook);
    EXPECT_EQ(layerWnd.seen.look, RUNTIME_CLASS(CMFCVisualManagerOffice2007));
    top.DestroyWindow();
}
