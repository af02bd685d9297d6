// The button appearance dialog: its radios and enabled controls for each
// kind of button, OK's checks and what it writes, New and Edit through the
// image editor, the buttons list's keys, scroll bar and size, and a toolbar
// that dies under the open dialog.
#include "CustomizeTestSupport.h"

#include "afx/controlbar.h"
#include "res/ruza_customize.h"
#include "ui/customize/ButtonAppearanceDlg.h"
#include "ui/customize/ImagePaintArea.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaImageDrawScope.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaUserToolsManager.h"
#include "ui/toolbars/RuzaUserTool.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// SetUp gives image 0 to the first command and none to the second, so dialogs opened on
// kCmdNoImage have no default image to offer. The third is the id the tools manager must hand to
// its first tool.
constexpr UINT kCmdWithImage = 43001;
constexpr UINT kCmdNoImage = 43002;
constexpr UINT kToolFirst = 50001;

// Texts of the message boxes raised so far, in order. SetUp empties it, so a test can check both
// how many boxes appeared and what each one said.
std::vector<std::wstring> g_appearanceBoxes;
// Stands in for the real message box and answers OK at once. Without it a refused OK would wait
// for a user in the middle of a test.
int AppearanceRecordBox(HWND, LPCTSTR text, LPCTSTR, UINT) {
    g_appearanceBoxes.push_back(text);
    return IDOK;
}

// Reads one pixel of one image in a strip whose images lie side by side: with 16-pixel images, x =
// 4 in image 2 is column 36 of the bitmap. The strip's bitmap must not be selected into another
// device context meanwhile, and the old bitmap goes back before the context is deleted.
COLORREF StripPixel(CRuzaToolBarImages& strip, int image, int x, int y) {
    HDC dc = ::CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(dc, strip.GetStripBitmap());
    // The mask drops the top byte so the result compares directly with an RGB value. It also turns
    // a failed read, CLR_INVALID, into white.
    const COLORREF pixel = ::GetPixel(dc, image * strip.GetImageSize().cx + x, y) & 0xFFFFFF;
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return pixel;
}

