// The modeless "Customize" sheet of a frame. It catalogues the
// application's commands by category from its menus, hosts the customize
// pages and, while its window exists, keeps the frame and every toolbar in
// customize mode (the sheet is then the active one). Constructed without a
// window it still names commands (GetCommandName). The menus are walked at
// construction; their buttons are catalogued when the catalogue is first
// wanted, and a name asked before that is read from its menu item alone.
#pragma once

#include "afx/propsheet.h"
#include "core/collections.h"
#include "ui/controls/RuzaButton.h"

#include <string>
#include <vector>

class CRuzaCustomizePage;
class CRuzaToolbarsPage;
class CRuzaToolsPage;
class CRuzaOptionsPage;
class CRuzaMousePage;
class CRuzaKeyboardPage;
class CRuzaMenuPage;
class CRuzaToolBar;
class CRuzaToolbarButton;
class CBitmap;
class CRuzaUserTool;
class CListBox;
class CComboBox;
struct tagACCEL;

// Creation flags of the sheet.
#define RUZA_CUSTOMIZE_MENU_SHADOWS 0x0001
#define RUZA_CUSTOMIZE_TEXT_LABELS 0x0002
#define RUZA_CUSTOMIZE_LOOK_2000 0x0004
#define RUZA_CUSTOMIZE_MENU_ANIMATIONS 0x0008
#define RUZA_CUSTOMIZE_NOHELP 0x0010
#define RUZA_CUSTOMIZE_CONTEXT_HELP 0x0020
#define RUZA_CUSTOMIZE_NOTOOLS 0x0080
#define RUZA_CUSTOMIZE_MENUAMPERS 0x0100
#define RUZA_CUSTOMIZE_NO_LARGE_ICONS 0x0200

class CRuzaToolbarCustomize : public CPropertySheet {
    DECLARE_DYNAMIC(CRuzaToolbarCustomize)
public:
    // Builds the catalogue (from the application's menus when
    // autoSetFromMenus) and the pages; extraPages (may be NULL) names the
    // classes of pages added before the Options page.
    CRuzaToolbarCustomize(CFrameWnd* frame, BOOL autoSetFromMenus = FALSE,
                          UINT flags = RUZA_CUSTOMIZE_MENU_SHADOWS | RUZA_CUSTOMIZE_TEXT_LABELS |
                                       RUZA_CUSTOMIZE_LOOK_2000 | RUZA_CUSTOMIZE_MENU_ANIMATIONS,
                          CList<CRuntimeClass*, CRuntimeClass*>* extraPages = NULL);
    ~CRuzaToolbarCustomize() override;

    // ------------------------------------------------------------ overridables, in slot order
    // Every "All Commands" entry: its qualified name, else its text; the
    // command id as item data.
    virtual void ListAllCommands(CListBox& list) const;
    virtual void OnToolsPageInit() {}
    virtual void OnToolSelChanging(CRuzaUserTool*) {}
    virtual void OnToolSelChanged(CRuzaUserTool*) {}
    // Asked before the Tools page is left and before the sheet closes.
    virtual BOOL ValidateTools(const CObList&) { return TRUE; }
    // Asked by the Keyboard page before a key is assigned.
    virtual BOOL CanAssignAccel(tagACCEL*) { return TRUE; }
    // The modeless window, with the frame as parent; customize mode goes
    // on when it exists.
    virtual BOOL Create();
    // Runs the button image editor on the bitmap (bitsPerPixel -1: the
    // bitmap's own); TRUE when it ended with OK.
    virtual BOOL EditButtonImage(CWnd* parent, CBitmap* bitmap, int bitsPerPixel);

    // ------------------------------------------------------------ catalogue
    // Catalogues a copy of the button in the category (insertBefore -1:
    // appended) and, outside "All Commands", in "All Commands" too;
    // excluded, locked, non-permitted and textless buttons are left out.
    void AddCommandButton(LPCTSTR category, const CRuzaToolbarButton& button, int insertBefore = -1);
    // The commands of the document templates' menus and the frame's menu.
    void CollectMenuCommands();
    // One button per user tool into the category.
    void AddToolButtons(LPCTSTR category);
    // One item per category in creation order (all FALSE: without the
    // categories holding only separators and sub-menus), then "All
    // Commands"; each with its command list as item data.
    void FillCategoryCombo(CComboBox& combo, BOOL all = TRUE) const;
    void FillCategoryList(CListBox& list, BOOL all = TRUE) const;
    // The text of the "All Commands" entry of the command; NULL when none.
    LPCTSTR GetCommandName(UINT id) const;
    // How many buttons of the list have exactly this text.
    static int CountByText(LPCTSTR text, const CObList& list);

    // A toolbar was shown or hidden while the sheet is open: the toolbars
    // page keeps its check mark in step.
    void ShowToolBar(CRuzaToolBar* bar, BOOL show);
    // Lets the user make, rename and delete toolbars of the user's own (the
    // frame answers VERUDAVODU_CREATE and VERUDAVODU_DELETE); set before
    // Create.
    void EnableUserDefinedToolbars(BOOL enable = TRUE);
    // Frame children other than bars are disabled while on; every toolbar
    // switches and the frame hears VERUDAVODU_CUSTOMIZE.
    void SetFrameCustomizeMode(BOOL on);

