// The colour dialog through messages and input: its pages and edits, the
// clipboard text, the eye-dropper and its ways out, and the hand-over to
// the platform's dialog below 8 bits per pixel.
#include "ControlsTestSupport.h"
#include "tests/ui/EveryLook.h"

#include "controls/stddlg.h"
#include "ui/controls/RuzaColorDialog.h"
#include "ui/controls/RuzaColorPage1.h"
#include "ui/controls/RuzaColorPage2.h"
#include "ui/controls/RuzaCellObj.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaPropertySheetCtrl.h"
#include "ui/looks/RuzaVisualManager2007.h"
#include "user/display.h"
#include "user/clipboard.h"
#include "user/sysparams.h"

#include <functional>
#include <string>

using namespace ctltest;

CWinApp theApp(_T("ColorDialogTest"));

namespace {

constexpr UINT kRunScript = WM_APP + 7;

// A press and release at a client point, sent to the control.
void PressAt(CWnd& wnd, CPoint point, int times = 1) {
    for (int i = 0; i < times; ++i) {
        wnd.SendMessage(i == 0 ? WM_LBUTTONDOWN : WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }
}

// A colour dialog that runs a script once it is up and its modal loop runs.
class CScriptedColorDialog : public CRuzaColorDialog {
public:
    using CRuzaColorDialog::CRuzaColorDialog;
    std::function<void(CScriptedColorDialog&)> script;

    BOOL OnInitDialog() override {
        const BOOL result = CRuzaColorDialog::OnInitDialog();
        PostMessage(kRunScript);
        return result;
    }
    CString EditText(UINT id) {
        CString text;
        GetCustomPage()->GetDlgItemText(id, text);
        return text;
    }
    void ShowCustomPage() {
        GetSheet()->SetActivePage(1);
        Pump();
    }
    // Presses the select button and lets the eye-dropper run over what
    // is queued.
    void PickWith(std::function<void()> queue) {
        queue();
        SendMessage(WM_COMMAND, MAKEWPARAM(kSelectId, BN_CLICKED), (LPARAM)GetDlgItem(kSelectId)->GetSafeHwnd());
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kRunScript) {
            auto run = std::move(script);
            script = nullptr;
            if (run) run(*this);
            return 0;
        }
        return CRuzaColorDialog::WindowProc(message, wParam, lParam);
    }
};

// A top-level window in one colour near the screen's bottom-right corner,
// away from the dialog, under which the eye-dropper reads.
const CPoint kUnder(1830, 1030);
class CColouredWindow : public CWnd {
public:
    explicit CColouredWindow(COLORREF color) : m_brush(color) {
        CreateEx(0, AfxRegisterWndClass(0, NULL, m_brush), _T("colour"), WS_POPUP | WS_VISIBLE, kUnder.x - 30, kUnder.y - 30, 60, 60,
                 NULL, NULL);
        UpdateWindow();
    }
    ~CColouredWindow() override {
        if (GetSafeHwnd() != NULL) DestroyWindow();
    }

private:
    CBrush m_brush;
};

class ColorDialogTest : public ControlsTest {
protected:
    void TearDown() override {
        TavSetStdDialogResponder(nullptr, nullptr);
        TavSetClipboardFilter(nullptr);
        TavResetClipboard();
        ControlsTest::TearDown();
    }
    // Runs the dialog with the script; answers DoModal's result.
    INT_PTR Run(CScriptedColorDialog& dialog, std::function<void(CScriptedColorDialog&)> script) {
        dialog.script = [script](CScriptedColorDialog& d) {
            // Shown and painted once, as the person would first see it.
            d.ShowWindow(SW_SHOWNORMAL);
            d.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            Pump();
            script(d);
            if (::IsWindow(d.GetSafeHwnd()) && d.ContinueModal()) d.EndDialog(IDCANCEL);
        };
        return dialog.DoModal();
    }
    // Runs a blue dialog in each look, with dialogs drawn in the look.
    void RunInEveryLook(std::function<void(const everylook::Look&, CScriptedColorDialog&)> script) {
        const BOOL before = GetGlobalData().dialogsUseVisualManager;
        GetGlobalData().dialogsUseVisualManager = TRUE;
        for (const everylook::Look& l : everylook::kLooks) {
            CRuzaVisualManager::SetDefaultManager(l.look);
            CScriptedColorDialog dialog(RGB(0, 0, 255));
            Run(dialog, [&](CScriptedColorDialog& d) { script(l, d); });
        }
        GetGlobalData().dialogsUseVisualManager = before;
        CRuzaVisualManager::SetDefaultManager(NULL);
    }
};

TEST_F(ColorDialogTest, OpensOnTheStandardPageWithTheInitialColourShown) {
    CScriptedColorDialog dialog(RGB(255, 255, 255));
    BOOL ran = FALSE;
    Run(dialog, [&](CScriptedColorDialog& d) {
        ran = TRUE;
        ASSERT_NE(d.GetSheet(), nullptr);
        EXPECT_EQ(d.GetSheet()->GetActiveIndex(), 0);
        EXPECT_EQ(d.GetPreview().GetColor(), RGB(255, 255, 255));
        EXPECT_EQ(d.GetPreview().GetReferenceColor(), RGB(255, 255, 255));
        CRuzaColorPickerCtrl& colours = d.GetStandardPage()->GetColourHexagons();
        ASSERT_EQ(colours.GetCellCount(), 127);
        EXPECT_EQ(colours.GetColor(), RGB(255, 255, 255));
        EXPECT_NE(d.GetDropperCursor(), (HCURSOR)NULL);
        // A hexagon clicked becomes the new colour and reaches the custom page.
        const CRuzaCellObj* cell = colours.GetCell(30);
        PressAt(colours, CPoint(cell->GetX(), cell->GetY()));
        EXPECT_EQ(d.GetColor(), cell->GetColor());
        EXPECT_EQ(d.GetCustomPage()->GetRed(), GetRValue(cell->GetColor()));
        d.EndDialog(IDOK);
    });
    EXPECT_TRUE(ran);
}

// The sheet takes the placeholder's rectangle, and the dialog keeps its
// template's size.
TEST_F(ColorDialogTest, TheSheetTakesThePlaceholdersRectangle) {
    CScriptedColorDialog dialog(RGB(0, 0, 255));
    Run(dialog, [&](CScriptedColorDialog& d) {
        ASSERT_NE(d.GetSheet(), nullptr);
        CRect placeholder, sheet, client;
        d.GetDlgItem(CRuzaColorDialog::kPlaceholderId)->GetWindowRect(placeholder);
        d.GetSheet()->GetWindowRect(sheet);
        EXPECT_EQ(sheet, placeholder);
        CRect templateSize(0, 0, 222, 180);
        d.MapDialogRect(templateSize);
        d.GetClientRect(client);
        EXPECT_EQ(client.Size(), templateSize.Size());
    });
}

// The standard page shows its grey row on the screen, in every look: the
// big white and black hexagons' middles are theirs. (Within the
// placeholder's rectangle the page's window ends a few pixels above the
// row's lowest ones.)
TEST_F(ColorDialogTest, TheGreyRowIsShownInEveryLook) {
    for (const everylook::Look& l : everylook::kLooks) {
        CRuzaVisualManager::SetDefaultManager(l.look);
        CScriptedColorDialog dialog(RGB(0, 0, 255));
        Run(dialog, [&](CScriptedColorDialog& d) {
            CRuzaColorPickerCtrl& greys = d.GetStandardPage()->GetGreyHexagons();
            ASSERT_GT(greys.GetCellCount(), 2) << l.name;
            for (int index : {0, greys.GetCellCount() - 1}) {
                const CRuzaCellObj* cell = greys.GetCell(index);
                CPoint middle(cell->GetX(), cell->GetY());
                greys.ClientToScreen(&middle);
                EXPECT_EQ(cell->GetColor(), ::TavGetScreenPixel(middle.x, middle.y)) << l.name << " cell " << index;
            }
        });
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}

// The select button shows its eye-dropper picture with the button through
// its background, in every look: on the screen the picture's red swatch is
// there and no pixel of the button is the picture's background colour.
TEST_F(ColorDialogTest, SelectButtonPictureLetsTheButtonShowThrough) {
    RunInEveryLook([](const everylook::Look& l, CScriptedColorDialog& d) {
        CRect button;
        d.GetDlgItem(CRuzaColorDialog::kSelectId)->GetWindowRect(button);
        int swatch = 0, background = 0;
        for (int y = button.top; y < button.bottom; ++y)
            for (int x = button.left; x < button.left + button.Height(); ++x) {
                const COLORREF pixel = ::TavGetScreenPixel(x, y);
                swatch += pixel == RGB(220, 0, 0);
                background += pixel == RGB(192, 192, 192);
            }
        EXPECT_GT(swatch, 0) << l.name;
        EXPECT_EQ(background, 0) << l.name;
    });
}

// The layer's own dialogs draw in the look when the application asks them
// to (the system data's switch), else in the system's colours: a pixel of
// the dialog's background above its buttons, read from the screen, in a
// look whose dialog colour is not the system's.
TEST_F(ColorDialogTest, DrawsInTheLookOnlyWhenTheLayersDialogsAreAskedTo) {
    // The style is read when the look is made.
    CRuzaVisualManager::SetDefaultManager(NULL);
    CRuzaVisualManager::GetInstance();
    CRuzaVisualManager2007::SetStyle(CRuzaVisualManager2007::VS2007_ObsidianBlack);
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2007));
    const BOOL before = GetGlobalData().dialogsUseVisualManager;
    for (const BOOL inLook : {FALSE, TRUE}) {
        GetGlobalData().dialogsUseVisualManager = inLook;
        CScriptedColorDialog dialog(RGB(0, 0, 255));
        BOOL ran = FALSE;
        Run(dialog, [&](CScriptedColorDialog& d) {
            ran = TRUE;
            LOGBRUSH look{};
            ::GetObjectW(CRuzaVisualManager::GetInstance()->GetDialogBackgroundBrush(&d)->GetSafeHandle(), sizeof(look),
                         &look);
            ASSERT_NE(look.lbColor, ::GetSysColor(COLOR_BTNFACE));
            CRect client;
            d.GetClientRect(client);
            CPoint at(client.right - 3, 3);
            d.ClientToScreen(&at);
            EXPECT_EQ(::TavGetScreenPixel(at.x, at.y), inLook ? look.lbColor : ::GetSysColor(COLOR_BTNFACE))
                << (inLook ? "in the look" : "in the system's colours");
        });
        EXPECT_TRUE(ran);
    }
    GetGlobalData().dialogsUseVisualManager = before;
    CRuzaVisualManager::SetDefaultManager(NULL);
}

