/*
 * Runs the dialog that changes how one toolbar or menu button looks: image, text or both, with the
 * default image or one from a user image set. The constructor copies the button's state into
 * members, the radio handlers change those members and call EnableControls, and OnOK checks them
 * before writing to the button. A watched button can vanish with its toolbar while the dialog is
 * open, so methods that read it after construction go through CheckButton. New and edited images
 * enter the image set at once, so Cancel does not undo them.
 */
#include "ui/customize/ButtonAppearanceDlg.h"

#include "afx/app.h"
#include "afx/docview.h"
#include "res/ruza_customize.h"
#include "res/ruza_images.h"
#include "ui/customize/RuzaImageEditDlg.h"
#include "ui/customize/RuzaToolbarCustomize.h"
#include "ui/toolbars/RuzaUserTool.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaImageDrawScope.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaUserToolsManager.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CButtonAppearanceDlg, CDialog)
    ON_COMMAND(IDC_RUZA_APPEARANCE_NEW, &CButtonAppearanceDlg::OnNewImage)
    ON_COMMAND(IDC_RUZA_APPEARANCE_EDIT, &CButtonAppearanceDlg::OnEditImage)
    ON_COMMAND(IDC_RUZA_APPEARANCE_IMAGES, &CButtonAppearanceDlg::OnImageSelected)
    ON_COMMAND(IDC_RUZA_APPEARANCE_IMAGE_ONLY, &CButtonAppearanceDlg::OnImageOnly)
    ON_COMMAND(IDC_RUZA_APPEARANCE_IMAGE_AND_TEXT, &CButtonAppearanceDlg::OnImageAndText)
    ON_COMMAND(IDC_RUZA_APPEARANCE_TEXT_ONLY, &CButtonAppearanceDlg::OnTextOnly)
    ON_COMMAND(IDC_RUZA_APPEARANCE_USER_IMAGE, &CButtonAppearanceDlg::OnUserImage)
    ON_COMMAND(IDC_RUZA_APPEARANCE_DEFAULT_IMAGE, &CButtonAppearanceDlg::OnDefaultImage)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
// OnEditImage needs one value in three places: the background of the edited copy, the temporary
// transparent colour while the image is drawn, and the colour cleared afterwards.
constexpr COLORREF kSilver = RGB(192, 192, 192);

CString AppearanceString(UINT id) {
    CRuzaLocalResource local;
    CString text;
    text.LoadString(id);
    return text;
}

// m_bUserButton decides which index counts, m_iUserImage or m_iImage, so the number means nothing
// without the flag.
int ButtonImage(const CRuzaToolbarButton* button) {
    return button->m_bUserButton ? button->m_iUserImage : button->m_iImage;
}
}  // namespace

// A NULL button leaves the members at these initial values, and OnInitDialog then cancels the
// dialog. The command id is copied so that DefaultImage need not dereference the button.
CButtonAppearanceDlg::CButtonAppearanceDlg(CRuzaToolbarButton* button, CRuzaToolBarImages* userImages, CWnd* parent,
                                           int firstUserImage, BOOL menuMode)
    : CDialog(IDD_RUZA_BUTTON_APPEARANCE, parent), m_pButton(button), m_pImages(userImages),
      m_iStartImage(std::max(0, firstUserImage)), m_iSelImage(-1), m_bImage(FALSE), m_bText(FALSE),
      m_bMenuMode(menuMode), m_bUserButton(FALSE), m_rectDefaultImage(0, 0, 0, 0), m_pUserTool(NULL),
      m_parentGuard(parent), m_bWatchParent(FALSE), m_nCommand(button != NULL ? button->m_nID : 0) {
    if (button == NULL)
        return;
    // A button of the toolbar that opens the dialog is watched: it goes
    // with the toolbar.
    auto* bar = parent != NULL && parent->GetSafeHwnd() != NULL ? DYNAMIC_DOWNCAST(CRuzaToolBar, parent) : NULL;
    m_bWatchParent = bar != NULL && bar->ButtonToIndex(button) >= 0;
    if (CRuzaUserToolsManager* tools = GetUserToolsManager())
        m_pUserTool = tools->FindTool(button->m_nID);
    m_bUserButton = button->m_bUserButton;
    // With no user image, no user tool and no default image for the command, a user image is the
    // one kind left to choose, so the dialog starts in that mode.
    if (!m_bUserButton)
        m_bUserButton = m_pUserTool == NULL && DefaultImage() < 0;
    m_iSelImage = button->m_bUserButton ? button->m_iUserImage : button->m_iImage;
    m_bImage = button->m_bImage;
    if (menuMode && CRuzaCommandManager::GetInstance()->IsMenuItemWithoutImage(button->m_nID))
        m_bImage = FALSE;
    // Groups as (menuMode || m_bTextBelow) ? TRUE : m_bText, so menu items and buttons with text
    // below start with text on, whatever their own flag says.
    m_bText = menuMode || button->m_bTextBelow ? TRUE : button->m_bText;
}