    // The sheet whose window exists; NULL when none does.
    static CRuzaToolbarCustomize* GetActiveSheet() { return m_pActiveSheet; }

    // Queries of the catalogue (pages and tests).
    const CStringList& GetCategoryNames() const {
        EnsureCatalogue();
        return m_lstCategories;
    }
    // The command list of a category; NULL when there is none.
    const CObList* GetCategoryCommands(LPCTSTR category) const;
    const CString& GetAllCommandsText() const { return m_strAllCommands; }
    UINT GetFlags() const { return m_uiFlags; }
    CFrameWnd* GetParentFrame() const { return m_pParentFrame; }
    CRuzaCustomizePage* GetCommandsPage() const { return m_pCustomizePage; }
    CRuzaToolbarsPage* GetToolbarsPage() const { return m_pToolbarsPage; }
    // NULL with flag 0x80.
    CRuzaToolsPage* GetToolsPage() const { return m_pToolsPage; }
    CRuzaOptionsPage* GetOptionsPage() const { return m_pOptionsPage; }
    CRuzaMousePage* GetMousePage() const { return m_pMousePage; }
    // Added only while the keyboard manager is on.
    CRuzaKeyboardPage* GetKeyboardPage() const { return m_pKeyboardPage; }
    CRuzaMenuPage* GetMenuPage() const { return m_pMenuPage; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    DECLARE_MESSAGE_MAP()

    // Walks a menu's items: sub-menus by their category and path, commands
    // into the category (or "All Commands" when none).
    void AddMenuItems(HMENU menu, LPCTSTR category, LPCTSTR path, int depth = 0);

private:
    // A stretch of m_strMenuTexts; start -1: none.
    struct TextSpan {
        int start = -1;
        int length = 0;
    };
    // A command of the menus as walked: its id, its item, category (none:
    // "All Commands") and path; or, with toolsEntry, the place the user
    // tools are listed in a category.
    struct MenuRecord {
        UINT id;
        BOOL toolsEntry;
        HMENU menu;
        int position;
        TextSpan category, path;
    };
    // Reads the menus CollectMenuCommands walks, in its order.
    void ReadMenus();
    void ReadMenuItems(HMENU menu, TextSpan category, TextSpan path, int depth);
    TextSpan KeepText(LPCTSTR text, int length, BOOL dropMnemonics);
    CString TextOf(TextSpan span) const;
    // The item's text as the walk reads it; FALSE when the item has gone.
    BOOL ItemText(const MenuRecord& record, CString& text) const;
    // Catalogues what ReadMenus read, then forgets it.
    void CatalogueMenuRecords();
    // Makes the catalogue once: the menus read, then the "New Menu" entry.
    void EnsureCatalogue() const;
    // The text a button is catalogued under; FALSE when it is left out.
    BOOL CatalogueText(const CRuzaToolbarButton& button, CString& text, BOOL& toolCopy) const;

    void PlaceCloseAndHelp();
    static void EnableFrameChild(CWnd* wnd, BOOL customizeOn);
    // The frame's window still exists and is still this frame's.
    BOOL IsFrameAlive() const;

    // Made with the sheet; mutable for the const queries that make sure of it.
    mutable CMapStringToPtr m_mapCategories;  // category -> CObList* of CRuzaToolbarButton*, owned
    mutable CStringList m_lstCategories;      // creation order; never "All Commands"
    mutable BOOL m_bCatalogued = FALSE;
    mutable std::vector<MenuRecord> m_vecMenuRecords;  // walk order; emptied once catalogued
    mutable std::wstring m_strMenuTexts;               // the records' categories and paths, end to end
    CRuzaCustomizePage* m_pCustomizePage = NULL;
    CRuzaToolbarsPage* m_pToolbarsPage = NULL;
    CRuzaMousePage* m_pMousePage = NULL;
    CRuzaKeyboardPage* m_pKeyboardPage = NULL;
    CRuzaMenuPage* m_pMenuPage = NULL;
    CRuzaOptionsPage* m_pOptionsPage = NULL;
    CRuzaToolsPage* m_pToolsPage = NULL;
    CList<CPropertyPage*, CPropertyPage*> m_listExtraPages;  // owned
    CString m_strAllCommands;
    CFrameWnd* m_pParentFrame;
    HWND m_hWndFrame;  // the frame's window, checked before the frame is touched
    BOOL m_bAutoSetFromMenus;
    UINT m_uiFlags;
    BOOL m_bSaveMenuAmps;
    CRuzaButton m_btnHelp;
    UINT m_uiControlbarsMenuEntryID = 0;  // a command never catalogued: the layer frame's bars' menu entry

    static CRuzaToolbarCustomize* m_pActiveSheet;
};
