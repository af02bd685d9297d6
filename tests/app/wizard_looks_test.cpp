// The application looks on the wizard's own windows, chosen as a user
// chooses them (View, Application Look on the menu bar, by keys): the
// frame, menu bar, status bar, buttons and file list are repainted in the
// chosen look, read back from the frame's surface and compared with what the
// look itself draws for the same element, while the repair grid keeps the
// layer's own look; going back
// to an older look gives its pixels again; at 8 bits per pixel or in high
// contrast the 2007 looks show the 2003 look and stay chosen; and looks
// switched while a repair runs.
#include "tests/app/ShellTestSupport.h"
#include "tests/app/WizardTestSupport.h"

#include "afxext/visualmanagers.h"
#include "app/ProgressItem.h"
#include "app/QuillonView.h"
#include "res/quillon.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "ui/customize/RuzaToolbarsPage.h"
#include "res/ruza_customize.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/looks/RuzaVisualManager2010.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace wizardlooks {

using apptest::PumpAll;
using shelltest::StartWizard;

// The menu bar's window id (the framework's).
constexpr UINT kMenuBarId = 0xE806;

void Pump() { shelltest::PumpAsTheLoop(); }
void Key(WORD vk) { shelltest::PressKey(vk); }

// View, Application Look, then the keys of the look (and of its style).
void ChooseLookByKeys(CMainFrame* frame, const std::vector<WORD>& keys) {
    frame->SetActiveWindow();
    frame->GetDlgItem(AFX_IDW_PANE_FIRST)->SetFocus();
    Pump();
    TavKeyInput(VK_MENU, TRUE);
    Pump();
    Key('V');
    TavKeyInput(VK_MENU, FALSE);
    Pump();
    Key('A');
    for (WORD key : keys) Key(key);
    Pump();
}

struct LookKeys {
    UINT id;
    std::vector<WORD> keys;
};
const LookKeys kLooks[] = {
    {ID_VIEW_APPLOOK_WIN_2000, {'2'}},
    {ID_VIEW_APPLOOK_OFF_2003, {'3'}},
    {ID_VIEW_APPLOOK_OFF_2007_BLUE, {'7', 'B'}},
    {ID_VIEW_APPLOOK_OFF_2007_BLACK, {'7', 'L'}},
    {ID_VIEW_APPLOOK_OFF_2007_SILVER, {'7', 'S'}},
    {ID_VIEW_APPLOOK_OFF_2007_AQUA, {'7', 'A'}},
};

const std::vector<WORD>& KeysOf(UINT id) {
    for (const LookKeys& look : kLooks)
        if (look.id == id) return look.keys;
    static const std::vector<WORD> none;
    return none;
}

BOOL RadioOf(CFrameWnd* frame, UINT id) {
    struct Probe : CCmdUI {
        BOOL radio = -1;
        void SetRadio(BOOL on) override { radio = on; }
        void Enable(BOOL) override { m_bEnableChanged = TRUE; }
    } probe;
    probe.m_nID = id;
    probe.DoUpdate(frame, TRUE);
    return probe.radio;
}

// A 32-bit canvas of a window's client size, for the look's own drawing of
// an element.
class Canvas {
public:
    explicit Canvas(CSize size) {
        m_dc.CreateCompatibleDC(NULL);
        m_bitmap.CreateBitmap(size.cx, size.cy, 1, 32, NULL);
        m_old = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, size.cx, size.cy, RGB(1, 2, 3));
    }
    ~Canvas() { m_dc.SelectObject(m_old); }
    CDC* DC() { return &m_dc; }
    COLORREF At(CPoint at) { return m_dc.GetPixel(at.x, at.y); }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

// One point of one of the wizard's windows, and what the active look draws
// there for that element (none for the frame's caption, which has no twin).
struct Probe {
    const char* name;
    CWnd* wnd;
    CPoint at;  // in the window's client area; for the frame, in the window
    std::function<COLORREF(CRuzaVisualManager*)> twin;
};

// The frame's window surface, where every window of the frame is shown.
COLORREF OnSurface(CMainFrame* frame, const Probe& p) {
    CRect window;
    frame->GetWindowRect(window);
    CPoint at = p.at;
    if (p.wnd != frame) {
        p.wnd->ClientToScreen(&at);
        at -= window.TopLeft();
    }
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap* old = dc.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(frame->GetSafeHwnd())));
    const COLORREF color = dc.GetPixel(at.x, at.y);
    dc.SelectObject(old);
    return color;
}

CSize ClientSize(CWnd* wnd) {
    CRect client;
    wnd->GetClientRect(client);
    return client.Size();
}

