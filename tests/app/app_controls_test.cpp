// The wizard's small controls and dialogs: the instruction texts, bold
// toggling, the icon of a path's type, the link statics, the about box and
// the completion message.
#include "ShellTestSupport.h"

#include "app/AboutDlg.h"
#include "app/DlgCustomMessage.h"
#include "app/MyStatic.h"
#include "app/RichEditCtrlBold.h"
#include "app/UseShGetFileInfo.h"
#include "res/quillon.h"
#include "ui/foundation/RuzaSystemData.h"

#include <algorithm>

using shelltest::FakeOpener;
using shelltest::StartWizard;

namespace {

// Whether every character of [first, end) is bold, none is, or they differ.
enum class Bold { All, None, Mixed };
// Selects one character at a time and reads its format, so a bold character followed by a plain
// one leaves `any` true and `all` false: Mixed. An empty range gives All. The edit's selection is
// moved, so a caller must select again before its next step.
Bold BoldOf(CRichEditCtrl& edit, long first, long end) {
    bool any = false, all = true;
    for (long i = first; i < end; ++i) {
        edit.SetSel(i, i + 1);
        CHARFORMAT cf{};
        cf.dwMask = CFM_BOLD;
        edit.GetSelectionCharFormat(cf);
        const bool bold = (cf.dwEffects & CFE_BOLD) != 0;
        any = any || bold;
        all = all && bold;
    }
    return all ? Bold::All : any ? Bold::Mixed : Bold::None;
}

// A colour request of a kind for a child of a dialog: the brush answered and
// the DC's text colour, background colour and mode after it.
struct ColorAnswer {
    HBRUSH brush;
    COLORREF text, back;
    int mode;
};
// Sends the dialog the request a child control would make, with a DC whose colours and mode were
// set to known values first. A value that comes back unchanged, such as RGB(1, 2, 3), shows that
// the dialog's handler left it alone.
ColorAnswer AskColor(CWnd& dialog, UINT message, int childId) {
    CClientDC dc(&dialog);
    dc.SetTextColor(RGB(1, 2, 3));
    dc.SetBkColor(RGB(4, 5, 6));
    dc.SetBkMode(OPAQUE);
    const HBRUSH brush =
        (HBRUSH)dialog.SendMessage(message, (WPARAM)dc.GetSafeHdc(), (LPARAM)dialog.GetDlgItem(childId)->GetSafeHwnd());
    return {brush, dc.GetTextColor(), dc.GetBkColor(), dc.GetBkMode()};
}

HFONT FontOf(CWnd& dialog, int id) { return (HFONT)dialog.GetDlgItem(id)->SendMessage(WM_GETFONT); }

// Whether a dialog stands in the middle of the main window.
void ExpectCentredOnMainWindow(CWnd& dialog) {
    CRect box, main;
    dialog.GetWindowRect(&box);
    theApp.m_pMainWnd->GetWindowRect(&main);
    // One pixel is allowed for integer halving: a box 101 wide centred in 400 starts at 149 and
    // has its centre at 199, not 200.
    EXPECT_LE(std::abs(box.CenterPoint().x - main.CenterPoint().x), 1);
    EXPECT_LE(std::abs(box.CenterPoint().y - main.CenterPoint().y), 1);
}

}  // namespace

TEST(WizardTexts, InstructionTextsStartWithALineFeed) {
    for (const CString* text : {&g_strInstructionSelect, &g_strInstructionWait, &g_strInstructionDone}) {
        ASSERT_FALSE(text->IsEmpty());
        EXPECT_EQ((*text)[0], L'\n');
    }
    EXPECT_EQ(g_strInstructionWait.Right(1), CString(L"\u2026"));
    // The view makes " Select File(s)", " Repair", " Back" and "Finish" bold
    // by position.
    EXPECT_EQ(g_strInstructionSelect.Mid(6, 15), CString(L" Select File(s)"));
    // Positions count from zero and include the leading line feed: " Select File(s)" takes 6 to 20
    // and " Repair" 81 to 87. Rewording anything before them shifts the characters that get bold.
    EXPECT_EQ(g_strInstructionSelect.Mid(81, 7), CString(L" Repair"));
    EXPECT_EQ(g_strInstructionDone.Mid(40, 5), CString(L" Back"));
    EXPECT_EQ(g_strInstructionDone.Mid(86, 6), CString(L"Finish"));
}

