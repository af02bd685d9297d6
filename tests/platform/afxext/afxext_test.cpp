// The extended application: its name and settings, the menus it keeps by
// name, the tooltip kinds it sets at once, the state it reads when its frame
// is loaded and saves when it closes; the frame's menu bar, which takes the
// frame's menu.
#include "afxext/afxext.h"

#include "registry/registry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kAfxextFrame = 128;
constexpr UINT kAfxextPopup = 200;
constexpr UINT kAfxextBare = 130;  // a string, no menu

class CProbeAppEx : public CWinAppEx {
public:
    int preLoads = 0;
    void PreLoadState() override { ++preLoads; }
};
CProbeAppEx theApp;

BOOL AfxextInitOnce() {
    static const BOOL done = theApp.InitInstance();
    return done;
}

}  // namespace

TEST(ExtendedApp, TakesItsNameFromItsTitleAndKeepsIntegersUnderItsKey) {
    ASSERT_TRUE(AfxextInitOnce());
    EXPECT_EQ(CString(theApp.m_pszAppName), CString(_T("Probe Title")));
    theApp.SetRegistryKey(_T("Probe Maker"));
    EXPECT_EQ(theApp.GetInt(_T("Look"), 42), 42);
    ASSERT_TRUE(theApp.WriteInt(_T("Look"), 211));
    EXPECT_EQ(theApp.GetInt(_T("Look"), 42), 211);
    ASSERT_TRUE(theApp.WriteInt(_T("Look"), -5));
    EXPECT_EQ(theApp.GetInt(_T("Look"), 42), -5);

    HKEY key = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Probe Maker\\Probe Title\\Settings", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD value = 0, size = sizeof(value), type = 0;
    EXPECT_EQ(::RegQueryValueExW(key, L"Look", nullptr, &type, (LPBYTE)&value, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, (DWORD)REG_DWORD);
    EXPECT_EQ((int)value, -5);
    ::RegCloseKey(key);
}

TEST(ExtendedApp, ContextMenusAreKeptByNameOnce) {
    ASSERT_TRUE(AfxextInitOnce());
    ASSERT_TRUE(theApp.InitContextMenuManager());
    CContextMenuManager* menus = theApp.GetContextMenuManager();
    ASSERT_NE(menus, nullptr);
    // The bars and frames of the layer reach the same manager.
    EXPECT_EQ(::GetContextMenuManager(), static_cast<CRuzaContextMenuManager*>(menus));
    EXPECT_TRUE(menus->AddMenu(_T("Edit"), kAfxextPopup));
    HMENU edit = menus->GetMenuByName(_T("Edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(::GetMenuItemID(::GetSubMenu(edit, 0), 0), 0xE122u);

    EXPECT_FALSE(menus->AddMenu(_T("Edit"), kAfxextPopup));  // the name is taken
    EXPECT_EQ(menus->GetMenuByName(_T("Edit")), edit);
    EXPECT_FALSE(menus->AddMenu(_T(""), kAfxextPopup));
    EXPECT_FALSE(menus->AddMenu(nullptr, kAfxextPopup));
    EXPECT_FALSE(menus->AddMenu(_T("Missing"), 999));
    EXPECT_EQ(menus->GetMenuByName(_T("Missing")), nullptr);
    EXPECT_EQ(menus->GetMenuByName(nullptr), nullptr);
}

TEST(ExtendedApp, TooltipLookIsSetForEveryKindOfTheMask) {
    ASSERT_TRUE(AfxextInitOnce());
    ASSERT_TRUE(theApp.InitTooltipManager());
    CTooltipManager* tips = theApp.GetTooltipManager();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(g_pTooltipManager, tips);
    CMFCToolTipInfo look;
    look.m_bVisualManagerTheme = TRUE;

    struct Case {
        UINT mask;
        std::vector<int> themed;  // kinds given the class and the look
    } cases[] = {
        {RUZA_TOOLTIP_TYPE_EDIT | RUZA_TOOLTIP_TYPE_BUTTON, {0, 6}},
        {0xFFFF, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
    };
    for (const Case& c : cases) {
        tips->SetTooltipParams(0xFFFF, nullptr, nullptr);
        tips->SetTooltipParams(c.mask, RUNTIME_CLASS(CMFCToolTipCtrl), &look);
        for (int index = 0; index < RUZA_TOOLTIP_TYPES; ++index) {
            const bool themed = std::find(c.themed.begin(), c.themed.end(), index) != c.themed.end();
            CToolTipCtrl* tip = nullptr;
            ASSERT_TRUE(CRuzaTooltipFactory::CreateTooltipObject(tip, (UINT)index));
            CMFCToolTipCtrl* own = DYNAMIC_DOWNCAST(CMFCToolTipCtrl, tip);
            EXPECT_EQ(own != nullptr, themed) << c.mask << " " << index;
            if (own != nullptr) {
                EXPECT_TRUE(own->GetParams().m_bVisualManagerTheme);
            }
            EXPECT_EQ(tips->GetParams(index).m_bVisualManagerTheme, themed ? TRUE : FALSE);
            delete tip;
        }
    }
}

TEST(ExtendedFrame, LoadingReadsTheApplicationsStateAndTheMenuBarTakesTheFramesMenu) {
    ASSERT_TRUE(AfxextInitOnce());
    const int before = theApp.preLoads;
    CFrameWndEx* frame = new CFrameWndEx;
    ASSERT_TRUE(frame->LoadFrame(kAfxextFrame, WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(theApp.preLoads, before + 1);
    const HMENU menu = ::GetMenu(frame->GetSafeHwnd());
    ASSERT_NE(menu, nullptr);
    CMFCMenuBar bar;
    ASSERT_TRUE(bar.Create(frame));
    // The bar shows the frame's menu; the window shows none of its own.
    EXPECT_EQ(bar.GetHMenu(), menu);
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), nullptr);
    EXPECT_EQ(bar.GetDlgCtrlID(), 0xE806);
    EXPECT_EQ(frame->GetControlBar(0xE806), &bar);
    ASSERT_EQ(bar.GetCount(), 1);
    EXPECT_EQ(bar.GetButton(0)->m_strText, CString(_T("&File")));
    EXPECT_TRUE(bar.GetButton(0)->IsKindOf(RUNTIME_CLASS(CRuzaToolbarMenuButton)));
    EXPECT_EQ(bar.GetDefaultMenuResId(), kAfxextFrame);
    frame->DestroyWindow();
    EXPECT_EQ(bar.GetSafeHwnd(), nullptr);

    // A frame without a menu gets an empty bar.
    CFrameWndEx* bare = new CFrameWndEx;
    ASSERT_TRUE(bare->LoadFrame(kAfxextBare, WS_OVERLAPPEDWINDOW));
    CMFCMenuBar none;
    EXPECT_TRUE(none.Create(bare));
    EXPECT_EQ(none.GetHMenu(), nullptr);
    EXPECT_EQ(none.GetCount(), 0);
    bare->DestroyWindow();
}

namespace {

// A frame that makes its menu bar while it is created, as the wizard's
// frame does, so that the application's state reaches the bar.
class CBarFrameEx : public CFrameWndEx {
public:
    CMFCMenuBar menuBar;

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        if (CFrameWndEx::OnCreate(cs) == -1 || !menuBar.Create(this))
            return -1;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarFrameEx, CFrameWndEx)
    ON_WM_CREATE()
END_MESSAGE_MAP()

std::vector<CString> BarTexts(const CRuzaToolBar& bar) {
    std::vector<CString> texts;
    for (int i = 0; i < bar.GetCount(); ++i)
        texts.push_back(bar.GetButton(i)->m_strText);
    return texts;
}

// The application's registry key and profile for a test's duration (the
// menu bar keeps its lists under them); the earlier ones come back after.
class CProfileScope {
public:
    CProfileScope()
        : m_key(theApp.m_pszRegistryKey),
          m_profile(theApp.m_pszProfileName),
          m_ownsKey(theApp.m_bOwnsRegistryKey),
          m_ownsProfile(theApp.m_bOwnsProfileName) {
        theApp.m_pszRegistryKey = _T("Probe Maker");
        theApp.m_pszProfileName = _T("Probe Profile");
        theApp.m_bOwnsRegistryKey = FALSE;
        theApp.m_bOwnsProfileName = FALSE;
    }
    ~CProfileScope() {
        theApp.m_pszRegistryKey = m_key;
        theApp.m_pszProfileName = m_profile;
        theApp.m_bOwnsRegistryKey = m_ownsKey;
        theApp.m_bOwnsProfileName = m_ownsProfile;
    }
    CProfileScope(const CProfileScope&) = delete;
    CProfileScope& operator=(const CProfileScope&) = delete;

private:
    LPCTSTR m_key;
    LPCTSTR m_profile;
    BOOL m_ownsKey;
    BOOL m_ownsProfile;
};

void DeleteMenuBarState() {
    CRuzaRegistryHolder holder;
    holder.Create(FALSE, FALSE).DeleteKey(GetRegistryPath(_T("RuzaMenuBar")), FALSE);
}

}  // namespace

TEST(ExtendedFrame, ClosingSavesTheMenuBarsListsAndTheNextFrameShowsThem) {
    ASSERT_TRUE(AfxextInitOnce());
    const CProfileScope profile;
    DeleteMenuBarState();
    auto* first = new CBarFrameEx;  // deletes itself with its window
    ASSERT_TRUE(first->LoadFrame(kAfxextFrame, WS_OVERLAPPEDWINDOW));
    ASSERT_EQ(BarTexts(first->menuBar), std::vector<CString>{CString(_T("&File"))});
    ASSERT_GE(first->menuBar.InsertButton(CRuzaToolbarButton(0xE141, -1, _T("E&xit"), FALSE, FALSE), -1), 0);
    first->SendMessage(WM_CLOSE);

    auto* second = new CBarFrameEx;
    ASSERT_TRUE(second->LoadFrame(kAfxextFrame, WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(BarTexts(second->menuBar), (std::vector<CString>{CString(_T("&File")), CString(_T("E&xit"))}))
        << "the list the first frame saved when it closed";
    second->DestroyWindow();

    // Nothing saved: the menu's own items.
    DeleteMenuBarState();
    auto* third = new CBarFrameEx;
    ASSERT_TRUE(third->LoadFrame(kAfxextFrame, WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(BarTexts(third->menuBar), std::vector<CString>{CString(_T("&File"))});
    third->DestroyWindow();
    DeleteMenuBarState();
}