// The probes of the frame, the menu bar, the status bar, the Select
// File(s) button, the file list's header and background and the repair
// grid's header (whose twin is drawn in the layer's own look, whatever look
// is passed).
std::vector<Probe> Probes(CMainFrame* frame, CQuillonView* view) {
    std::vector<Probe> probes;
    CRect window, client;
    frame->GetWindowRect(window);
    frame->GetClientRect(client);
    frame->ClientToScreen(client);
    probes.push_back({"caption", frame, CPoint(window.Width() / 4, (client.top - window.top) / 2), nullptr});

    for (UINT id : {kMenuBarId, (UINT)AFX_IDW_STATUS_BAR}) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, frame->GetControlBar(id));
        if (bar == nullptr) continue;
        const CSize size = ClientSize(bar);
        const CPoint at(size.cx * 3 / 4, size.cy / 2);
        probes.push_back({id == kMenuBarId ? "menu bar" : "status bar", bar, at,
                          [bar, size, at](CRuzaVisualManager* look) {
                              Canvas canvas(size);
                              const CRect rect(CPoint(0, 0), size);
                              look->OnFillBarBackground(canvas.DC(), bar, rect, rect, FALSE);
                              return canvas.At(at);
                          }});
    }

    CRuzaButton* button = DYNAMIC_DOWNCAST(CRuzaButton, view->GetDlgItem(CQuillonView::kSelectFilesId));
    const CSize buttonSize = ClientSize(button);
    for (CPoint at : {CPoint(0, buttonSize.cy / 2), CPoint(buttonSize.cx - 4, buttonSize.cy / 2)}) {
        probes.push_back({"button", button, at, [button, buttonSize, at](CRuzaVisualManager* look) {
                              Canvas canvas(buttonSize);
                              COLORREF text = (COLORREF)-1;
                              if (!look->OnDrawPushButton(canvas.DC(), CRect(CPoint(0, 0), buttonSize), button, text))
                                  return (COLORREF)-1;
                              return canvas.At(at);
                          }});
    }

    CRuzaListCtrl& list = view->GetFileList();
    CRuzaHeaderCtrl* header = &list.GetHeaderCtrl();
    CRect item;
    header->GetItemRect(0, item);
    for (CPoint at : {CPoint(200, 1), CPoint(200, item.bottom - 1)}) {
        probes.push_back({"list header", header, at, [header, item, at](CRuzaVisualManager* look) {
                              Canvas canvas(ClientSize(header));
                              CRect rect = item;
                              look->OnDrawHeaderCtrlBorder(header, canvas.DC(), rect, FALSE, FALSE);
                              return canvas.At(at);
                          }});
    }
    CRect headerWindow;
    header->GetWindowRect(headerWindow);
    list.ScreenToClient(headerWindow);
    probes.push_back({"list back", &list, CPoint(300, headerWindow.bottom + 3), [&list](CRuzaVisualManager* look) {
                          LOGBRUSH brush{};
                          ::GetObject(look->GetListCtrlBackgroundBrush(&list), sizeof(brush), &brush);
                          return brush.lbColor;
                      }});

    CRuzaGridCtrl* grid = &view->GetGrid();
    CRect column;
    grid->GetColumnsInfo().GetColumnRect(0, column);
    for (CPoint at : {CPoint(column.right - 3, column.top), CPoint(column.right - 3, column.top + 3)}) {
        probes.push_back({"grid header", grid, at, [grid, column, at](CRuzaVisualManager*) {
                              CRuzaVisualManager::CLookOwnerScope layer(CRuzaVisualManager::LookOwner::Layer);
                              CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
                              Canvas canvas(ClientSize(grid));
                              look->OnFillGridRowHeaderBackground(grid, canvas.DC(), grid->GetHeaderRect());
                              look->OnDrawGridHeaderItemBorder(grid, canvas.DC(), column, FALSE);
                              return canvas.At(at);
                          }});
    }
    return probes;
}

// The pixels of the probes; the file list and the repair grid share a place,
// so each is shown (and painted) for its own probes and the pages are left
// as they were.
std::vector<COLORREF> Read(CMainFrame* frame, CQuillonView* view, const std::vector<Probe>& probes) {
    CWnd& list = view->GetFileList();
    CWnd& grid = view->GetGrid();
    const BOOL listShown = list.IsWindowVisible(), gridShown = grid.IsWindowVisible();
    auto show = [](CWnd& shown, CWnd& hidden) {
        hidden.ShowWindow(SW_HIDE);
        shown.ShowWindow(SW_SHOW);
        shown.UpdateWindow();
    };
    std::vector<COLORREF> pixels;
    for (const Probe& p : probes) {
        if (p.wnd == &grid)
            show(grid, list);
        else if (p.wnd == &list || p.wnd->GetParent() == &list)
            show(list, grid);
        pixels.push_back(OnSurface(frame, p));
    }
    list.ShowWindow(listShown ? SW_SHOW : SW_HIDE);
    grid.ShowWindow(gridShown ? SW_SHOW : SW_HIDE);
    frame->UpdateWindow();
    return pixels;
}