TEST(WizardControls, ToggleBoldSetsAPartlyBoldSelectionAndClearsAWhollyBoldOne) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    CRichEditCtrlBold edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 300, 60), frame, 0x7001));
    edit.SetWindowText(_T("plain bold plain"));

    // The end is exclusive: 6 to 10 covers the four letters of "bold", and the checks below make
    // sure that neither neighbour changed.
    edit.SetSel(6, 10);
    edit.ToggleBold();
    EXPECT_EQ(BoldOf(edit, 6, 10), Bold::All);
    EXPECT_EQ(BoldOf(edit, 0, 6), Bold::None);
    EXPECT_EQ(BoldOf(edit, 10, 16), Bold::None);

    // The selection has to be made again because BoldOf left it on a single character.
    edit.SetSel(0, 16);  // partly bold: all of it becomes bold
    edit.ToggleBold();
    EXPECT_EQ(BoldOf(edit, 0, 16), Bold::All);

    edit.SetSel(0, 16);  // wholly bold: bold goes
    edit.ToggleBold();
    EXPECT_EQ(BoldOf(edit, 0, 16), Bold::None);
    edit.DestroyWindow();
}

TEST(WizardControls, IconIndexFollowsTheTypeWithoutTouchingTheFile) {
    apptest::ScratchDir dir("icons");
    dir.Write("real.pdf", "%PDF-1.4\n");
    const int pdf = CUseShGetFileInfo::GetIconIndex(dir.Win("real.pdf"), TRUE);
    // This file was never written and its extension is in capitals, so an equal index shows that
    // the extension alone decides, whatever its case.
    EXPECT_EQ(CUseShGetFileInfo::GetIconIndex(dir.Win("missing.PDF"), TRUE), pdf);
    // A lookup that went to the file itself would have to reach this server.
    EXPECT_EQ(CUseShGetFileInfo::GetIconIndex(_T("\\\\server\\share\\away.pdf"), TRUE), pdf);
    // A type nobody registered gets the generic file's icon.
    const int unknown = CUseShGetFileInfo::GetIconIndex(dir.Win("x.qqzz"), TRUE);
    EXPECT_NE(unknown, pdf);
    EXPECT_EQ(CUseShGetFileInfo::GetIconIndex(dir.Win("y.zzqq"), FALSE), unknown);
    // An empty path has no type to look up and falls back to the same generic icon.
    EXPECT_EQ(CUseShGetFileInfo::GetIconIndex(CString(), TRUE), unknown);
}

TEST(WizardControls, LinkStaticShowsTheHandCursor) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    CMyStatic link;
    ASSERT_TRUE(link.Create(_T("link"), WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 80, 20), frame, 0x7002));
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    // The arrow was set just before, so the hand can only come from this move; the point lies
    // inside the 80 by 20 control.
    link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));
    link.DestroyWindow();
}