// Gives each test a frame, an empty toolbar on it and a recorder for message boxes. Most tests
// then fill a strip, add a button and open the dialog modeless through OpenDialog, so the test
// body can click and check while it is up. The strip and the button belong to the test and the
// toolbar, and the dialog only points at them.
class ButtonAppearance : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // SUCCEEDED also accepts S_FALSE, the answer when OLE is already initialised on this
        // thread. That call too has to be balanced by the OleUninitialize in TearDown.
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        frame = new CRuzaFrameWnd;
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 800, 600)));
        // On the heap rather than a plain member, because one test deletes the toolbar while a
        // dialog is open on it.
        bar = new CRuzaToolBar;
        ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7201));
        CRuzaCommandManager::GetInstance()->SetCmdImage(kCmdWithImage, 0, FALSE);
        // The procedure replaced here is kept so that TearDown can put it back for whatever tests
        // run next.
        previousBox = TavSetMessageBoxProc(&AppearanceRecordBox);
        g_appearanceBoxes.clear();
        ctltest::Pump();
    }
    void TearDown() override {
        // First, since the dialog has the toolbar as its parent and points at one of its buttons;
        // both have to outlive it.
        CloseDialog();
        ::DeleteFile(stripPath);
        TavSetMessageBoxProc(previousBox);
        // The command manager is a single instance shared by all tests, so images set here would
        // otherwise carry over into the next one.
        CRuzaCommandManager::GetInstance()->ClearAllCmdImages();
        // Undoes what the menu mode test leaves behind, where OK marks this command as shown
        // without its image.
        CRuzaCommandManager::GetInstance()->EnableMenuItemImage(kCmdWithImage, TRUE);
        // Null after the test that deletes the toolbar itself, in which case this does nothing.
        delete bar;
        // Only the window is destroyed: a frame window object deletes itself along with its
        // window, so a delete here would be a second one.
        if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        ctltest::Pump();
        OleUninitialize();
        ControlsTest::TearDown();
    }
    // A user strip as the application loads it: a file of count images,
    // image i of colour (10 i, 100, 200 - i), opaque.
    void FillStrip(CRuzaToolBarImages& strip, int count, int bits) {
        ASSERT_TRUE(cztest::WriteImageStrip(stripPath, count, bits));
        // The image size goes in before the file is loaded and the count is checked afterwards: at
        // 16 pixels each, three images take up 48 columns.
        strip.SetImageSize(CSize(16, 16));
        ASSERT_TRUE(strip.LoadFromFile(stripPath));
        ASSERT_EQ(strip.GetCount(), count);
        ASSERT_TRUE(strip.IsUserImage());
    }
    // A button on the toolbar, as the toolbar keeps it.
    CRuzaToolbarButton* AddButton(UINT id, int image, LPCTSTR text) {
        // The button passed in is a temporary that is gone after this statement. Tests must change
        // and check the object found by the returned index, and drop the pointer once the
        // toolbar's buttons are removed.
        const int index = bar->InsertButton(CRuzaToolbarButton(id, image, text));
        return bar->GetButton(index);
    }
    void OpenDialog(CRuzaToolbarButton* button, CRuzaToolBarImages* images, BOOL menuMode) {
        // Null images means the dialog has no user strip to choose from. The object is kept in the
        // member so that CloseDialog can find it, also from TearDown after a failed check.
        dialog = new CButtonAppearanceDlg(button, images, bar, 0, menuMode);
        ASSERT_TRUE(dialog->Create(IDD_RUZA_BUTTON_APPEARANCE, bar));
        dialog->ShowWindow(SW_SHOW);
        ctltest::Pump();
    }
    void CloseDialog() {
        // Works in any state: with no dialog, with one whose window is already gone, and when
        // called twice, because the pointer is cleared at the end.
        if (dialog != nullptr && dialog->GetSafeHwnd() != NULL) dialog->DestroyWindow();
        delete dialog;
        dialog = nullptr;
    }
    // A click on the control that opens a modal dialog, with input behind
    // it for the dialog's loop to read.
    void ClickIntoModal(int id) {
        // The input is queued first and Pump then delivers it, so the modal dialog runs inside
        // Pump and this returns only after that dialog has closed. Whatever is to close it, here a
        // CModalStep, must be set up before the call.
        CRect rect;
        dialog->GetDlgItem(id)->GetWindowRect(&rect);
        const CPoint at = rect.CenterPoint();
        // Screen coordinates, as GetWindowRect gives them. Each button event carries its own
        // position, so it does not depend on where the pointer was before.
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, at.x, at.y);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, at.x, at.y);
        TavMouseInput(MOUSEEVENTF_MOVE, at.x + 1, at.y);
        ctltest::Pump();
    }
    BOOL Enabled(int id) { return dialog->GetDlgItem(id)->IsWindowEnabled(); }
    BOOL Checked(int id) { return dialog->IsDlgButtonChecked(id) == BST_CHECKED; }
    // For controls that do not open a modal dialog; those need ClickIntoModal. OK counts as one of
    // these because its message boxes are answered by the recorder.
    void ClickControl(int id) {
        CWnd* control = dialog->GetDlgItem(id);
        CRect rect;
        control->GetClientRect(&rect);
        ctltest::Click(*control, rect.CenterPoint());
    }

    CRuzaFrameWnd* frame = nullptr;
    // Owned by the fixture. A test that deletes it must set it to null, or TearDown deletes it
    // again.
    CRuzaToolBar* bar = nullptr;
    // The modeless dialog from OpenDialog, null when there is none. The test that runs a modal
    // dialog keeps its own on the stack instead.
    CButtonAppearanceDlg* dialog = nullptr;
    // One file serves every strip of a test: each write replaces it, and TearDown deletes it.
    const CString stripPath = cztest::TempPath(_T("appearance_strip.bmp"));
    TAVMESSAGEBOXPROC previousBox = nullptr;
};