// The wizard on its file-list page, nothing listed, the mouse away.
class WizardLooks : public ::testing::Test {
protected:
    void SetUp() override {
        frame = StartWizard();
        ASSERT_NE(frame, nullptr);
        PumpAll();
        view = DYNAMIC_DOWNCAST(CQuillonView, frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        view->GetFileList().DeleteAllItems();
        PumpAll();
    }
    void TearDown() override {
        ::TavSetScreen(0, 0, 32, 0);
        ::TavSetHighContrast(FALSE);
        if (frame == nullptr || !::IsWindow(frame->GetSafeHwnd())) return;
        // The blue style and the file-list page, empty, in their places.
        frame->SendMessage(WM_COMMAND, ID_VIEW_APPLOOK_OFF_2007_BLUE);
        if (view->GetPage() == 1) view->SendMessage(WM_COMMAND, CQuillonView::kBackId, 0);
        view->GetFileList().DeleteAllItems();
        PumpAll();
    }
    std::vector<COLORREF> Choose(UINT id) {
        ChooseLookByKeys(frame, KeysOf(id));
        EXPECT_EQ(theApp.m_nApplicationLook, id);
        probes = Probes(frame, view);
        return Read(frame, view, probes);
    }

    CMainFrame* frame = nullptr;
    CQuillonView* view = nullptr;
    std::vector<Probe> probes;
};

TEST_F(WizardLooks, EachOffice2007StyleRepaintsEveryWindowInItsStyle) {
    const std::vector<COLORREF> base = Choose(ID_VIEW_APPLOOK_WIN_2000);
    const std::vector<COLORREF> look2003 = Choose(ID_VIEW_APPLOOK_OFF_2003);
    std::vector<COLORREF> captions;
    for (UINT id : {ID_VIEW_APPLOOK_OFF_2007_BLUE, ID_VIEW_APPLOOK_OFF_2007_BLACK, ID_VIEW_APPLOOK_OFF_2007_SILVER,
                    ID_VIEW_APPLOOK_OFF_2007_AQUA}) {
        SCOPED_TRACE(id);
        const std::vector<COLORREF> shown = Choose(id);
        CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
        ASSERT_TRUE(look->IsKindOf(RUNTIME_CLASS(CRuzaVisualManager2007)));
        for (size_t i = 0; i < probes.size(); ++i) {
            SCOPED_TRACE(probes[i].name);
            if (probes[i].twin) {
                EXPECT_EQ(shown[i], probes[i].twin(look));
            }
            // The grid alone stays as it was.
            if (probes[i].wnd == &view->GetGrid())
                EXPECT_EQ(shown[i], look2003[i]);
            else
                EXPECT_NE(shown[i], look2003[i]);
        }
        captions.push_back(shown[0]);
        // The radio mark follows; the choice is stored.
        for (const LookKeys& other : kLooks) EXPECT_EQ(RadioOf(frame, other.id), other.id == id) << other.id;
        EXPECT_EQ(theApp.GetInt(CMainFrame::kLookEntry, 0), (int)id);
    }
    for (size_t i = 0; i < captions.size(); ++i)
        for (size_t j = i + 1; j < captions.size(); ++j) EXPECT_NE(captions[i], captions[j]) << i << " " << j;
    // Back to the older looks: their own pixels again.
    EXPECT_EQ(Choose(ID_VIEW_APPLOOK_OFF_2003), look2003);
    EXPECT_EQ(Choose(ID_VIEW_APPLOOK_WIN_2000), base);
}

// At 8 bits per pixel or in high contrast the blue style cannot be drawn:
// the 2003 look shows, and the blue style stays the chosen, stored look.
TEST_F(WizardLooks, WithoutRichColourTheBlueStyleShowsThe2003LookAndStaysChosen) {
    const struct {
        const char* name;
        int bits;
        BOOL highContrast;
    } cases[] = {{"8 bits per pixel", 8, FALSE}, {"high contrast", 32, TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::TavSetScreen(0, 0, c.bits, 0);
        if (c.highContrast) ::TavSetHighContrast(TRUE);
        PumpAll();
        const std::vector<COLORREF> look2003 = Choose(ID_VIEW_APPLOOK_OFF_2003);
        ASSERT_TRUE(GetGlobalData().bitsPerPixel <= 8 || GetGlobalData().IsHighContrast());
        EXPECT_EQ(Choose(ID_VIEW_APPLOOK_OFF_2007_BLUE), look2003);
        EXPECT_TRUE(RadioOf(frame, ID_VIEW_APPLOOK_OFF_2007_BLUE));
        EXPECT_EQ(theApp.GetInt(CMainFrame::kLookEntry, 0), (int)ID_VIEW_APPLOOK_OFF_2007_BLUE);
        ::TavSetScreen(0, 0, 32, 0);
        ::TavSetHighContrast(FALSE);
        PumpAll();
    }
    // With rich colour again the blue style draws itself.
    const std::vector<COLORREF> blue = Choose(ID_VIEW_APPLOOK_OFF_2007_BLUE);
    for (size_t i = 0; i < probes.size(); ++i)
        if (probes[i].twin) {
            EXPECT_EQ(blue[i], probes[i].twin(CRuzaVisualManager::GetInstance())) << probes[i].name;
        }
}

// The run pumps messages: every look chosen in turn while files are
// repaired; the run ends as it would have, drawn in the last look.
TEST_F(WizardLooks, LooksSwitchedWhileARepairRuns) {
    apptest::ScratchDir in("looks-in"), out("looks-out"), temp("looks-temp");
    apptest::TempFolderOverride tempOverride(temp.Host());
    std::vector<std::wstring> files;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "run" + std::to_string(i) + ".pdf";
        apptest::WriteDamagedPdf(in.Host(name), 200, 20000, i + 1);
        files.push_back((LPCWSTR)in.Win(name.c_str()));
    }
    apptest::Responder responder;
    apptest::ResponderScope scope(responder);
    apptest::CompletionWatcher completion;
    view->SetRasteriserPath(in.Win("no-rasteriser.exe"));
    responder.files = files;
    frame->SendMessage(WM_COMMAND, CQuillonView::kMenuSelectFiles, 0);
    ASSERT_EQ(view->GetFileList().GetItemCount(), 3);
    responder.folder = (LPCWSTR)out.Win();

    const UINT order[] = {ID_VIEW_APPLOOK_OFF_2007_BLACK, ID_VIEW_APPLOOK_WIN_2000,     ID_VIEW_APPLOOK_OFF_XP,
                          ID_VIEW_APPLOOK_OFF_2007_AQUA,  ID_VIEW_APPLOOK_OFF_2003,     ID_VIEW_APPLOOK_VS_2005,
                          ID_VIEW_APPLOOK_OFF_2007_SILVER, ID_VIEW_APPLOOK_WIN_XP, ID_VIEW_APPLOOK_OFF_2007_BLUE};
    size_t next = 0;
    {
        apptest::RunProbe probe([&] {
            if (next < std::size(order) && view->IsBusy()) frame->SendMessage(WM_COMMAND, order[next++]);
        });
        frame->SendMessage(WM_COMMAND, CQuillonView::kMenuRepair, 0);
        PumpAll();
    }
    EXPECT_GT(next, 0u) << "no look was switched during the run";
    EXPECT_FALSE(view->IsBusy());
    EXPECT_EQ(completion.shown.size(), 1u);
    const std::vector<apptest::RowView> rows = apptest::ReadRows(*view);
    ASSERT_EQ(rows.size(), 3u);
    for (const apptest::RowView& row : rows) EXPECT_EQ(row.status, L"Done");
    const UINT last = order[next - 1];
    EXPECT_EQ(theApp.m_nApplicationLook, last);
    EXPECT_EQ(theApp.GetInt(CMainFrame::kLookEntry, 0), (int)last);
    // The grid, shown on the finished page, is drawn in the layer's own look.
    probes = Probes(frame, view);
    const std::vector<COLORREF> shown = Read(frame, view, probes);
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    for (size_t i = 0; i < probes.size(); ++i)
        if (std::string(probes[i].name) == "grid header") {
            EXPECT_EQ(shown[i], probes[i].twin(look));
        }
}

}  // namespace wizardlooks