// In the looks that draw the sheet's tabs themselves, the page sits inside
// the tab window's frame: the frame's right and bottom edges are drawn
// beside the page, not covered by it (read back from the screen).
TEST_F(ColorDialogTest, PageFrameShowsWholeAroundTheStandardPage) {
    RunInEveryLook([](const everylook::Look& l, CScriptedColorDialog& d) {
        CRuzaTabWnd& tabs = d.GetSheet()->GetTab();
        if (tabs.GetSafeHwnd() == NULL || !tabs.IsWindowVisible()) return;
        CRect frame, area, page;
        tabs.GetWindowRect(frame);
        tabs.GetWndArea(area);
        tabs.ClientToScreen(area);
        d.GetStandardPage()->GetWindowRect(page);
        EXPECT_TRUE(area.EqualRect(page)) << l.name;
        // The page's own ground, and the edges between page area and window.
        const COLORREF ground = ::TavGetScreenPixel(area.right - 2, area.CenterPoint().y);
        auto edgeDrawn = [&](CPoint from, CSize step, int count) {
            for (int i = 0; i < count; ++i, from += step)
                if (::TavGetScreenPixel(from.x, from.y) != ground) return true;
            return false;
        };
        EXPECT_TRUE(edgeDrawn(CPoint(area.right, area.CenterPoint().y), CSize(1, 0), frame.right - area.right))
            << l.name << ": right edge";
        EXPECT_TRUE(edgeDrawn(CPoint(area.CenterPoint().x, area.bottom), CSize(0, 1), frame.bottom - area.bottom))
            << l.name << ": bottom edge";
    });
}

