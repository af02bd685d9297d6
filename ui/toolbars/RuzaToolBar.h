// A bar of buttons. Every toolbar with a window is in one global list
// (added when its window is created, removed when it is destroyed).
#pragma once

#include "core/geometry.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/toolbars/RuzaBaseToolBar.h"

class CCustomizeButton;
class CRuzaToolbarButton;

class CRuzaToolBar : public CRuzaBaseToolBar {
    DECLARE_SERIAL(CRuzaToolBar)
public:
    CRuzaToolBar();
    ~CRuzaToolBar() override;

    int GetCount() const { return (int)m_Buttons.GetCount(); }
    // The button at that list position; NULL when out of range.
    CRuzaToolbarButton* GetButton(int index) const;
    // The index of the visible button under the point (client
    // coordinates); -1 for none or a separator.
    int HitTest(CPoint point) const;
    // TRUE while the button is drawn hot or pressed.
    BOOL IsButtonHighlighted(int index) const;
    BOOL IsLocked() const { return m_bLocked; }

    // The bar's button and image sizes: its own when locked, else the
    // class-wide ones; doubled while large icons are on.
    CSize GetButtonSize() const;
    CSize GetImageSize() const;

    // The customize button at the bar's end; NULL when the bar has none.
    CCustomizeButton* GetCustomizeButton() const { return m_pCustomizeBtn; }
    // The look's extra button border applies to the bar's buttons; not on
    // menu bars and popup menu bars.
    virtual BOOL IsButtonExtraSizeAvailable() const { return TRUE; }

    // Called before a button is painted; a derived bar may replace the
    // image strip.
    virtual void OnBeforeDrawButton(CRuzaToolbarButton* button, CRuzaToolBarImages*& images) {}
    // The default visual manager changed: the bar takes the new look.
    virtual void OnChangeVisualManager();
    // The global fonts changed: every button measures again.
    virtual void OnGlobalFontsChanged();

    static CSize GetMenuImageSize();
    // The text colour of highlighted buttons.
    static COLORREF GetHotTextColor();
    static void SetHotTextColor(COLORREF clr) { m_clrTextHot = clr; }
    static void SetLargeIcons(BOOL large);
    static BOOL IsLargeIcons() { return m_bLargeIcons; }
    static void SetCustomizeMode(BOOL customize);
    static BOOL IsCustomizeMode() { return m_bCustomizeMode; }
    // Every toolbar with a window, in creation order.
    static const CObList& GetAllToolbars() { return m_lstToolbars; }
    // Recently used files, system commands, OLE verbs, ids from 0xFF00 up
    // and the user-tools menu command.
    static BOOL IsStandardCommand(UINT uiCmd);
    // Commands that may never appear on a toolbar.
    static BOOL IsCommandPermitted(UINT uiCmd) { return m_lstUnpermittedCommands.Find(uiCmd) == NULL; }
    static void SetNonPermittedCommands(const CList<UINT, UINT>& lstCommands);
    static CList<UINT, UINT> m_lstUnpermittedCommands;

    // The large-icons switch of all toolbars; the tooltip clears it while
    // it draws an icon.
    static BOOL m_bLargeIcons;

    // The bar's own images, used while it is locked.
    CRuzaToolBarImages m_ImagesLocked;
    CRuzaToolBarImages m_ColdImagesLocked;
    // The images all toolbars share: the default strip, the strip used
    // while the default one is empty, and the user-defined images. Made on
    // first use, so that no strip exists before the program needs one.
    static CRuzaToolBarImages& GetImages();
    static CRuzaToolBarImages& GetColdImages();
    static CRuzaToolBarImages& GetUserImages();
    // The other shared strips: menu images, the disabled and menu disabled
    // copies, and the large normal, cold and disabled strips.
    static CRuzaToolBarImages& GetMenuImages();
    static CRuzaToolBarImages& GetDisabledImages();
    static CRuzaToolBarImages& GetDisabledMenuImages();
    static CRuzaToolBarImages& GetLargeImages();
    static CRuzaToolBarImages& GetLargeColdImages();
    static CRuzaToolBarImages& GetLargeDisabledImages();

    // The command's image in the default strip as the toolbar resources
    // loaded it; FALSE when none did.
    static BOOL GetDefaultImage(UINT uiCmd, int& iImage);
    static void SetDefaultImage(UINT uiCmd, int iImage);
    // Commands the personalised menus always show.
    static const CList<UINT, UINT>& GetBasicCommands() { return m_lstBasicCommands; }
    // Personalised menus (src/RuzaCmdUsageCount.cpp).
    static void AddCommandUsage(UINT uiCommand);
    static BOOL IsCommandRarelyUsed(UINT uiCmd);
    static void AddAlwaysShownCommand(UINT uiCmd);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CObList m_Buttons;
    CCustomizeButton* m_pCustomizeBtn;  // one of m_Buttons, or NULL
    BOOL m_bLocked;
    int m_iHighlighted;    // hot button, -1 none
    int m_iButtonCapture;  // pressed button, -1 none
    CSize m_sizeButtonLocked;
    CSize m_sizeImageLocked;

private:
    static CSize ScaledForLargeIcons(CSize size);

    static CObList m_lstToolbars;
    static BOOL m_bCustomizeMode;
    static COLORREF m_clrTextHot;
    static CSize m_sizeButton;
    static CSize m_sizeImage;
    static CSize m_sizeMenuImage;
    static CSize m_sizeCurButton;   // the base sizes, large-icons aware
    static CSize m_sizeCurImage;
    static CSize m_sizeMenuButton;  // (-1, -1): the button size
    static CMap<UINT, UINT, int, int> m_DefaultImages;  // command -> default strip image
    static CList<UINT, UINT> m_lstBasicCommands;
};