namespace wizardlooks {

// The contrast of two colours as accessibility guidelines measure it: the
// lighter colour's relative luminance plus 0.05 over the darker's.
double Contrast(COLORREF a, COLORREF b) {
    auto luminance = [](COLORREF c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// One text the look draws on its own face: its colour and the face's.
struct TextOnFace {
    std::string name;
    COLORREF text, face;
};

// What the installed look draws for the wizard's view (buttons, the file
// list and its header) and its menus (the menu bar and a drop-down menu's
// items); the repair grid keeps the layer's own look.
std::vector<TextOnFace> TextsOnFaces(CMainFrame* frame, CQuillonView* view, CRuzaPopupMenuBar* menuItems) {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    std::vector<TextOnFace> pairs;
    auto fill = [](CSize size, const std::function<void(CDC*, CRect)>& draw, CPoint at) {
        Canvas canvas(size);
        draw(canvas.DC(), CRect(CPoint(0, 0), size));
        return canvas.At(at);
    };

    for (UINT id : {CQuillonView::kSelectFilesId, CQuillonView::kRepairId}) {
        auto* button = DYNAMIC_DOWNCAST(CRuzaButton, view->GetDlgItem(id));
        const CSize size = ClientSize(button);
        COLORREF text = (COLORREF)-1;
        const COLORREF face = fill(
            size, [&](CDC* dc, CRect rect) { look->OnDrawPushButton(dc, rect, button, text); },
            CPoint(size.cx / 2, size.cy / 2));
        if (text != (COLORREF)-1) pairs.push_back({"button", text, face});
    }
    CRuzaListCtrl& list = view->GetFileList();
    LOGBRUSH brush{};
    ::GetObject(look->GetListCtrlBackgroundBrush(&list), sizeof(brush), &brush);
    pairs.push_back({"file rows", look->GetListCtrlTextColor(&list), brush.lbColor});
    CRuzaHeaderCtrl* header = &list.GetHeaderCtrl();
    CRect item;
    header->GetItemRect(0, item);
    pairs.push_back({"list header", look->GetHeaderTextColor(header, FALSE, FALSE),
                     fill(ClientSize(header),
                          [&](CDC* dc, CRect rect) {
                              look->OnFillHeaderCtrlBackground(header, dc, rect);
                              CRect border = item;
                              look->OnDrawHeaderCtrlBorder(header, dc, border, FALSE, FALSE);
                          },
                          item.CenterPoint())});

    auto* menuBar = DYNAMIC_DOWNCAST(CRuzaMenuBar, frame->GetControlBar(kMenuBarId));
    const CSize barSize = ClientSize(menuBar);
    const CRect title = menuBar->GetButton(0)->m_rect;
    pairs.push_back({"menu bar", look->GetToolbarButtonTextColor(menuBar->GetButton(0), 0),
                     fill(barSize, [&](CDC* dc, CRect rect) { look->OnFillBarBackground(dc, menuBar, rect, rect, FALSE); },
                          CPoint(title.right - 2, title.CenterPoint().y))});
    for (int i = 0; menuItems != nullptr && i < menuItems->GetCount(); ++i) {
        auto* entry = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, menuItems->GetButton(i));
        if (entry == nullptr || entry->m_strText.IsEmpty()) continue;
        const CSize size = ClientSize(menuItems);
        const CRect rect = entry->m_rect;
        pairs.push_back({"menu item " + std::string(CStringA(entry->m_strText)),
                         look->GetMenuItemTextColor(entry, FALSE, FALSE),
                         fill(size, [&](CDC* dc, CRect all) { look->OnFillBarBackground(dc, menuItems, all, all, FALSE); },
                              CPoint(rect.right - 8, rect.CenterPoint().y))});
    }
    return pairs;
}

// Names a new toolbar "Tools" in the customize sheet's name dialog: run when
// a message is read while that dialog is the active window.
std::function<void(HWND)> g_looksNameStep;
LRESULT CALLBACK LooksNameOnMessage(int code, WPARAM wParam, LPARAM lParam) {
    HWND active = ::GetActiveWindow();
    if (code >= 0 && g_looksNameStep && active != NULL && ::GetDlgItem(active, IDC_RUZA_TOOLBAR_NAME) != NULL)
        std::exchange(g_looksNameStep, nullptr)(active);
    return ::CallNextHookEx(NULL, code, wParam, lParam);
}

// A toolbar of the user's, made on the Toolbars page of the customize sheet,
// with the wizard's commands on it, where the sheet puts it.
CRuzaToolBar* UserToolbar(CMainFrame* frame) {
    frame->SendMessage(WM_COMMAND, ID_VIEW_CUSTOMIZE);
    Pump();
    CRuzaToolbarCustomize* sheet = CRuzaToolbarCustomize::GetActiveSheet();
    if (sheet == nullptr || !sheet->SetActivePage((CPropertyPage*)sheet->GetToolbarsPage())) return nullptr;
    Pump();
    g_looksNameStep = [](HWND dialog) {
        ::SetWindowText(::GetDlgItem(dialog, IDC_RUZA_TOOLBAR_NAME), _T("Tools"));
        ::PostMessage(dialog, WM_COMMAND, IDOK, 0);
    };
    HHOOK hook = ::SetWindowsHookEx(WH_GETMESSAGE, &LooksNameOnMessage, NULL, ::GetCurrentThreadId());
    frame->PostMessage(WM_NULL);  // a message for the dialog's loop
    sheet->GetToolbarsPage()->SendMessage(WM_COMMAND, IDC_RUZA_TOOLBARS_NEW);
    ::UnhookWindowsHookEx(hook);
    g_looksNameStep = nullptr;
    auto* bar = DYNAMIC_DOWNCAST(CRuzaToolBar, frame->GetControlBar(CMainFrame::kFirstUserToolbar));
    if (bar != nullptr)
        for (UINT id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_APP_ABOUT, ID_APP_EXIT})
            bar->InsertButton(CRuzaToolbarButton(id, CRuzaCommandManager::LookupCmdImage(id, FALSE)));
    sheet->SendMessage(WM_COMMAND, IDCANCEL);
    Pump();
    if (bar == nullptr) return nullptr;
    bar->RecalcLayoutNow();
    Pump();
    return bar;
}

// The commands a bar hides behind its chevron.
int HiddenCommands(CRuzaToolBar* bar) {
    int hidden = 0;
    for (int i = 0; i < bar->GetCount(); ++i) {
        const CRuzaToolbarButton* button = bar->GetButton(i);
        if (button->m_nID != 0 && button != bar->GetCustomizeButton() && button->m_bIsHidden) ++hidden;
    }
    return hidden;
}

// A toolbar of the user's takes its new length with each look at once:
// every command shows, none behind the chevron, and the bar is as long as
// its buttons ask.
TEST_F(WizardLooks, AUserToolbarTakesItsLengthAtOnceInEachLook) {
    const struct {
        UINT id;
        std::vector<WORD> keys;
    } looks[] = {
        {ID_VIEW_APPLOOK_WIN_2000, {'2'}},         {ID_VIEW_APPLOOK_OFF_2007_BLUE, {'7', 'B'}},
        {ID_VIEW_APPLOOK_OFF_XP, {'X'}},           {ID_VIEW_APPLOOK_OFF_2007_SILVER, {'7', 'S'}},
        {ID_VIEW_APPLOOK_WIN_XP, {'W'}},           {ID_VIEW_APPLOOK_OFF_2003, {'3'}},
    };
    CRuzaToolBar* bar = UserToolbar(frame);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsWindowVisible());
    for (const auto& look : looks) {
        SCOPED_TRACE(look.id);
        ChooseLookByKeys(frame, look.keys);
        ASSERT_EQ(theApp.m_nApplicationLook, look.id);
        EXPECT_EQ(HiddenCommands(bar), 0);
        ASSERT_NE(bar->GetCustomizeButton(), nullptr);
        EXPECT_TRUE(bar->GetCustomizeButton()->GetInvisibleButtons().IsEmpty()) << "no chevron";
        CRect window;
        bar->GetWindowRect(window);
        EXPECT_EQ(window.Width(), bar->CalcFixedLayout(FALSE, TRUE).cx);
    }
    shelltest::MessageBoxes boxes;
    frame->SendMessage(WM_CLOSE);
}