// Opens the dialog once for each kind of button and compares all its radios and enabled states
// with a table. The list, New and Edit are disabled in every row here; the tests after this one
// see them enabled.
TEST_F(ButtonAppearance, ButtonKindsAgainstRadiosAndEnabledControls) {
    struct Row {
        const char* name;
        UINT command;
        // Rows are filled by position, so a field added or moved here shifts the values of every
        // row below. A row without userImages passes a null strip to the dialog.
        BOOL locked, textBelow, menuMode, userTool, userImages;
        // checked: user-image radio, default radio, image only, text only, image and text
        bool userChecked, defaultChecked, imageOnlyChecked, textOnlyChecked, bothChecked;
        // enabled: image only, image and text, text edit, list, new, edit, user radio, default radio
        bool imageOnly, both, text, list, newImage, edit, userRadio, defaultRadio;
    };
    // Each button starts with its image on and its text off, which the plain row shows as "image
    // only". Text below the image and menu mode override that: both open on "image and text" with
    // "image only" disabled. A user tool in a menu also loses the text edit, and a locked button
    // differs from the plain one only in its two disabled image radios.
    const Row rows[] = {
        {"plain", kCmdWithImage, FALSE, FALSE, FALSE, FALSE, TRUE,
         false, true, true, false, false, true, true, false, false, false, false, true, true},
        {"locked", kCmdWithImage, TRUE, FALSE, FALSE, FALSE, TRUE,
         false, true, true, false, false, true, true, false, false, false, false, false, false},
        {"text below image", kCmdWithImage, FALSE, TRUE, FALSE, FALSE, TRUE,
         false, true, false, false, true, false, true, true, false, false, false, true, true},
        {"menu item", kCmdWithImage, FALSE, FALSE, TRUE, FALSE, TRUE,
         false, true, false, false, true, false, true, true, false, false, false, true, true},
        {"user tool in a menu", kToolFirst, FALSE, FALSE, TRUE, TRUE, TRUE,
         false, true, false, false, true, false, true, false, false, false, false, true, true},
        {"no user images", kCmdNoImage, FALSE, FALSE, FALSE, FALSE, FALSE,
         true, false, true, false, false, false, false, false, false, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Made before the button and deleted after the dialog has closed and the toolbar is empty,
        // so the tool with id 50001 exists for as long as the dialog may ask about it.
        CRuzaUserToolsManager* tools = row.userTool ? new CRuzaUserToolsManager(50000, kToolFirst, 50003) : nullptr;
        if (tools != nullptr) {
            ASSERT_EQ(tools->CreateNewTool()->GetCommandId(), kToolFirst);
        }
        CRuzaToolBarImages images;
        FillStrip(images, 3, 24);
        // Image -1 means the button has none, in step with a command that has no image either.
        CRuzaToolbarButton* button = AddButton(row.command, row.command == kCmdWithImage ? 0 : -1, _T("Open"));
        button->m_bLocked = row.locked;
        button->m_bTextBelow = row.textBelow;
        // The same two flags for every row, so differences in the result come from the row's own
        // settings.
        button->m_bImage = TRUE;
        button->m_bText = FALSE;
        OpenDialog(button, row.userImages ? &images : nullptr, row.menuMode);
        // The helpers return BOOL and the table holds bool; the double negation makes both sides
        // the same type with values 0 or 1.
        EXPECT_EQ(!!Checked(IDC_RUZA_APPEARANCE_USER_IMAGE), row.userChecked);
        EXPECT_EQ(!!Checked(IDC_RUZA_APPEARANCE_DEFAULT_IMAGE), row.defaultChecked);
        EXPECT_EQ(!!Checked(IDC_RUZA_APPEARANCE_IMAGE_ONLY), row.imageOnlyChecked);
        EXPECT_EQ(!!Checked(IDC_RUZA_APPEARANCE_TEXT_ONLY), row.textOnlyChecked);
        EXPECT_EQ(!!Checked(IDC_RUZA_APPEARANCE_IMAGE_AND_TEXT), row.bothChecked);
        EXPECT_EQ(!!Enabled(IDC_RUZA_APPEARANCE_IMAGE_ONLY), row.imageOnly);
        EXPECT_EQ(!!Enabled(IDC_RUZA_APPEARANCE_IMAGE_AND_TEXT), row.both);
        EXPECT_EQ(!!Enabled(IDC_RUZA_APPEARANCE_TEXT), row.text);
        EXPECT_EQ(!!Enabled(IDC_RUZA_APPEARANCE_IMAGES), row.list);
        EXPECT_EQ(!!Enabled(IDC_RUZA_APPEARANCE_NEW), row.newImage);
        EXPECT_EQ(!!Enabled(IDC_RUZA_APPEARANCE_EDIT), row.edit);
        EXPECT_EQ(!!Enabled(IDC_RUZA_APPEARANCE_USER_IMAGE), row.userRadio);
        EXPECT_EQ(!!Enabled(IDC_RUZA_APPEARANCE_DEFAULT_IMAGE), row.defaultRadio);
        // Paints every kind of dialog once, at once, so the drawing code runs for each row even
        // though no pixel is checked.
        dialog->RedrawWindow();
        // Has to come before the end of the pass: the strip is local to the loop body, and the
        // button and the tools manager go next.
        CloseDialog();
        bar->RemoveAllButtons();
        delete tools;
    }
}

TEST_F(ButtonAppearance, SwitchingToUserImagesEnablesTheListNewAndEdit) {
    CRuzaToolBarImages images;
    FillStrip(images, 3, 24);
    CRuzaToolbarButton* button = AddButton(kCmdWithImage, 0, _T("Open"));
    button->m_bImage = TRUE;
    OpenDialog(button, &images, FALSE);
    ClickControl(IDC_RUZA_APPEARANCE_USER_IMAGE);
    EXPECT_TRUE(dialog->IsUserImageMode());
    EXPECT_FALSE(Checked(IDC_RUZA_APPEARANCE_DEFAULT_IMAGE));
    EXPECT_TRUE(Enabled(IDC_RUZA_APPEARANCE_IMAGES));
    EXPECT_TRUE(Enabled(IDC_RUZA_APPEARANCE_NEW));
    EXPECT_FALSE(Enabled(IDC_RUZA_APPEARANCE_EDIT)) << "nothing selected yet";
    CButtonsList& list = dialog->GetButtonsList();
    ASSERT_EQ(list.GetCount(), 3);
    ctltest::Click(list, list.GetSelectedButton() == nullptr ? CPoint(8, 8) : CPoint(8, 8));
    // The click chose the first image, and the dialog takes its selection from the list. That
    // selection is what Edit was waiting for.
    EXPECT_EQ(dialog->GetSelectedImage(), 0);
    EXPECT_TRUE(Enabled(IDC_RUZA_APPEARANCE_EDIT));

    // OK: the user image goes to the button.
    ClickControl(IDOK);
    EXPECT_TRUE(button->m_bUserButton);
    EXPECT_EQ(button->m_iUserImage, 0);
    EXPECT_TRUE(g_appearanceBoxes.empty());
}

// Three tries at OK on one dialog: refused for want of an image, refused for want of a text, then
// accepted. Each refusal adds one recorded box, so the box count tells which check stopped it.
TEST_F(ButtonAppearance, OkRefusesMissingImageOrTextAndKeepsTheAccelerator) {
    CRuzaToolBarImages images;
    FillStrip(images, 2, 24);
    // No default image and no user image chosen.
    CRuzaToolbarButton* button = AddButton(kCmdNoImage, -1, _T("Open\tCtrl+O"));
    button->m_bImage = TRUE;
    OpenDialog(button, &images, FALSE);
    // The lambda's CString lives until the end of the full expression, long enough for the wstring
    // to copy its characters.
    EXPECT_EQ(std::wstring((LPCTSTR)[&] {
                  CString text;
                  dialog->GetDlgItemText(IDC_RUZA_APPEARANCE_TEXT, text);
                  return text;
              }()),
              L"Open") << "the accelerator is not shown";
    ClickControl(IDOK);
    ASSERT_EQ(g_appearanceBoxes.size(), 1u);
    EXPECT_EQ(g_appearanceBoxes[0], L"You should select an image!");
    EXPECT_TRUE(dialog->IsWindowVisible()) << "the dialog stays";
    // A refusal also moves the focus to the control that needs an answer: the images list here,
    // the text edit further down.
    EXPECT_EQ(::GetFocus(), dialog->GetButtonsList().GetSafeHwnd());

    // Text only with an empty text.
    ClickControl(IDC_RUZA_APPEARANCE_TEXT_ONLY);
    // With text only chosen the missing image no longer matters, so the next OK gets as far as the
    // check on the text.
    dialog->SetDlgItemText(IDC_RUZA_APPEARANCE_TEXT, _T(""));
    ClickControl(IDOK);
    ASSERT_EQ(g_appearanceBoxes.size(), 2u);
    EXPECT_EQ(g_appearanceBoxes[1], L"You should enter a text!");
    EXPECT_EQ(::GetFocus(), dialog->GetDlgItem(IDC_RUZA_APPEARANCE_TEXT)->GetSafeHwnd());
    EXPECT_EQ(button->m_strText, CString(_T("Open\tCtrl+O"))) << "nothing written yet";

    dialog->SetDlgItemText(IDC_RUZA_APPEARANCE_TEXT, _T("Load"));
    ClickControl(IDOK);
    EXPECT_EQ(g_appearanceBoxes.size(), 2u);
    // The edit showed only the part before the tab. OK puts the accelerator back behind the new
    // text, so "Load" becomes "Load\tCtrl+O".
    EXPECT_EQ(button->m_strText, CString(_T("Load\tCtrl+O")));
    EXPECT_FALSE(button->m_bImage);
    EXPECT_TRUE(button->m_bText);
}

// A button showing a user image opens with that image chosen in the list,
// and OK keeps it.
TEST_F(ButtonAppearance, AUserImageButtonOpensWithItsImageChosen) {
    CRuzaToolBarImages images;
    FillStrip(images, 4, 24);
    CRuzaToolbarButton* button = AddButton(kCmdWithImage, 0, _T("Open"));
    // The command has a default image as well, so the test also shows that the button's user image
    // flag decides which radio is checked.
    button->m_bUserButton = TRUE;
    button->m_iUserImage = 2;
    button->m_bImage = TRUE;
    OpenDialog(button, &images, FALSE);
    EXPECT_TRUE(Checked(IDC_RUZA_APPEARANCE_USER_IMAGE));
    EXPECT_EQ(dialog->GetSelectedImage(), 2);
    ASSERT_NE(dialog->GetButtonsList().GetSelectedButton(), nullptr);
    EXPECT_EQ(dialog->GetButtonsList().GetSelectedButton()->GetImage(), 2);
    EXPECT_TRUE(Enabled(IDC_RUZA_APPEARANCE_EDIT));
    ClickControl(IDOK);
    EXPECT_TRUE(g_appearanceBoxes.empty());
    EXPECT_TRUE(button->m_bUserButton);
    EXPECT_EQ(button->m_iUserImage, 2);
}

// The preview beside "Use Default Image" shows the command's image on
// screen, not hidden behind the area that places it.
TEST_F(ButtonAppearance, ThePreviewShowsTheDefaultImageOnScreen) {
    // This strip is shared by all toolbars, hence the Clear at the end, after the dialog that
    // draws from it has closed.
    CRuzaToolBarImages& shared = CRuzaToolBar::GetImages();
    ASSERT_TRUE(cztest::WriteImageStrip(stripPath, 3, 24));
    shared.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(shared.LoadFromFile(stripPath));
    CRuzaToolbarButton* button = AddButton(kCmdWithImage, 0, _T("Open"));
    button->m_bImage = TRUE;
    OpenDialog(button, nullptr, FALSE);
    const CRect preview = dialog->GetPreviewRect();
    EXPECT_EQ(preview.Size(), CSize(16, 16));
    // Paints the dialog and its child controls before returning; the pixel read below would
    // otherwise see whatever was on screen earlier.
    dialog->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
    CDC* dc = dialog->GetDC();
    // Image 0 of the strip is coloured (10 * 0, 100, 200 - 0), which is the value expected here.
    EXPECT_EQ(dc->GetPixel(preview.CenterPoint()) & 0xFFFFFF, RGB(0, 100, 200));
    dialog->ReleaseDC(dc);
    CloseDialog();
    shared.Clear();
}

TEST_F(ButtonAppearance, MenuModeStoresTheImageChoiceInTheCommandManager) {
    CRuzaToolbarButton* button = AddButton(kCmdWithImage, 0, _T("Open"));
    button->m_bImage = TRUE;
    // In menu mode the choice between image and text is stored per command in the command manager,
    // not on the button, so the checks after OK look in both places.
    OpenDialog(button, nullptr, TRUE);
    EXPECT_FALSE(Enabled(IDC_RUZA_APPEARANCE_IMAGE_ONLY));
    ClickControl(IDC_RUZA_APPEARANCE_TEXT_ONLY);
    ClickControl(IDOK);
    EXPECT_TRUE(CRuzaCommandManager::GetInstance()->IsMenuItemWithoutImage(kCmdWithImage));
    EXPECT_TRUE(button->m_bImage) << "the button's own flag is left";
}

// New and Edit run the editor; what it draws lands in the strip, also when
// the appearance dialog is then cancelled.
TEST_F(ButtonAppearance, NewAndEditThroughTheEditorOnBothKindsOfStrip) {
    for (int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        CRuzaToolBarImages images;
        FillStrip(images, 2, bits);
        ASSERT_EQ(images.GetBitsPerPixel() == 32, bits == 32);
        CRuzaToolbarButton* button = AddButton(kCmdNoImage, -1, _T("Open"));
        button->m_bImage = TRUE;
        OpenDialog(button, &images, FALSE);
        ASSERT_TRUE(Enabled(IDC_RUZA_APPEARANCE_NEW));

        // Runs with the editor's handle while its modal loop is active. The mouse messages are
        // sent, so pixel (4, 5) is drawn when they return; OK is posted, so the editor handles it
        // afterwards in its own loop.
        auto drawAndConfirm = [](HWND editor) {
            CWnd* area = CWnd::FromHandle(::GetDlgItem(editor, IDC_RUZA_EDIT_PICTURE));
            // Turns a pixel of the picture into the point of the paint area that shows it, so the
            // test does not depend on the editor's magnification.
            const CPoint at = static_cast<CImagePaintArea*>(area)->BitmapToClient(CPoint(4, 5));
            ::SendMessage(area->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
            ::SendMessage(area->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
            ::PostMessage(editor, WM_COMMAND, IDOK, 0);
        };
        {
            // Must exist before the click, as ClickIntoModal does not return while the editor is
            // open. The block ends this step before the one for Edit is made.
            cztest::CModalStep step(IDC_RUZA_EDIT_PICTURE, drawAndConfirm);
            ClickIntoModal(IDC_RUZA_APPEARANCE_NEW);
            EXPECT_TRUE(step.Ran());
        }
        ASSERT_EQ(images.GetCount(), 3) << "the new image is appended";
        // The strip held images 0 and 1, so the new one has index 2, and the dialog selects it.
        EXPECT_EQ(dialog->GetSelectedImage(), 2);
        EXPECT_EQ(StripPixel(images, 2, 4, 5), RGB(0, 0, 0));
        EXPECT_EQ(dialog->GetButtonsList().GetCount(), 3);

        // Edit the first image: the editor starts from it.
        dialog->GetButtonsList().SelectButton(0);
        ASSERT_TRUE(Enabled(IDC_RUZA_APPEARANCE_EDIT));
        // A pixel well away from (4, 5), read before the edit, to show later that the editor
        // started from the existing image and not from an empty one.
        const COLORREF before = StripPixel(images, 0, 10, 10);
        {
            cztest::CModalStep step(IDC_RUZA_EDIT_PICTURE, drawAndConfirm);
            ClickIntoModal(IDC_RUZA_APPEARANCE_EDIT);
            EXPECT_TRUE(step.Ran());
        }
        EXPECT_EQ(images.GetCount(), 3) << "replaced in place";
        EXPECT_EQ(StripPixel(images, 0, 4, 5), RGB(0, 0, 0));
        EXPECT_EQ(StripPixel(images, 0, 10, 10), before) << "the rest of the image is kept";

        ClickControl(IDCANCEL);
        EXPECT_EQ(images.GetCount(), 3) << "images made stay after Cancel";
        // Cancel discards the choice for the button, while the strip keeps what the editor wrote.
        EXPECT_FALSE(button->m_bUserButton);
        CloseDialog();
        bar->RemoveAllButtons();
    }
}

TEST_F(ButtonAppearance, ListKeysScrollBarAndSize) {
    CRuzaToolBarImages images;
    FillStrip(images, 60, 24);
    CRuzaToolbarButton* button = AddButton(kCmdNoImage, -1, _T("Open"));
    button->m_bImage = TRUE;
    OpenDialog(button, &images, FALSE);
    CButtonsList& list = dialog->GetButtonsList();
    ASSERT_EQ(list.GetCount(), 60);
    ASSERT_NE(list.GetScrollBarCtrl(SB_VERT), nullptr) << "more images than fit: a scroll bar";
    EXPECT_TRUE(list.GetScrollBarCtrl(SB_VERT)->IsWindowVisible());
    EXPECT_GT(list.GetMaxScrollOffset(), 0);
    CRect client;
    list.GetClientRect(&client);

    // In sight: at least partly within the client area.
    auto selectedShown = [&] {
        // A button's rectangle is in the coordinates of the whole list, unscrolled. Taking off the
        // scroll offset gives its place in the window: a row from 89 to 112 shows at 61 to 84 when
        // the list is scrolled by 28.
        CRuzaToolbarButton* selected = list.GetSelectedButton();
        if (selected == nullptr) return false;
        CRect rect = selected->m_rect;
        rect.OffsetRect(0, -list.GetScrollOffset());
        return rect.bottom > client.top && rect.top < client.bottom;
    };
    // The keys below go to the window with the focus, so the list has to have it first.
    list.SetFocus();
    ctltest::Key(VK_RIGHT);
    EXPECT_EQ(dialog->GetSelectedImage(), 0) << "an arrow without a selection picks the first";
    ctltest::Key(VK_END);
    EXPECT_EQ(dialog->GetSelectedImage(), 59);
    EXPECT_GT(list.GetScrollOffset(), 0);
    EXPECT_TRUE(selectedShown());
    // Up steps one button back; every step keeps the selection in sight.
    for (int i = 0; i < 45; ++i) {
        // Up and Left both go back by exactly one image, whatever the row length: from 59, pass 0
        // reaches 58 and pass 44 reaches 14.
        ctltest::Key(i % 2 == 0 ? VK_UP : VK_LEFT);
        ASSERT_EQ(dialog->GetSelectedImage(), 58 - i);
        ASSERT_TRUE(selectedShown()) << i;
    }
    ctltest::Key(VK_HOME);
    EXPECT_EQ(dialog->GetSelectedImage(), 0);
    EXPECT_EQ(list.GetScrollOffset(), 0);
    for (int i = 0; i < 30; ++i) {
        ctltest::Key(VK_DOWN);
        ASSERT_TRUE(selectedShown()) << i;
    }

    // The scroll bar: a line, a page, the bottom, the top.
    const int step = list.GetCellSize().cy + 5;
    list.SendMessage(WM_VSCROLL, SB_TOP);
    list.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(list.GetScrollOffset(), step);
    list.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    // One line down and then one page makes 1 + rows per page steps, unless the end of the list
    // comes first.
    EXPECT_EQ(list.GetScrollOffset(), std::min(list.GetMaxScrollOffset(), step * (1 + list.GetRowsPerPage())));
    // The position travels in the high word. It lies just past the middle between two rows, and
    // the list settles on a whole row: with a step of 28, position 43 becomes 56.
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, step + step / 2 + 1));
    EXPECT_EQ(list.GetScrollOffset(), 2 * step);
    list.SendMessage(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(list.GetScrollOffset(), list.GetMaxScrollOffset());
    list.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(list.GetScrollOffset(), list.GetMaxScrollOffset()) << "clamped";
    list.RedrawWindow();

    // A wider list: fewer rows, the offset back to 0.
    list.SetWindowPos(NULL, 0, 0, client.Width() * 2, client.Height() * 2, SWP_NOMOVE | SWP_NOZORDER);
    ctltest::Pump();
    EXPECT_EQ(list.GetScrollOffset(), 0);
    // A loose upper bound: the range must stay under what 60 rows of a single image would need.
    EXPECT_LT(list.GetMaxScrollOffset(), step * 60);
    list.RedrawWindow();
}

// The toolbar, and the button with it, is deleted from inside the dialog's modal loop. The
// commands posted after that ask for text only and OK, yet the dialog must end as cancelled and
// without a message box.
TEST_F(ButtonAppearance, TheToolbarDestroyedUnderTheOpenDialog) {
    CRuzaToolBarImages images;
    FillStrip(images, 2, 24);
    CRuzaToolbarButton* button = AddButton(kCmdWithImage, 0, _T("Open"));
    button->m_bImage = TRUE;
    CButtonAppearanceDlg modal(button, &images, bar, 0, FALSE);
    cztest::CModalStep step(IDC_RUZA_APPEARANCE_IMAGES, [this](HWND appearance) {
        delete bar;
        // Tells TearDown that the toolbar is already gone.
        bar = nullptr;
        ::PostMessage(appearance, WM_COMMAND, IDC_RUZA_APPEARANCE_TEXT_ONLY, 0);
        ::PostMessage(appearance, WM_COMMAND, IDOK, 0);
    });
    // Input left waiting for the modal loop to read, as in ClickIntoModal.
    TavMouseInput(MOUSEEVENTF_MOVE, 5, 5);
    EXPECT_EQ(modal.DoModal(), IDCANCEL) << "the dialog ends without touching the button";
    EXPECT_TRUE(step.Ran());
    EXPECT_TRUE(g_appearanceBoxes.empty());
}

}  // namespace

namespace {

// Buttons appended one at a time lie where a whole layout puts them: rows
// of images, a button wider than a row alone in its row, the scroll range.
TEST_F(ButtonAppearance, ButtonsAddedOneByOneLieWhereAWholeLayoutPutsThem) {
    // Compares two ways to the same layout: the rectangles AddButton assigns one by one, and those
    // RecalcLayout works out for the whole list.
    CRuzaToolBarImages images;
    FillStrip(images, 40, 24);
    CButtonsList list;
    ASSERT_TRUE(list.Create(_T(""), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 180, 120), frame, 0x7300));
    list.SetImages(&images);
    // The buttons belong to this vector; the list only points at them. Declared after the list, it
    // is destroyed before it, which is why RemoveButtons is called at the end.
    std::vector<std::unique_ptr<CRuzaToolbarButton>> buttons;
    for (int i = 0; i < 40; ++i) {
        auto button = std::make_unique<CRuzaToolbarButton>();
        button->SetImage(i);
        if (i == 9 || i == 22) {
            // Text beside the image: one a little wider, one wider than a row.
            button->m_bText = TRUE;
            button->m_strText = i == 9 ? CString(_T("Wide")) : CString(_T('W'), 80);
        }
        // Image and text are set before this call, since the button gets its place, which depends
        // on its width, as it is added.
        list.AddButton(button.get());
        buttons.push_back(std::move(button));
    }
    std::vector<CRect> added;
    // Copies, because RecalcLayout writes to the same m_rect fields.
    for (const auto& button : buttons) added.push_back(button->m_rect);
    const int addedScroll = list.GetMaxScrollOffset();
    list.RecalcLayout();
    for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(added[i], buttons[i]->m_rect) << i;
    EXPECT_EQ(addedScroll, list.GetMaxScrollOffset());
    EXPECT_GT(addedScroll, 0);
    // The wide one has a row of its own, the next starts the row below.
    EXPECT_GT(added[22].top, added[21].top);
    EXPECT_GT(added[23].top, added[22].top);
    EXPECT_EQ(added[23].left, added[0].left);
    EXPECT_EQ(added[1].top, added[0].top) << "rows hold several images";
    EXPECT_GT(added[1].left, added[0].left);
    list.RemoveButtons();
    list.DestroyWindow();
}

}  // namespace

