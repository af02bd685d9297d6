// The modal dialog that edits one toolbar or menu button's look: image,
// text or both, the default or a user-defined image, the text. Started with
// what the toolbars call: constructed for a button and run modally (IDOK
// when the user accepted); the dialog's controls come with the customize
// dialogs.
#pragma once

#include "afx/dialog.h"

class CRuzaToolbarButton;
class CRuzaToolBarImages;

#define IDD_RUZA_BUTTON_APPEARANCE 16132

class CButtonAppearanceDlg : public CDialog {
public:
    // userImages may be NULL (no user-defined images); firstUserImage is the
    // first user image offered; menuMode: the button is a menu item.
    CButtonAppearanceDlg(CRuzaToolbarButton* button, CRuzaToolBarImages* userImages, CWnd* parent,
                         int firstUserImage, BOOL menuMode);
    ~CButtonAppearanceDlg() override = default;

    CRuzaToolbarButton* GetButton() const { return m_pButton; }
    CRuzaToolBarImages* GetUserImages() const { return m_pImages; }
    int GetFirstUserImage() const { return m_iStartImage; }
    BOOL IsMenuMode() const { return m_bMenuMode; }

private:
    CRuzaToolbarButton* m_pButton;  // not owned
    CRuzaToolBarImages* m_pImages;  // not owned; NULL without user images
    int m_iStartImage;
    BOOL m_bMenuMode;
};