// Every 2007 and 2010 style: the texts the look draws on its own faces in
// the wizard's view and its menus read at 4.5:1 or better.
TEST_F(WizardLooks, TextsOnTheLooksOwnFacesAreReadableInEveryStyle) {
    auto* menuBar = DYNAMIC_DOWNCAST(CRuzaMenuBar, frame->GetControlBar(kMenuBarId));
    ASSERT_NE(menuBar, nullptr);
    const struct {
        const char* name;
        UINT command;  // the wizard's look command, or 0: the 2010 look in its style
        int style2010;
    } styles[] = {{"2007 blue", ID_VIEW_APPLOOK_OFF_2007_BLUE, 0},     {"2007 black", ID_VIEW_APPLOOK_OFF_2007_BLACK, 0},
                  {"2007 silver", ID_VIEW_APPLOOK_OFF_2007_SILVER, 0}, {"2007 aqua", ID_VIEW_APPLOOK_OFF_2007_AQUA, 0},
                  {"2010 blue", 0, CRuzaVisualManager2010::VS2010_Blue},
                  {"2010 silver", 0, CRuzaVisualManager2010::VS2010_Silver},
                  {"2010 black", 0, CRuzaVisualManager2010::VS2010_Black}};
    for (const auto& s : styles) {
        SCOPED_TRACE(s.name);
        if (s.command != 0) {
            ChooseLookByKeys(frame, KeysOf(s.command));
            ASSERT_EQ(theApp.m_nApplicationLook, s.command);
        } else {
            CRuzaVisualManager2010::SetStyle(s.style2010);
            CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2010));
            frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
        // The File menu, open from the menu bar.
        CRect title = menuBar->GetButton(0)->m_rect;
        menuBar->ClientToScreen(title);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, title.CenterPoint().x, title.CenterPoint().y);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, title.CenterPoint().x, title.CenterPoint().y);
        Pump();
        CRuzaPopupMenu* menu = CRuzaPopupMenu::GetActiveMenu();
        ASSERT_NE(menu, nullptr);
        const std::vector<TextOnFace> pairs = TextsOnFaces(frame, view, menu->GetMenuBar());
        menu->SendMessage(WM_CLOSE);
        Pump();
        ASSERT_GT(pairs.size(), 4u);
        for (const TextOnFace& p : pairs)
            EXPECT_GE(Contrast(p.text, p.face), 4.5)
                << p.name << ": text " << std::hex << p.text << " on " << p.face;
    }
}

}  // namespace wizardlooks