namespace {

// A newly selected button moves the list only when it lies wholly out of
// sight; one partly shown stays where it is.
TEST_F(ButtonAppearance, OnlyAButtonWhollyOutOfSightScrollsTheList) {
    CRuzaToolBarImages images;
    FillStrip(images, 40, 24);
    CButtonsList list;
    // Rows of 23 pixels 5 apart from y = 5: the third row (61 to 84) is cut
    // by the bottom edge at 80, the fourth (89 to 112) lies below it.
    ASSERT_TRUE(list.Create(_T(""), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 180, 80), frame, 0x7300));
    list.SetImages(&images);
    std::vector<std::unique_ptr<CRuzaToolbarButton>> buttons;
    for (int i = 0; i < 40; ++i) {
        auto button = std::make_unique<CRuzaToolbarButton>();
        button->SetImage(i);
        list.AddButton(button.get());
        buttons.push_back(std::move(button));
    }
    CRect client;
    list.GetClientRect(&client);
    // The row positions the test relies on hold only if the client area is the full 80 pixels
    // high, with nothing lost to a border.
    ASSERT_EQ(client.Height(), 80);
    // Finds the first button whose row starts at the given height: 5 + 2 * 28 = 61 for the third
    // row, 5 + 3 * 28 = 89 for the fourth. The cast on the null return gives both returns the one
    // type a lambda needs.
    auto firstOfRowFrom = [&](int top) {
        for (const auto& button : buttons)
            if (button->m_rect.top == top) return button.get();
        return (CRuzaToolbarButton*)nullptr;
    };
    CRuzaToolbarButton* partly = firstOfRowFrom(61);
    CRuzaToolbarButton* below = firstOfRowFrom(89);
    ASSERT_NE(partly, nullptr);
    ASSERT_NE(below, nullptr);
    list.SelectButton(partly);
    EXPECT_EQ(list.GetScrollOffset(), 0) << "partly shown: no scroll";
    list.SelectButton(below);
    EXPECT_GT(list.GetScrollOffset(), 0);
    // To show the row from 89 to 112 whole in 80 pixels, the offset must be at least 32 and at
    // most 89.
    EXPECT_GE(below->m_rect.top - list.GetScrollOffset(), client.top);
    EXPECT_LE(below->m_rect.bottom - list.GetScrollOffset(), client.bottom) << "shown whole";
    list.RemoveButtons();
    list.DestroyWindow();
}

}  // namespace