TEST(WizardDialogs, AboutBoxShowsItsLinksOnWhiteAndOpensThem) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    CAboutDlg about;
    // Created modeless, so the test goes on while the box is open and has to destroy it itself at
    // the end.
    ASSERT_TRUE(about.Create(IDD_ABOUTBOX, frame));
    CString caption;
    about.GetWindowText(caption);
    EXPECT_EQ(caption, CString(_T("About Taviro for PDF Repair")));
    ExpectCentredOnMainWindow(about);

    CRuzaSystemData& data = GetGlobalData();
    EXPECT_EQ(FontOf(about, IDC_ABOUT_PRODUCT), (HFONT)data.fontBold.GetSafeHandle());
    for (int id : {IDC_ABOUT_HOMEPAGE, IDC_ABOUT_SALES, IDC_ABOUT_SUPPORT})
        EXPECT_EQ(FontOf(about, id), (HFONT)data.fontUnderline.GetSafeHandle()) << id;

    const ColorAnswer link = AskColor(about, WM_CTLCOLORSTATIC, IDC_ABOUT_SALES);
    EXPECT_EQ(link.text, RGB(0, 0, 255));
    EXPECT_EQ(link.back, RGB(255, 255, 255));
    EXPECT_EQ(link.mode, TRANSPARENT);
    LOGBRUSH brush{};
    // The handle says nothing of the colour, so the brush is read back to show that it paints
    // white.
    ASSERT_NE(::GetObjectW(link.brush, sizeof(brush), &brush), 0);
    EXPECT_EQ(brush.lbColor, RGB(255, 255, 255));
    const ColorAnswer name = AskColor(about, WM_CTLCOLORSTATIC, IDC_ABOUT_PRODUCT);
    EXPECT_EQ(name.text, RGB(1, 2, 3));  // only the links are blue
    // Comparing handles shows that links, plain texts and buttons share one background brush.
    EXPECT_EQ(name.brush, link.brush);
    const ColorAnswer button = AskColor(about, WM_CTLCOLORBTN, IDOK);
    EXPECT_EQ(button.brush, link.brush);
    // The child is still a static; only the kind of request differs, and that is what the dialog's
    // handler goes by.
    const ColorAnswer edit = AskColor(about, WM_CTLCOLOREDIT, IDC_ABOUT_PRODUCT);
    EXPECT_NE(edit.brush, link.brush);  // other requests get the dialog's answer

    // It has to be on PATH before the first link is used, and it puts the old PATH back when the
    // test ends.
    FakeOpener opener;
    // A click on a link static reaches the dialog as its command.
    CRect rect;
    about.GetDlgItem(IDC_ABOUT_SUPPORT)->GetWindowRect(&rect);
    about.ShowWindow(SW_SHOW);
    // Mouse input takes screen coordinates, which GetWindowRect gives; three pixels in from the
    // corner is inside the control. The box was shown first so that the click can land on it.
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, rect.left + 3, rect.top + 3);
    TavMouseInput(MOUSEEVENTF_LEFTUP, rect.left + 3, rect.top + 3);
    DispatchPendingMessages();
    about.SendMessage(WM_COMMAND, IDC_ABOUT_SALES);
    about.SendMessage(WM_COMMAND, IDC_ABOUT_HOMEPAGE);
    about.SendMessage(WM_COMMAND, IDC_ABOUT_VERSION);  // nothing
    // A right button released over the version text, handed straight to PreTranslateMessage, opens
    // the home page. It accounts for the second home page address in `want`.
    MSG up{};
    up.hwnd = about.GetDlgItem(IDC_ABOUT_VERSION)->GetSafeHwnd();
    up.message = WM_RBUTTONUP;
    about.PreTranslateMessage(&up);
    // Each link opens in a process of its own, so they may log in any order.
    std::vector<std::string> opened = opener.Requests(4);
    std::vector<std::string> want = {"mailto:support@taviro.example", "mailto:sales@taviro.example",
                                     "https://www.taviro.example/pdf-repair/",
                                     "https://www.taviro.example/pdf-repair/"};
    // Sorting both lists removes the order but keeps duplicates, so the home page must still have
    // been opened twice.
    std::sort(opened.begin(), opened.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(opened, want);
    about.DestroyWindow();
}

TEST(WizardDialogs, CompletionMessageNamesTheWholeFolderAndOpensItStayingOpen) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    apptest::ScratchDir dir("done");
    // One folder name of 211 characters (120 + 1 + 90) with a space in it: long enough to show up
    // a shortened text, and the space would show up a path split into several arguments.
    const std::string deep = std::string(120, 'd') + " " + std::string(90, 'e');
    dir.MakeFolder(deep);
    CDlgCustomMessage message;
    // The folder is set before Create, and the link text is compared with it once the dialog
    // exists.
    message.m_strFolder = dir.Win(deep) + _T("\\");
    ASSERT_TRUE(message.Create(IDD_CUSTOM_MESSAGE));
    CString caption, link;
    message.GetWindowText(caption);
    EXPECT_EQ(caption, CString(_T("Taviro for PDF Repair")));
    // No parent was passed to Create, yet the message must still stand over the main window.
    ExpectCentredOnMainWindow(message);
    message.GetDlgItemText(IDC_MESSAGE_FOLDER, link);
    EXPECT_EQ(link, message.m_strFolder);
    EXPECT_EQ(FontOf(message, IDC_MESSAGE_FOLDER), (HFONT)GetGlobalData().fontUnderline.GetSafeHandle());
    EXPECT_EQ((HICON)message.SendDlgItemMessage(IDC_MESSAGE_ICON, STM_GETICON), ::LoadIconW(nullptr, IDI_INFORMATION));
    EXPECT_EQ(AskColor(message, WM_CTLCOLORSTATIC, IDC_MESSAGE_FOLDER).text, RGB(0, 0, 255));
    // The icon is a static too, so this shows that the blue is kept for the folder link.
    EXPECT_NE(AskColor(message, WM_CTLCOLORSTATIC, IDC_MESSAGE_ICON).text, RGB(0, 0, 255));

    FakeOpener opener;
    message.SendMessage(WM_COMMAND, IDC_MESSAGE_FOLDER);
    const std::vector<std::string> opened = opener.Requests();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], dir.Host(deep) + "/");
    EXPECT_TRUE(::IsWindow(message.GetSafeHwnd()));
    message.DestroyWindow();
}