namespace wizardlooks {

// A personalised menu's "show all" item: every look draws its double arrow,
// the 2007 styles from their artwork as the older looks draw their own.
TEST_F(WizardLooks, TheShowAllItemShowsItsDoubleArrowInEveryLook) {
    for (UINT id : {ID_VIEW_APPLOOK_OFF_XP, ID_VIEW_APPLOOK_OFF_2003, ID_VIEW_APPLOOK_OFF_2007_BLUE,
                    ID_VIEW_APPLOOK_OFF_2007_BLACK, ID_VIEW_APPLOOK_OFF_2007_SILVER, ID_VIEW_APPLOOK_OFF_2007_AQUA}) {
        SCOPED_TRACE(id);
        frame->SendMessage(WM_COMMAND, id);
        CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
        const CSize size(60, 24);
        for (int state : {0, 2}) {
            Canvas canvas(size);
            canvas.DC()->FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));  // a menu's white
            look->OnDrawShowAllMenuItems(canvas.DC(), CRect(CPoint(0, 0), size), state);
            // The arrow's pixels stand out from the item's back beside it.
            const COLORREF back = canvas.At(CPoint(size.cx / 2 - 12, size.cy / 2));
            int marked = 0;
            for (int y = 2; y < size.cy - 2; ++y)
                for (int x = size.cx / 2 - 8; x < size.cx / 2 + 8; ++x)
                    marked += Contrast(canvas.At(CPoint(x, y)), back) >= 3.0;
            EXPECT_GE(marked, 10) << "state " << state;
        }
    }
}

}  // namespace wizardlooks