namespace {

// The list emptied (as every rebuild after a new image does) and filled
// again past its height shows its scroll bar again.
TEST_F(ButtonAppearance, TheScrollBarComesBackWhenARebuiltListOverflows) {
    CRuzaToolBarImages images;
    FillStrip(images, 30, 24);
    CButtonsList list;
    ASSERT_TRUE(list.Create(_T(""), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 180, 80), frame, 0x7300));
    list.SetImages(&images);
    std::vector<std::unique_ptr<CRuzaToolbarButton>> buttons;
    for (int i = 0; i < 30; ++i) {
        buttons.push_back(std::make_unique<CRuzaToolbarButton>());
        buttons.back()->SetImage(i);
    }
    // The second round is the real test: the bar hidden by the first RemoveButtons has to show
    // again. The same buttons are added twice, which works because the list does not delete them.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const auto& button : buttons) list.AddButton(button.get());
        ASSERT_NE(list.GetScrollBarCtrl(SB_VERT), nullptr);
        EXPECT_TRUE(list.GetScrollBarCtrl(SB_VERT)->IsWindowVisible());
        list.RemoveButtons();
        // Emptying the list hides the scroll bar but keeps the control, so it can still be asked
        // for here.
        EXPECT_FALSE(list.GetScrollBarCtrl(SB_VERT)->IsWindowVisible());
    }
    list.DestroyWindow();
}

}  // namespace
