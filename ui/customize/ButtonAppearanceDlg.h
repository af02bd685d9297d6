// The modal dialog that edits one toolbar or menu button's look: image,
// text or both, the default or a user-defined image (new ones made and
// edited here, kept in the user strip even when the dialog is cancelled),
// and the text. The button itself changes only on OK.
#pragma once

#include "afx/ctrls.h"
#include "afx/dialog.h"
#include "core/collections.h"
#include "ui/customize/ButtonsList.h"
#include "ui/foundation/RuzaWindowGuard.h"

class CRuzaToolbarButton;
class CRuzaToolBarImages;
class CRuzaUserTool;

#define IDD_RUZA_BUTTON_APPEARANCE 16132

class CButtonAppearanceDlg : public CDialog {
public:
    // userImages may be NULL (no user-defined images); firstUserImage is the
    // first user image offered; menuMode: the button is a menu item.
    CButtonAppearanceDlg(CRuzaToolbarButton* button, CRuzaToolBarImages* userImages, CWnd* parent,
                         int firstUserImage, BOOL menuMode);
    ~CButtonAppearanceDlg() override;

    CRuzaToolbarButton* GetButton() const { return m_pButton; }
    CRuzaToolBarImages* GetUserImages() const { return m_pImages; }
    int GetFirstUserImage() const { return m_iStartImage; }
    BOOL IsMenuMode() const { return m_bMenuMode; }
    int GetSelectedImage() const { return m_iSelImage; }
    BOOL IsUserImageMode() const { return m_bUserButton; }
    CButtonsList& GetButtonsList() { return m_wndButtonList; }
    const CRect& GetPreviewRect() const { return m_rectDefaultImage; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnNewImage();
    afx_msg void OnEditImage();
    afx_msg void OnImageSelected();
    afx_msg void OnImageOnly();
    afx_msg void OnImageAndText();
    afx_msg void OnTextOnly();
    afx_msg void OnUserImage();
    afx_msg void OnDefaultImage();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    void RebuildImageList();
    void EnableControls();

private:
    // The edited button still exists: the toolbar given as parent, when it
    // held the button, still holds it. When it has gone, the dialog ends
    // (IDCANCEL) and FALSE comes back.
    BOOL CheckButton();
    // The command's default image, -1 without one.
    int DefaultImage() const;
    // A working bitmap of the user images' size: a 32-bit one for a 32-bit
    // strip, else one like the list's screen.
    BOOL MakeWorkBitmap(CBitmap& bitmap, BOOL deep);
    // Runs the editor on the bitmap: the open customize sheet's, else our own.
    BOOL EditBitmap(CBitmap& bitmap, int bitsPerPixel);
    void DeleteListButtons();

    CButton m_wndDefaultImageRadio;
    CButton m_wndUserImageRadio;
    CStatic m_wndDefaultImageArea;
    CEdit m_wndButtonText;
    CButton m_wndAddImage;
    CButtonsList m_wndButtonList;
    CButton m_wndEditImage;
    CString m_strButtonText;
    CString m_strButtonDescr;

    CRuzaToolbarButton* m_pButton;  // not owned
    CRuzaToolBarImages* m_pImages;  // not owned; NULL without user images
    int m_iStartImage;
    CObList m_Buttons;  // the list's buttons, owned
    int m_iSelImage;
    BOOL m_bImage;
    BOOL m_bText;
    BOOL m_bMenuMode;
    BOOL m_bUserButton;
    CRect m_rectDefaultImage;
    CString m_strAccel;
    CRuzaUserTool* m_pUserTool;
    CRuzaWindowGuard m_parentGuard;  // the parent the button belongs to
    BOOL m_bWatchParent;             // the button was the parent toolbar's
    UINT m_nCommand;  // the button's command, read once
};