namespace wizardlooks {

// The repair grid draws through the layer's own look, which the look
// command leaves alone: a row with a half-done progress bar, the header and
// the cells show the same pixels on the frame's surface in every look.
TEST_F(WizardLooks, TheRepairGridKeepsItsOwnLookInEveryLook) {
    CRuzaGridCtrl& grid = view->GetGrid();
    CWnd& list = view->GetFileList();
    const BOOL listShown = list.IsWindowVisible(), gridShown = grid.IsWindowVisible();
    grid.RemoveAll();
    CRuzaGridRow* row = grid.CreateRow(grid.GetColumnCount());
    row->GetItem(CQuillonView::kSourceColumn)->SetValue(_variant_t(L"C:\\in\\report.pdf"), FALSE);
    row->ReplaceItem(CQuillonView::kProgressColumn, new CProgressItem, FALSE, FALSE);
    grid.AddRow(row, FALSE);
    grid.AdjustLayout();
    auto* progress = DYNAMIC_DOWNCAST(CProgressItem, row->GetItem(CQuillonView::kProgressColumn));
    ASSERT_NE(progress, nullptr);
    VARIANT half;
    VariantInit(&half);
    half.vt = VT_I4;
    half.lVal = 50;
    progress->SetValue(half, FALSE);
    list.ShowWindow(SW_HIDE);
    grid.ShowWindow(SW_SHOW);
    const CRect cell = progress->GetRect();
    ASSERT_GT(cell.Width(), 60);

    // The grid's client area as the frame's surface shows it.
    auto gridPixels = [&] {
        grid.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        CRect client, window;
        grid.GetClientRect(client);
        grid.ClientToScreen(client);
        frame->GetWindowRect(window);
        client.OffsetRect(-window.TopLeft());
        CDC dc;
        dc.CreateCompatibleDC(NULL);
        CBitmap* old = dc.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(frame->GetSafeHwnd())));
        std::vector<COLORREF> pixels;
        for (int y = 0; y < std::min(client.Height(), cell.bottom + 4); ++y)
            for (int x = 0; x < client.Width(); ++x) pixels.push_back(dc.GetPixel(client.left + x, client.top + y));
        dc.SelectObject(old);
        return pixels;
    };
    const struct {
        UINT id;
        std::vector<WORD> keys;
    } looks[] = {{ID_VIEW_APPLOOK_WIN_2000, {'2'}},            {ID_VIEW_APPLOOK_OFF_XP, {'X'}},
                 {ID_VIEW_APPLOOK_WIN_XP, {'W'}},              {ID_VIEW_APPLOOK_OFF_2003, {'3'}},
                 {ID_VIEW_APPLOOK_VS_2005, {'5'}},             {ID_VIEW_APPLOOK_OFF_2007_BLUE, {'7', 'B'}},
                 {ID_VIEW_APPLOOK_OFF_2007_BLACK, {'7', 'L'}}, {ID_VIEW_APPLOOK_OFF_2007_SILVER, {'7', 'S'}},
                 {ID_VIEW_APPLOOK_OFF_2007_AQUA, {'7', 'A'}}};
    std::vector<COLORREF> first;
    for (const auto& look : looks) {
        SCOPED_TRACE(look.id);
        ChooseLookByKeys(frame, look.keys);
        ASSERT_EQ(theApp.m_nApplicationLook, look.id);
        const std::vector<COLORREF> shown = gridPixels();
        if (first.empty()) {
            first = shown;
            continue;
        }
        size_t differing = 0;
        for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != first[i];
        EXPECT_EQ(differing, 0u) << "of " << shown.size() << " pixels";
    }
    // The bar shows: its filled half differs from its empty half.
    const int y = cell.CenterPoint().y;
    CRect client;
    grid.GetClientRect(client);
    const COLORREF filled = first[(size_t)y * client.Width() + cell.left + cell.Width() * 3 / 8];
    const COLORREF empty = first[(size_t)y * client.Width() + cell.right - 8];
    EXPECT_NE(filled, empty);

    grid.RemoveAll();
    list.ShowWindow(listShown ? SW_SHOW : SW_HIDE);
    grid.ShowWindow(gridShown ? SW_SHOW : SW_HIDE);
    frame->UpdateWindow();
}

}  // namespace wizardlooks