CButtonAppearanceDlg::~CButtonAppearanceDlg() {
    if (m_wndButtonList.GetSafeHwnd() == NULL)
        m_wndButtonList.SetImages(NULL);
    DeleteListButtons();
}

// m_Buttons owns the buttons, and RemoveButtons still calls into them, so they are detached before
// they are deleted. The list's selection is dropped without a message, so m_iSelImage survives a
// rebuild.
void CButtonAppearanceDlg::DeleteListButtons() {
    m_wndButtonList.RemoveButtons();
    while (!m_Buttons.IsEmpty())
        delete static_cast<CRuzaToolbarButton*>(m_Buttons.RemoveHead());
}

int CButtonAppearanceDlg::DefaultImage() const {
    return m_pButton != NULL ? CRuzaCommandManager::GetInstance()->GetCmdImage(m_nCommand, FALSE) : -1;
}

// TRUE means m_pButton may be used. A watched button is looked up again in its toolbar, reached
// through the guard. If either is gone, m_pButton is cleared, which makes later calls fail at the
// first test, and an open dialog is cancelled.
BOOL CButtonAppearanceDlg::CheckButton() {
    if (m_pButton == NULL)
        return FALSE;
    if (!m_bWatchParent)
        return TRUE;  // a button of no toolbar's (a new one) stays its caller's
    CWnd* owner = m_parentGuard.GetLiveWindow();
    auto* bar = owner != NULL ? DYNAMIC_DOWNCAST(CRuzaToolBar, owner) : NULL;
    if (bar != NULL && bar->ButtonToIndex(m_pButton) >= 0)
        return TRUE;
    // The toolbar, or the button on it, went while the dialog was open.
    m_pButton = NULL;
    if (GetSafeHwnd() != NULL)
        EndDialog(IDCANCEL);
    return FALSE;
}

void CButtonAppearanceDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RUZA_APPEARANCE_DEFAULT_IMAGE, m_wndDefaultImageRadio);
    DDX_Control(pDX, IDC_RUZA_APPEARANCE_USER_IMAGE, m_wndUserImageRadio);
    DDX_Control(pDX, IDC_RUZA_APPEARANCE_DEFAULT_PREVIEW, m_wndDefaultImageArea);
    DDX_Control(pDX, IDC_RUZA_APPEARANCE_TEXT, m_wndButtonText);
    DDX_Control(pDX, IDC_RUZA_APPEARANCE_NEW, m_wndAddImage);
    DDX_Control(pDX, IDC_RUZA_APPEARANCE_IMAGES, m_wndButtonList);
    DDX_Control(pDX, IDC_RUZA_APPEARANCE_EDIT, m_wndEditImage);
    DDX_Text(pDX, IDC_RUZA_APPEARANCE_TEXT, m_strButtonText);
    DDX_Text(pDX, IDC_RUZA_CUSTOMIZE_DESCRIPTION, m_strButtonDescr);
}

