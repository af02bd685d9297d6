#include "ui/customize/ButtonAppearanceDlg.h"

CButtonAppearanceDlg::CButtonAppearanceDlg(CRuzaToolbarButton* button, CRuzaToolBarImages* userImages, CWnd* parent,
                                           int firstUserImage, BOOL menuMode)
    : CDialog(IDD_RUZA_BUTTON_APPEARANCE, parent),
      m_pButton(button),
      m_pImages(userImages),
      m_iStartImage(firstUserImage),
      m_bMenuMode(menuMode) {
}