namespace wizardlooks {

// The repair grid takes the file list's place a little lower: after a run,
// the grid's frame is drawn whole, no row of the list's header left on it.
TEST_F(WizardLooks, AfterARunTheGridsFrameIsDrawnWhole) {
    apptest::ScratchDir in("frame-in"), out("frame-out"), temp("frame-temp");
    apptest::TempFolderOverride tempOverride(temp.Host());
    apptest::WriteDamagedPdf(in.Host("a.pdf"), 200, 20000, 1);
    apptest::Responder responder;
    apptest::ResponderScope scope(responder);
    apptest::CompletionWatcher completion;
    view->SetRasteriserPath(in.Win("no-rasteriser.exe"));
    responder.files = {(LPCWSTR)in.Win("a.pdf")};
    frame->SendMessage(WM_COMMAND, CQuillonView::kMenuSelectFiles, 0);
    ASSERT_EQ(view->GetFileList().GetItemCount(), 1);
    responder.folder = (LPCWSTR)out.Win();
    frame->SendMessage(WM_COMMAND, CQuillonView::kMenuRepair, 0);
    PumpAll();
    ASSERT_FALSE(view->IsBusy());
    ASSERT_TRUE(view->GetGrid().IsWindowVisible());

    CRect window, grid;
    frame->GetWindowRect(window);
    view->GetGrid().GetWindowRect(grid);
    grid.OffsetRect(-window.TopLeft());
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap* old = dc.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(frame->GetSafeHwnd())));
    // The base look's sunken frame: the top row and the left column in one
    // colour.
    const COLORREF border = dc.GetPixel(grid.left, grid.top + grid.Height() / 2);
    int stale = 0;
    for (int x = grid.left; x < grid.right - 1; ++x) stale += dc.GetPixel(x, grid.top) != border;
    dc.SelectObject(old);
    EXPECT_EQ(stale, 0) << "of " << grid.Width() - 1 << " pixels of the top row";
}

}  // namespace wizardlooks