BOOL CButtonAppearanceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CWnd* main = AfxGetMainWnd();
    if (main != NULL && main->GetSafeHwnd() != NULL && (main->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    if (!CheckButton()) {
        // CheckButton ends the dialog for a button that vanished, but not for one that was NULL
        // from the start, so it is ended here as well.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    const BOOL locked = m_pButton->m_bLocked;

    if (m_pImages != NULL) {
        // SetImages empties the list and sets the cell size, so it comes before the rebuild; the
        // selection comes last because it searches the new entries by image index.
        m_wndButtonList.SetImages(m_pImages);
        RebuildImageList();
        m_wndButtonList.SelectButton(m_iSelImage);
    } else {
        m_wndButtonList.EnableWindow(FALSE);
        m_wndUserImageRadio.EnableWindow(FALSE);
        if (m_iSelImage < 0) {
            GetDlgItem(IDC_RUZA_APPEARANCE_IMAGE_ONLY)->EnableWindow(FALSE);
            GetDlgItem(IDC_RUZA_APPEARANCE_IMAGE_AND_TEXT)->EnableWindow(FALSE);
        }
    }
    if (m_bUserButton && !locked)
        m_wndUserImageRadio.SetCheck(BST_CHECKED);
    else
        m_wndDefaultImageRadio.SetCheck(BST_CHECKED);

    if (m_bImage) {
        CheckDlgButton(m_bText ? IDC_RUZA_APPEARANCE_IMAGE_AND_TEXT : IDC_RUZA_APPEARANCE_IMAGE_ONLY, BST_CHECKED);
    } else {
        CheckDlgButton(IDC_RUZA_APPEARANCE_TEXT_ONLY, BST_CHECKED);
        m_bText = TRUE;
        m_wndButtonList.EnableWindow(FALSE);
    }

    // Only the part before the tab is edited: "Open\tCtrl+O" gives "Open" to the edit and "Ctrl+O"
    // to m_strAccel, which OnOK appends again after a tab.
    const int tab = m_pButton->m_strText.Find(_T('\t'));
    if (tab >= 0) {
        m_strButtonText = m_pButton->m_strText.Left(tab);
        m_strAccel = m_pButton->m_strText.Mid(tab + 1);
    } else {
        m_strButtonText = m_pButton->m_strText;
        m_strAccel.Empty();
    }

    CWnd* parent = GetParent();
    CFrameWnd* frame = parent != NULL ? DYNAMIC_DOWNCAST(CFrameWnd, parent) : NULL;
    if (frame == NULL && parent != NULL)
        frame = parent->GetParentFrame();
    if (frame == NULL && main != NULL)
        frame = DYNAMIC_DOWNCAST(CFrameWnd, main);
    if (frame != NULL)
        frame->GetMessageString(m_pButton->m_nID, m_strButtonDescr);

    if (m_bMenuMode || m_pButton->m_bTextBelow)
        GetDlgItem(IDC_RUZA_APPEARANCE_IMAGE_ONLY)->EnableWindow(FALSE);

    // OnPaint draws on the dialog itself, so the preview area is mapped to dialog coordinates. Its
    // size is capped at 16 by 16: shared images of 24 by 24 give 16 by 16, while 16 by 15 stays as
    // it is.
    m_wndDefaultImageArea.GetClientRect(&m_rectDefaultImage);
    m_wndDefaultImageArea.MapWindowPoints(this, &m_rectDefaultImage);
    const CSize shared = CRuzaToolBar::GetImages().GetImageSize();
    m_rectDefaultImage.right = m_rectDefaultImage.left + std::min(16, (int)shared.cx);
    m_rectDefaultImage.bottom = m_rectDefaultImage.top + std::min(16, (int)shared.cy);

    EnableControls();
    // The exchange inside CDialog::OnInitDialog ran before the strings were filled, so they are
    // sent to the controls here.
    UpdateData(FALSE);
    return TRUE;
}

void CButtonAppearanceDlg::EnableControls() {
    if (GetSafeHwnd() == NULL || !CheckButton())
        return;
    const BOOL locked = m_pButton->m_bLocked;
    const BOOL images = m_pImages != NULL;
    const BOOL writable = images && !m_pImages->IsReadOnly();
    m_wndButtonText.EnableWindow(m_bText && !(m_bMenuMode && m_pUserTool != NULL));
    m_wndButtonList.EnableWindow(m_bImage && images && m_bUserButton && !locked);
    m_wndAddImage.EnableWindow(m_bImage && writable && m_bUserButton && !locked);
    m_wndEditImage.EnableWindow(m_bImage && writable && m_bUserButton && !locked && m_iSelImage >= 0);
    m_wndUserImageRadio.EnableWindow(m_bImage && images && !locked);
    // A user tool draws its own icon, so this choice stays open to it even in text mode or on a
    // locked button.
    m_wndDefaultImageRadio.EnableWindow(m_pUserTool != NULL || (m_bImage && DefaultImage() >= 0 && !locked));
    InvalidateRect(&m_rectDefaultImage);
}

void CButtonAppearanceDlg::OnImageOnly() {
    m_bImage = TRUE;
    m_bText = FALSE;
    EnableControls();
}

void CButtonAppearanceDlg::OnImageAndText() {
    m_bImage = TRUE;
    m_bText = TRUE;
    EnableControls();
}

void CButtonAppearanceDlg::OnTextOnly() {
    m_bImage = FALSE;
    m_bText = TRUE;
    EnableControls();
}

// Drops the chosen image, so the user has to pick one: OnOK refuses a negative index while the
// image is on.
void CButtonAppearanceDlg::OnUserImage() {
    m_iSelImage = -1;
    m_bUserButton = TRUE;
    m_wndDefaultImageRadio.SetCheck(BST_UNCHECKED);
    EnableControls();
    // The cast picks the pointer overload, as a bare NULL could match the int one. The list
    // answers with a command message, and OnImageSelected sets m_iSelImage to -1 again.
    m_wndButtonList.SelectButton((CRuzaToolbarButton*)NULL);
}

void CButtonAppearanceDlg::OnDefaultImage() {
    if (!CheckButton())
        return;
    m_iSelImage = ButtonImage(m_pButton);
    m_bUserButton = FALSE;
    m_wndUserImageRadio.SetCheck(BST_UNCHECKED);
    EnableControls();
}

// Called from within the list's SelectButton, so it also runs when code sets or clears the
// selection. Images of a read-only set can be chosen but not edited.
void CButtonAppearanceDlg::OnImageSelected() {
    CRuzaToolbarButton* selected = m_wndButtonList.GetSelectedButton();
    m_iSelImage = selected != NULL ? ButtonImage(selected) : -1;
    m_wndEditImage.EnableWindow(m_iSelImage >= 0 && m_pImages != NULL && !m_pImages->IsReadOnly());
}

// Makes one entry per image from m_iStartImage on: a start of 2 in a set of 5 gives entries for 2,
// 3 and 4. m_Buttons owns them; the list only refers to them.
void CButtonAppearanceDlg::RebuildImageList() {
    DeleteListButtons();
    if (m_pImages != NULL) {
        for (int image = m_iStartImage; image < m_pImages->GetCount(); ++image) {
            auto* button = new CRuzaToolbarButton;
            button->SetImage(image);
            m_wndButtonList.AddButton(button);
            m_Buttons.AddTail(button);
        }
    }
    if (m_wndButtonList.GetSafeHwnd() != NULL)
        m_wndButtonList.Invalidate();
}

BOOL CButtonAppearanceDlg::EditBitmap(CBitmap& bitmap, int bitsPerPixel) {
    if (CRuzaToolbarCustomize* sheet = CRuzaToolbarCustomize::GetActiveSheet())
        return sheet->EditButtonImage(this, &bitmap, bitsPerPixel);
    CRuzaImageEditDlg editor(&bitmap, this, bitsPerPixel);
    return editor.DoModal() == IDOK;
}

// Needs m_pImages, which both callers have checked. A 32-bit set gets a 32-bit bitmap, other sets
// one that matches the list's device context.
BOOL CButtonAppearanceDlg::MakeWorkBitmap(CBitmap& bitmap, BOOL deep) {
    const CSize size = m_pImages->GetImageSize();
    if (deep) {
        HBITMAP made = CRuzaDrawManager::CreateBitmap32(size, NULL);
        return made != NULL && bitmap.Attach(made);
    }
    CClientDC dc(&m_wndButtonList);
    return bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy);
}

void CButtonAppearanceDlg::OnNewImage() {
    if (m_pImages == NULL)
        return;
    try {
        const CSize size = m_pImages->GetImageSize();
        const BOOL deep = m_pImages->GetBitsPerPixel() == 32;
        CBitmap bitmap;
        if (!MakeWorkBitmap(bitmap, deep)) {
            if (!deep)
                AfxMessageBox(AppearanceString(IDS_RUZA_CANT_CREATE_IMAGE));
            return;
        }
        {
            // A bitmap can be selected into only one device context at a time, so the old one is
            // put back and this context destroyed before the editor gets the bitmap.
            CDC memory;
            memory.CreateCompatibleDC(NULL);
            CBitmap* old = memory.SelectObject(&bitmap);
            memory.FillRect(CRect(CPoint(0, 0), size), &GetGlobalData().brushButtonFace);
            if (deep) {
                CRuzaDrawManager draw(memory);
                draw.FillAlphaChannel(CRect(CPoint(0, 0), size), 255);
            }
            memory.SelectObject(old);
        }
        if (!EditBitmap(bitmap, m_pImages->GetBitsPerPixel()))
            return;
        // The alpha is made opaque again after editing; then ClearBitmapColor is given the
        // button-face colour the bitmap was filled with, which is the background the user left
        // alone.
        if (deep) {
            CRuzaDrawManager::SetBitmapAlpha(CRect(CPoint(0, 0), size), bitmap, 255);
            CRuzaDrawManager::ClearBitmapColor(CRect(CPoint(0, 0), size), bitmap, ::GetSysColor(COLOR_BTNFACE));
        }
        const int image = m_pImages->AddImage(bitmap);
        if (image < 0) {
            AfxMessageBox(AppearanceString(IDS_RUZA_CANT_CREATE_IMAGE));
            return;
        }
        RebuildImageList();
        // The new image has no entry until the rebuild. Selecting it sends the command that makes
        // OnImageSelected store its index and enable Edit.
        m_wndButtonList.SelectButton(image);
    } catch (...) {
        AfxMessageBox(AppearanceString(IDS_RUZA_TOOLBAR_INTERNAL_ERROR));
    }
}

void CButtonAppearanceDlg::OnEditImage() {
    if (m_pImages == NULL || m_iSelImage < 0 || m_iSelImage >= m_pImages->GetCount())
        return;
    try {
        const CSize size = m_pImages->GetImageSize();
        const BOOL deep = m_pImages->GetBitsPerPixel() == 32;
        CBitmap bitmap;
        if (!MakeWorkBitmap(bitmap, deep))
            return;  // silently, as a failed edit leaves the images alone
        {
            CDC memory;
            memory.CreateCompatibleDC(NULL);
            CBitmap* old = memory.SelectObject(&bitmap);
            memory.FillSolidRect(0, 0, size.cx, size.cy, kSilver);
            if (deep) {
                CRuzaDrawManager draw(memory);
                draw.FillAlphaChannel(CRect(CPoint(0, 0), size), 255);
            }
            // The image is drawn over silver, its own transparent colour for
            // the time of drawing.
            const COLORREF transparent = m_pImages->GetTransparentColor();
            // The derived images depend on the transparent colour, so they are rebuilt after the
            // change and again after the way back. A set that already uses silver skips both.
            const BOOL swap = transparent != kSilver;
            if (swap) {
                m_pImages->SetTransparentColor(kSilver);
                m_pImages->CreateDerivedImages(0);
                m_pImages->CreateDerivedImages(1);
            }
            CRuzaImageDrawScope scope;
            if (m_pImages->BeginDraw(scope)) {
                m_pImages->Draw(&memory, 0, 0, m_iSelImage, FALSE, FALSE, FALSE, FALSE, FALSE, 255);
                m_pImages->EndDraw(scope);
            }
            if (swap) {
                m_pImages->SetTransparentColor(transparent);
                m_pImages->CreateDerivedImages(0);
                m_pImages->CreateDerivedImages(1);
            }
            memory.SelectObject(old);
        }
        if (!EditBitmap(bitmap, m_pImages->GetBitsPerPixel()))
            return;
        if (deep) {
            CRuzaDrawManager::SetBitmapAlpha(CRect(CPoint(0, 0), size), bitmap, 255);
            CRuzaDrawManager::ClearBitmapColor(CRect(CPoint(0, 0), size), bitmap, kSilver);
        }
        // The index and the number of images stay the same, so the entries and the selection
        // remain valid and a repaint is enough.
        m_pImages->UpdateImage(m_iSelImage, bitmap);
        m_wndButtonList.Invalidate();
    } catch (...) {
        AfxMessageBox(AppearanceString(IDS_RUZA_TOOLBAR_INTERNAL_ERROR));
    }
}

// Both checks come before the first write to the button, so a refused OK leaves it as it was and
// the dialog open.
void CButtonAppearanceDlg::OnOK() {
    if (!CheckButton())
        return;
    UpdateData();
    int image = m_iSelImage;
    // A user tool gets 0 in default mode, which passes the check for a negative index; its icon
    // comes from the tool, not from an image set.
    if (!m_bUserButton)
        image = m_pUserTool != NULL ? 0 : DefaultImage();
    if (m_bImage && image < 0) {
        MessageBox(AppearanceString(IDS_RUZA_SELECT_IMAGE), NULL, MB_OK | MB_ICONEXCLAMATION);
        m_wndButtonList.SetFocus();
        return;
    }
    if (m_bText && m_strButtonText.IsEmpty()) {
        MessageBox(AppearanceString(IDS_RUZA_ENTER_TEXT), NULL, MB_OK | MB_ICONEXCLAMATION);
        m_wndButtonText.SetFocus();
        return;
    }
    if (!m_pButton->m_bTextBelow)
        m_pButton->m_bText = m_bText;
    // In menu mode the image setting is kept by command id in the command manager, and the
    // button's own m_bImage is left alone.
    if (m_bMenuMode)
        CRuzaCommandManager::GetInstance()->EnableMenuItemImage(m_pButton->m_nID, m_bImage, image);
    else
        m_pButton->m_bImage = m_bImage;
    m_pButton->m_bUserButton = m_bUserButton;
    m_pButton->SetImage(image);
    m_pButton->m_strText = m_strButtonText;
    if (!m_strAccel.IsEmpty())
        m_pButton->m_strText += _T("\t") + m_strAccel;
    CDialog::OnOK();
}

void CButtonAppearanceDlg::OnPaint() {
    // Made before the early returns because it validates the window; without that, WM_PAINT would
    // keep coming.
    CPaintDC dc(this);
    if (!CheckButton())
        return;
    if (m_pUserTool != NULL) {
        m_pUserTool->DrawToolIcon(&dc, m_rectDefaultImage);
        return;
    }
    if (m_pButton->m_bLocked) {
        const BOOL text = m_pButton->m_bText;
        const BOOL image = m_pButton->m_bImage;
        // The locked button draws its own preview. Text is off and the image on just for this
        // call; both flags are put back, as they belong to the real button.
        m_pButton->m_bText = FALSE;
        m_pButton->m_bImage = TRUE;
        m_pButton->OnDraw(&dc, m_rectDefaultImage, NULL, TRUE, FALSE, FALSE, FALSE, FALSE);
        m_pButton->m_bText = text;
        m_pButton->m_bImage = image;
        return;
    }
    const int image = DefaultImage();
    if (image < 0 || !m_bImage)
        return;
    CRuzaToolBarImages& shared = CRuzaToolBar::GetImages();
    CRuzaImageDrawScope scope;
    if (shared.BeginDraw(scope, m_rectDefaultImage.Width(), m_rectDefaultImage.Height())) {
        shared.Draw(&dc, m_rectDefaultImage.left, m_rectDefaultImage.top, image, FALSE, FALSE, FALSE, FALSE, FALSE,
                    255);
        shared.EndDraw(scope);
    }
}