TEST_F(ColorDialogTest, DoubleClickOnAHexagonClosesWithThatColour) {
    CScriptedColorDialog dialog(RGB(0, 0, 0));
    const INT_PTR result = Run(dialog, [&](CScriptedColorDialog& d) {
        CRuzaColorPickerCtrl& colours = d.GetStandardPage()->GetColourHexagons();
        const CRuzaCellObj* cell = colours.GetCell(7);
        PressAt(colours, CPoint(cell->GetX(), cell->GetY()), 2);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_NE(dialog.GetColor(), RGB(0, 0, 0));
}

// What typing into a custom page edit does to the channel and the colour.
TEST_F(ColorDialogTest, CustomEditsHoldTheirValuesInRange) {
    struct Case {
        UINT id;
        const wchar_t* typed;
        const wchar_t* shown;
        COLORREF color;  // -1: unchanged
    };
    const Case cases[] = {
        {CRuzaColorPage2::kRedId, L"300", L"255", RGB(255, 10, 20)},
        {CRuzaColorPage2::kRedId, L"-5", L"0", RGB(0, 10, 20)},
        {CRuzaColorPage2::kGreenId, L"77", L"77", RGB(40, 77, 20)},
        {CRuzaColorPage2::kBlueId, L"", L"", (COLORREF)-1},  // waits for text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " <- " << CString(c.typed).GetString());
        CScriptedColorDialog dialog(RGB(40, 10, 20));
        Run(dialog, [&](CScriptedColorDialog& d) {
            d.ShowCustomPage();
            d.GetCustomPage()->SetDlgItemText(c.id, c.typed);
            Pump();
            EXPECT_EQ(d.EditText(c.id), CString(c.shown));
            EXPECT_EQ(d.GetColor(), c.color == (COLORREF)-1 ? RGB(40, 10, 20) : c.color);
        });
    }
}

TEST_F(ColorDialogTest, HueEditChangesTheColourAndTheOtherEdits) {
    CScriptedColorDialog dialog(RGB(255, 0, 0));
    Run(dialog, [&](CScriptedColorDialog& d) {
        d.ShowCustomPage();
        EXPECT_EQ(d.EditText(CRuzaColorPage2::kHueId), _T("0"));
        EXPECT_EQ(d.EditText(CRuzaColorPage2::kSaturationId), _T("255"));
        d.GetCustomPage()->SetDlgItemText(CRuzaColorPage2::kHueId, _T("85"));  // a third of the way: green
        Pump();
        const COLORREF expected =
            CRuzaDrawManager::HLSToRGB(CRuzaColorPage2::FromByteScale(85), CRuzaColorPage2::FromByteScale(128),
                                       CRuzaColorPage2::FromByteScale(255));
        EXPECT_EQ(d.GetColor(), expected);
        EXPECT_EQ(d.EditText(CRuzaColorPage2::kGreenId), CString(std::to_wstring(GetGValue(expected)).c_str()));
        // The standard page follows.
        EXPECT_EQ(d.GetStandardPage()->GetColourHexagons().GetColor(), expected);
    });
}

TEST_F(ColorDialogTest, FieldClickMovesTheBarAndTheEditsWithoutRecursion) {
    CScriptedColorDialog dialog(RGB(128, 128, 128));
    Run(dialog, [&](CScriptedColorDialog& d) {
        d.ShowCustomPage();
        CRuzaColorPickerCtrl& field = d.GetCustomPage()->GetField();
        CRect client;
        field.GetClientRect(&client);
        PressAt(field, CPoint(client.Width() / 2, client.Height() / 4));
        EXPECT_NEAR(d.GetCustomPage()->GetLightnessBar().GetHue(), field.GetHue(), 1e-9);
        EXPECT_EQ(d.GetCustomPage()->GetHue(), (UINT)CRuzaColorPage2::ToByteScale(field.GetHue()));
        EXPECT_EQ(d.GetColor(), CRuzaDrawManager::HLSToRGB(field.GetHue(), d.GetCustomPage()->GetLightnessBar().GetLightness(),
                                                           field.GetSaturation()));
    });
}

// ---------------------------------------------------------------- the clipboard
TEST_F(ColorDialogTest, CtrlCCopiesTheNewColourAsText) {
    CScriptedColorDialog dialog(RGB(255, 128, 0));
    Run(dialog, [&](CScriptedColorDialog& d) {
        d.SetFocus();
        TavKeyInput(VK_CONTROL, TRUE);
        Key('C');
        TavKeyInput(VK_CONTROL, FALSE);
        Pump();
    });
    ASSERT_TRUE(::OpenClipboard(NULL));
    std::wstring text;
    EXPECT_TRUE(TavReadClipboardText(::GetClipboardData(CF_UNICODETEXT), &text));
    ::CloseClipboard();
    EXPECT_EQ(text, L"RGB (255, 128, 0)");
}

BOOL RefuseEverything(UINT, HANDLE) { return FALSE; }

TEST_F(ColorDialogTest, ARefusingClipboardGetsNothingAndNothingBreaks) {
    struct Case {
        const char* name;
        std::function<void()> refuse;
        BOOL earlierTextKept;  // the clipboard could not even be opened
    };
    const Case cases[] = {
        {"data refused", [] { TavSetClipboardFilter(RefuseEverything); }, FALSE},
        {"clipboard held elsewhere", [] { TavSetClipboardOpenRefused(TRUE); }, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavResetClipboard();
        ASSERT_TRUE(::OpenClipboard(NULL));
        ::EmptyClipboard();
        ::SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(L"earlier"));
        ::CloseClipboard();
        c.refuse();
        CScriptedColorDialog dialog(RGB(1, 2, 3));
        Run(dialog, [&](CScriptedColorDialog& d) {
            d.SetFocus();
            TavKeyInput(VK_CONTROL, TRUE);
            Key('C');
            TavKeyInput(VK_CONTROL, FALSE);
            Pump();
            EXPECT_TRUE(::IsWindow(d.GetSafeHwnd()));
        });
        TavSetClipboardFilter(nullptr);
        TavSetClipboardOpenRefused(FALSE);
        std::wstring text;
        ASSERT_TRUE(::OpenClipboard(NULL));
        TavReadClipboardText(::GetClipboardData(CF_UNICODETEXT), &text);
        ::CloseClipboard();
        EXPECT_EQ(text, c.earlierTextKept ? L"earlier" : L"") << "no colour text was written";
    }
    TavResetClipboard();
}

// ---------------------------------------------------------------- the eye-dropper
TEST_F(ColorDialogTest, ScreenDCReadsTheWindowsShown) {
    CColouredWindow under(RGB(10, 200, 30));
    HDC screen = ::GetDC(NULL);
    EXPECT_EQ(::GetPixel(screen, kUnder.x, kUnder.y), RGB(10, 200, 30));
    ::ReleaseDC(NULL, screen);
}

TEST_F(ColorDialogTest, EyeDropperEndsEachWay) {
    CColouredWindow under(RGB(10, 200, 30));
    struct Case {
        const char* name;
        std::function<void(CScriptedColorDialog&)> end;
        COLORREF result;     // the new colour after picking
        BOOL pagesFollow;    // the left click copies it into the pages
    };
    const COLORREF start = RGB(90, 90, 90), picked = RGB(10, 200, 30);
    // Messages as the queue would hold them while the dropper runs.
    auto post = [](CScriptedColorDialog& d, UINT message, WPARAM wParam, CPoint screen = CPoint(0, 0)) {
        d.ScreenToClient(&screen);
        d.PostMessage(message, wParam, MAKELPARAM(screen.x, screen.y));
    };
    const Case cases[] = {
        {"Enter", [&](CScriptedColorDialog& d) { post(d, WM_KEYDOWN, VK_RETURN); }, picked, FALSE},
        {"Escape", [&](CScriptedColorDialog& d) { post(d, WM_KEYDOWN, VK_ESCAPE); }, start, FALSE},
        {"right button", [&](CScriptedColorDialog& d) { post(d, WM_RBUTTONDOWN, MK_RBUTTON, kUnder); }, picked, FALSE},
        {"left click", [&](CScriptedColorDialog& d) { post(d, WM_LBUTTONDOWN, MK_LBUTTON, kUnder); }, picked, TRUE},
        {"deactivation", [](CScriptedColorDialog& d) { d.PostMessage(WM_ACTIVATEAPP, FALSE, 0); }, picked, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedColorDialog dialog(start);
        Run(dialog, [&](CScriptedColorDialog& d) {
            d.PickWith([&] {
                post(d, WM_MOUSEMOVE, 0, kUnder);
                c.end(d);
            });
            EXPECT_FALSE(d.IsPicking());
            EXPECT_EQ(d.GetColor(), c.result);
            EXPECT_EQ(d.GetPreview().GetColor(), c.result);
            EXPECT_EQ(d.GetStandardPage()->GetColourHexagons().GetColor() == picked, c.pagesFollow);
            // The screen window is gone and the dialog goes on.
            EXPECT_TRUE(::IsWindow(d.GetSafeHwnd()));
            EXPECT_EQ(::GetCapture(), (HWND)NULL);
            TavResetInput();
            Pump();
        });
    }
}

// A left press on the dialog ends picking and shows the new colour on both
// pages, also when picking had already ended by Enter.
TEST_F(ColorDialogTest, ALeftPressShowsTheNewColourOnBothPagesAlsoAfterEnter) {
    CColouredWindow under(RGB(10, 200, 30));
    const COLORREF start = RGB(90, 90, 90), picked = RGB(10, 200, 30);
    CScriptedColorDialog dialog(start);
    Run(dialog, [&](CScriptedColorDialog& d) {
        d.PickWith([&] {
            CPoint at = kUnder;
            d.ScreenToClient(&at);
            d.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
            d.PostMessage(WM_KEYDOWN, VK_RETURN, 0);
        });
        ASSERT_FALSE(d.IsPicking());
        ASSERT_EQ(d.GetColor(), picked);
        ASSERT_NE(d.GetStandardPage()->GetColourHexagons().GetColor(), picked);
        d.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        d.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        EXPECT_EQ(d.GetStandardPage()->GetColourHexagons().GetColor(), picked);
        EXPECT_EQ(d.GetCustomPage()->GetGreen(), 200);
        TavResetInput();
        Pump();
    });
}

TEST_F(ColorDialogTest, EyeDropperGivesBackAQuitAndEnds) {
    CScriptedColorDialog dialog(RGB(5, 5, 5));
    BOOL quitSeen = FALSE;
    Run(dialog, [&](CScriptedColorDialog& d) {
        d.PickWith([] { ::PostQuitMessage(3); });
        EXPECT_FALSE(d.IsPicking());
        // The quit went back into the queue for the loop outside.
        MSG msg;
        quitSeen = ::PeekMessage(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE) && msg.wParam == 3;
    });
    EXPECT_TRUE(quitSeen);
}

TEST_F(ColorDialogTest, EyeDropperStopsWhenTheDialogCloses) {
    auto* dialog = new CScriptedColorDialog(RGB(5, 5, 5));
    BOOL returned = FALSE;
    dialog->script = [&](CScriptedColorDialog& d) {
        const HWND hwnd = d.GetSafeHwnd();
        d.PickWith([&] { ::PostMessage(hwnd, WM_CLOSE, 0, 0); });
        returned = TRUE;
    };
    dialog->DoModal();
    EXPECT_TRUE(returned);
    delete dialog;
}

// ---------------------------------------------------------------- below 8 bits
struct PlatformAnswer {
    int asked = 0;
    COLORREF answer = RGB(7, 8, 9);
};

int AnswerColorDialog(const TAVSTDDIALOG* request, TAVSTDANSWER* reply, void* data) {
    auto* answer = static_cast<PlatformAnswer*>(data);
    if (request->kind != TAVSD_COLOR) return TAVSD_SHOW;
    ++answer->asked;
    reply->color = answer->answer;
    reply->result = IDOK;
    return TAVSD_ANSWERED;
}

TEST_F(ColorDialogTest, BelowEightBitsThePlatformDialogDecides) {
    ::TavSetScreen(0, 0, 4, 0);
    GetGlobalData().UpdateSysColors();
    PlatformAnswer answer;
    TavSetStdDialogResponder(AnswerColorDialog, &answer);
    CScriptedColorDialog dialog(RGB(1, 1, 1));
    BOOL scriptRan = FALSE;
    const INT_PTR result = Run(dialog, [&](CScriptedColorDialog&) { scriptRan = TRUE; });
    ::TavSetScreen(0, 0, 32, 0);
    GetGlobalData().UpdateSysColors();
    EXPECT_EQ(answer.asked, 1);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetColor(), RGB(7, 8, 9));
    EXPECT_FALSE(scriptRan);
}

}  // namespace
