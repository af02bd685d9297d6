/*
 * Runs the modeless customize sheet of a frame: it builds a catalogue of commands by category,
 * serves it to its pages and switches the frame in and out of customize mode. Menus are handled in
 * two passes, a walk that records item positions and names, then a pass that turns the records
 * into button copies. The category map owns those copies, and a command added to another category
 * is offered to the all-commands list as well. The frame can go away before the sheet does, so
 * window work checks it first. A sheet whose window is destroyed deletes itself and must therefore
 * live on the heap.
 */
#include "ui/customize/RuzaToolbarCustomize.h"

#include "afx/app.h"
#include "afx/barkinds.h"
#include "afx/docview.h"
#include "afx/lbcombo.h"
#include "afx/mdi.h"
#include "res/ruza_bars.h"
#include "res/ruza_customize.h"
#include "ui/customize/RuzaCustomizePage.h"
#include "ui/customize/RuzaImageEditDlg.h"
#include "ui/customize/RuzaToolbarsPage.h"
#include "ui/customize/RuzaKeyboardPage.h"
#include "ui/customize/RuzaMenuPage.h"
#include "ui/customize/RuzaMousePage.h"
#include "ui/customize/RuzaOptionsPage.h"
#include "ui/customize/RuzaToolsPage.h"
#include "ui/toolbars/RuzaUserTool.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaReBar.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/panes/RuzaOutlookBar.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaAcceleratorManager.h"
#include "ui/toolbars/RuzaMouseManager.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaUserToolsManager.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <climits>

// The runtime class is what lets the mouse and options pages recognise this sheet when they
// downcast their parent.
IMPLEMENT_DYNAMIC(CRuzaToolbarCustomize, CPropertySheet)

BEGIN_MESSAGE_MAP(CRuzaToolbarCustomize, CPropertySheet)
    ON_WM_CREATE()
    ON_WM_HELPINFO()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CRuzaToolbarCustomize* CRuzaToolbarCustomize::m_pActiveSheet = NULL;

namespace {
// Help ids of the pages' controls: control id + this offset.
constexpr DWORD kRuzaCustomizeHelpOffset = 0x41000;
// (control, help id) pairs for context help, ended by (0, 0); 16601 is
// listed twice, as the table always was.
const DWORD kRuzaCustomizeHelpIds[] = {
#define RUZA_CUSTOMIZE_HELP_PAIR(id) id, id + kRuzaCustomizeHelpOffset
    RUZA_CUSTOMIZE_HELP_PAIR(16601), RUZA_CUSTOMIZE_HELP_PAIR(16602), RUZA_CUSTOMIZE_HELP_PAIR(16603),
    RUZA_CUSTOMIZE_HELP_PAIR(16611), RUZA_CUSTOMIZE_HELP_PAIR(16612), RUZA_CUSTOMIZE_HELP_PAIR(16613),
    RUZA_CUSTOMIZE_HELP_PAIR(16614), RUZA_CUSTOMIZE_HELP_PAIR(16615), RUZA_CUSTOMIZE_HELP_PAIR(16616),
    RUZA_CUSTOMIZE_HELP_PAIR(16617), RUZA_CUSTOMIZE_HELP_PAIR(16621), RUZA_CUSTOMIZE_HELP_PAIR(16622),
    RUZA_CUSTOMIZE_HELP_PAIR(16623), RUZA_CUSTOMIZE_HELP_PAIR(16624), RUZA_CUSTOMIZE_HELP_PAIR(16625),
    RUZA_CUSTOMIZE_HELP_PAIR(16626), RUZA_CUSTOMIZE_HELP_PAIR(16631), RUZA_CUSTOMIZE_HELP_PAIR(16632),
    RUZA_CUSTOMIZE_HELP_PAIR(16633), RUZA_CUSTOMIZE_HELP_PAIR(16634), RUZA_CUSTOMIZE_HELP_PAIR(16601),
    RUZA_CUSTOMIZE_HELP_PAIR(16641), RUZA_CUSTOMIZE_HELP_PAIR(16642), RUZA_CUSTOMIZE_HELP_PAIR(16643),
    RUZA_CUSTOMIZE_HELP_PAIR(16644), RUZA_CUSTOMIZE_HELP_PAIR(16645), RUZA_CUSTOMIZE_HELP_PAIR(16646),
    RUZA_CUSTOMIZE_HELP_PAIR(16647), RUZA_CUSTOMIZE_HELP_PAIR(16651), RUZA_CUSTOMIZE_HELP_PAIR(16652),
    RUZA_CUSTOMIZE_HELP_PAIR(16653), RUZA_CUSTOMIZE_HELP_PAIR(16654), RUZA_CUSTOMIZE_HELP_PAIR(16655),
    RUZA_CUSTOMIZE_HELP_PAIR(16656), RUZA_CUSTOMIZE_HELP_PAIR(16657), 0, 0,
#undef RUZA_CUSTOMIZE_HELP_PAIR
};

// Menu item texts are read up to this length.
constexpr int kRuzaCustomizeMaxItemText = 1024;

CString RuzaCustomizeLoad(UINT id) {
    // A string that cannot be loaded gives an empty text, not an error.
    CString text;
    text.LoadString(id);
    return text;
}

// The frame's menu bar, for the frames of the layer; NULL for others.
CRuzaMenuBar* RuzaCustomizeFrameMenuBar(CFrameWnd* frame) {
    if (auto* mdi = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, frame))
        return mdi->GetFrameImpl().GetMenuBar();
    if (auto* sdi = DYNAMIC_DOWNCAST(CRuzaFrameWnd, frame))
        return sdi->GetFrameImpl().GetMenuBar();
    return NULL;
}

// The command a layer frame keeps off the catalogue (its bars' menu entry).
UINT RuzaCustomizeFrameExcludedCommand(CFrameWnd* frame) {
    if (auto* mdi = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, frame))
        return mdi->GetFrameImpl().m_uiControlbarsMenuEntryID;
    if (auto* sdi = DYNAMIC_DOWNCAST(CRuzaFrameWnd, frame))
        return sdi->GetFrameImpl().m_uiControlbarsMenuEntryID;
    // 0 means that nothing is excluded; CatalogueText tests for it before it compares ids.
    return 0;
}

// NULL for frames outside the layer, for which SetFrameCustomizeMode then has no floating windows
// to visit.
CRuzaDockManager* RuzaCustomizeFrameDockManager(CFrameWnd* frame) {
    if (auto* mdi = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, frame))
        return mdi->GetDockManager();
    if (auto* sdi = DYNAMIC_DOWNCAST(CRuzaFrameWnd, frame))
        return sdi->GetDockManager();
    return NULL;
}

// The qualified name of a command under a menu path: path and text, each
// letter after a space in capitals, no spaces, cut at the first tab.
CString RuzaCustomizeQualifiedName(const CString& path, const CString& text) {
    // Path and text are joined without a separator. Path "File" and text "Page setup...\tCtrl+U"
    // give "FilePageSetup...": the space is dropped, the s after it is raised and the tab ends the
    // name.
    const CString joined = path + text;
    CString name;
    BOOL afterSpace = FALSE;
    for (int i = 0; i < joined.GetLength(); ++i) {
        const TCHAR ch = joined[i];
        if (ch == _T('\t'))
            break;
        if (ch == _T(' ')) {
            afterSpace = TRUE;
            continue;
        }
        name += afterSpace ? (TCHAR)::towupper(ch) : ch;
        afterSpace = FALSE;
    }
    return name;
}
}  // namespace

// Pages are added in the order of their tabs. The keyboard, menu and mouse pages are created even
// when they are not added; the keyboard page still gets its label below, and the destructor
// deletes them all.
CRuzaToolbarCustomize::CRuzaToolbarCustomize(CFrameWnd* frame, BOOL autoSetFromMenus, UINT flags,
                                             CList<CRuntimeClass*, CRuntimeClass*>* extraPages)
    : CPropertySheet(_T(""), frame),
      m_mapCategories(10),
      m_lstCategories(10),
      m_listExtraPages(10),
      m_pParentFrame(frame),
      m_hWndFrame(frame != NULL ? frame->GetSafeHwnd() : NULL),
      m_bAutoSetFromMenus(autoSetFromMenus),
      m_uiFlags(flags),
      m_bSaveMenuAmps((flags & RUZA_CUSTOMIZE_MENUAMPERS) != 0) {
    // The caller's list is only read. It holds classes, and the sheet owns the page objects it
    // creates from them.
    if (extraPages != NULL) {
        for (POSITION pos = extraPages->GetHeadPosition(); pos != NULL;) {
            CRuntimeClass* rtc = extraPages->GetNext(pos);
            CObject* object = rtc != NULL ? rtc->CreateObject() : NULL;
            auto* page = DYNAMIC_DOWNCAST(CPropertyPage, object);
            if (page != NULL)
                m_listExtraPages.AddTail(page);
            else
                delete object;  // not a page: nothing to add
        }
    }
    // Cleared before the options page can ask for the flags, so that page hides its flat look box
    // whenever the visual manager refuses the look.
    if (CRuzaVisualManager* look = CRuzaVisualManager::GetInstance(); look != NULL && !look->IsCustomizeFlag4Allowed())
        m_uiFlags &= ~RUZA_CUSTOMIZE_LOOK_2000;

    // Has to be known before anything is catalogued, because CatalogueText rejects this command.
    m_uiControlbarsMenuEntryID = RuzaCustomizeFrameExcludedCommand(frame);

    m_pCustomizePage = new CRuzaCustomizePage;
    m_pToolbarsPage = new CRuzaToolbarsPage(frame);
    AddPage(m_pCustomizePage);
    AddPage(m_pToolbarsPage);
    // With this flag there is no tools page object at all, which is why OnCommand tests the
    // pointer before it validates the tools.
    if ((m_uiFlags & RUZA_CUSTOMIZE_NOTOOLS) == 0) {
        m_pToolsPage = new CRuzaToolsPage;
        if (GetUserToolsManager() != NULL)
            AddPage(m_pToolsPage);
    }

    // ---- keyboard page
    m_pKeyboardPage = new CRuzaKeyboardPage(frame, autoSetFromMenus);
    // The page is shown only for a frame that has an accelerator table while the keyboard manager
    // is on.
    if (CRuzaAcceleratorManager::IsKeyboardManagerOn() && frame != NULL && frame->m_hAccelTable != NULL)
        AddPage(m_pKeyboardPage);
    // ---- end keyboard page
    // Menu page: with context menus to edit or a menu bar to show menus on.
    m_pMenuPage = new CRuzaMenuPage(frame, autoSetFromMenus);
    if (GetContextMenuManager() != NULL || RuzaCustomizeFrameMenuBar(frame) != NULL)
        AddPage(m_pMenuPage);
    m_pMousePage = new CRuzaMousePage;
    if (GetMouseManager() != NULL)
        AddPage(m_pMousePage);
    for (POSITION pos = m_listExtraPages.GetHeadPosition(); pos != NULL;)
        AddPage(m_listExtraPages.GetNext(pos));
    m_pOptionsPage = new CRuzaOptionsPage(RuzaCustomizeFrameMenuBar(frame) != NULL);
    AddPage(m_pOptionsPage);

    SetTitle(RuzaCustomizeLoad(IDS_RUZA_CUSTOMIZE_TITLE));
    // The label must be loaded before the catalogue is filled: AddCommandButton compares category
    // names with it to tell the all-commands list from the others.
    m_strAllCommands = RuzaCustomizeLoad(IDS_RUZA_ALL_COMMANDS);
    m_pCustomizePage->SetAllCommandsLabel(m_strAllCommands);
    m_pKeyboardPage->SetAllCommandsLabel(m_strAllCommands);
    // This only records the menu items. EnsureCatalogue, called next, turns the records into
    // buttons.
    if (m_bAutoSetFromMenus)
        ReadMenus();
    EnsureCatalogue();
}

CRuzaToolbarCustomize::~CRuzaToolbarCustomize() {
    if (m_pActiveSheet == this)
        m_pActiveSheet = NULL;
    // The map owns its lists and the lists own their buttons. The all-commands list holds copies
    // of its own, so no button is deleted twice.
    for (POSITION pos = m_mapCategories.GetStartPosition(); pos != NULL;) {
        CString category;
        void* value = NULL;
        m_mapCategories.GetNextAssoc(pos, category, value);
        auto* list = static_cast<CObList*>(value);
        while (!list->IsEmpty())
            delete list->RemoveHead();
        delete list;
    }
    m_mapCategories.RemoveAll();
    // CPropertySheet does not delete pages added to it, so the sheet does it here, whether or not
    // a page was ever shown.
    delete m_pCustomizePage;
    delete m_pToolbarsPage;
    delete m_pToolsPage;
    delete m_pOptionsPage;
    delete m_pMousePage;
    delete m_pKeyboardPage;
    delete m_pMenuPage;
    while (!m_listExtraPages.IsEmpty())
        delete m_listExtraPages.RemoveHead();
}

// ------------------------------------------------------------------ catalogue

void CRuzaToolbarCustomize::EnsureCatalogue() const {
    if (m_bCatalogued)
        return;
    // Set before the work starts, because AddCommandButton calls back into this method; set
    // afterwards, the two would call each other without end.
    m_bCatalogued = TRUE;
    // Only the catalogue's own members change (they are mutable).
    auto* self = const_cast<CRuzaToolbarCustomize*>(this);
    self->CatalogueMenuRecords();
    // The entry that makes a new, empty menu where it is dropped.
    const CString newMenu = RuzaCustomizeLoad(IDS_RUZA_NEW_MENU);
    // Category and text are the same string, so the entry forms a category of its own, listed
    // after those read from the menus.
    CRuzaToolbarMenuButton newMenuButton(0, NULL, -1, newMenu);
    self->AddCommandButton(newMenu, newMenuButton);
}

// The list still belongs to the sheet, so callers must not delete it or its buttons. NULL means
// that the category is unknown.
const CObList* CRuzaToolbarCustomize::GetCategoryCommands(LPCTSTR category) const {
    EnsureCatalogue();
    void* value = NULL;
    return m_mapCategories.Lookup(category, value) ? static_cast<const CObList*>(value) : NULL;
}

// Decides whether a button may be listed and under which text. A user tool's label replaces the
// button's text; a button with no text falls back to its string resource; one that still has none
// is refused. toolCopy tells AddCommandButton that the entry stands for a user tool.
BOOL CRuzaToolbarCustomize::CatalogueText(const CRuzaToolbarButton& button, CString& text, BOOL& toolCopy) const {
    toolCopy = FALSE;
    if (m_uiControlbarsMenuEntryID != 0 && m_uiControlbarsMenuEntryID == button.m_nID)
        return FALSE;
    if (!button.IsEditable() || !CRuzaToolBar::IsCommandPermitted(button.m_nID))
        return FALSE;

    text = button.m_strText;
    text.Trim();
    CRuzaUserToolsManager* tools = GetUserToolsManager();
    if (tools != NULL && tools->IsUserToolCmd(button.m_nID)) {
        CRuzaUserTool* tool = tools->FindTool(button.m_nID);
        // An id in the tools' range without a tool behind it has nothing to run and is not listed.
        if (tool == NULL)
            return FALSE;
        text = tool->m_strLabel;
        toolCopy = TRUE;
    }
    if (!text.IsEmpty()) {
        // "&Open...\tCtrl+O" becomes "Open...", or "&Open..." when the sheet was asked to keep the
        // ampersands.
        if (!m_bSaveMenuAmps)
            text.Remove(_T('&'));
        const int tab = text.Find(_T('\t'));
        if (tab >= 0)
            text = text.Left(tab);
    } else {
        CString resource;
        if (resource.LoadString(button.m_nID)) {
            // Command strings hold the status text, a newline and the short name: "Open a
            // document\nOpen" gives "Open". Without a newline the text stays empty and the button
            // is refused.
            const int newline = resource.Find(_T('\n'));
            if (newline >= 0)
                text = resource.Mid(newline + 1);
        }
    }
    return !text.IsEmpty();
}

// Adds a copy of the button to a category, creating the category on first use, and mirrors it in
// the all-commands list. The caller keeps its button, which may be a local one. A command already
// in the category is not added again, so menus can be read repeatedly.
void CRuzaToolbarCustomize::AddCommandButton(LPCTSTR category, const CRuzaToolbarButton& button, int insertBefore) {
    if (category == NULL)
        return;
    EnsureCatalogue();
    CString text;
    BOOL toolCopy = FALSE;
    // Refused buttons leave before the category is looked up, so they never create an empty one.
    if (!CatalogueText(button, text, toolCopy))
        return;

    CObList* list = NULL;
    void* value = NULL;
    if (m_mapCategories.Lookup(category, value)) {
        list = static_cast<CObList*>(value);
        for (POSITION pos = list->GetHeadPosition(); pos != NULL;) {
            auto* listed = static_cast<CRuzaToolbarButton*>(list->GetNext(pos));
            // Sub-menus share the id -1, so they cannot be told apart by it and are compared by
            // text; other buttons are compared by id.
            const BOOL sameId = listed->m_nID == button.m_nID && button.m_nID != (UINT)-1;
            const BOOL sameSubMenu = listed->m_nID == (UINT)-1 && listed->m_strText == text;
            if (!sameId && !sameSubMenu)
                continue;
            // A repeat can only supply a missing text. Everything else stays as the first addition
            // set it.
            if (listed->m_strText.IsEmpty())
                listed->m_strText = text;
            return;
        }
    } else {
        list = new CObList(10);
        m_mapCategories.SetAt(category, list);
        // The all-commands list lives in the map but not in the ordered category list, which lets
        // the fill methods put it after the others.
        if (m_strAllCommands != category)
            m_lstCategories.AddTail(category);
    }

    // Creating through the runtime class keeps the derived type, so a menu button is listed as a
    // menu button and not as a plain one.
    CObject* object = button.GetRuntimeClass()->CreateObject();
    auto* copy = DYNAMIC_DOWNCAST(CRuzaToolbarButton, object);
    if (copy == NULL) {
        delete object;
        return;
    }
    copy->CopyFrom(button);
    copy->m_strText = text;
    if (toolCopy)
        copy->SetImage(0);

    // A negative position or one past the end appends. In a list of five, 2 inserts before the
    // third button, while FindIndex gives NULL for 9.
    POSITION before = insertBefore >= 0 ? list->FindIndex(insertBefore) : NULL;
    if (before != NULL)
        list->InsertBefore(before, copy);
    else
        list->AddTail(copy);

    // Goes one level deep, since the category then equals the label. The position is not passed on
    // because it counts within this category's list.
    if (m_strAllCommands != category)
        AddCommandButton(m_strAllCommands, button);
    copy->OnAddToCustomizePage();
}

void CRuzaToolbarCustomize::AddToolButtons(LPCTSTR category) {
    CRuzaUserToolsManager* tools = GetUserToolsManager();
    if (tools == NULL)
        return;
    const CObList& list = tools->GetUserTools();
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        auto* tool = static_cast<CRuzaUserTool*>(list.GetNext(pos));
        // A temporary button is enough, as AddCommandButton lists a copy and reads the label again
        // from the tool with this id.
        CRuzaToolbarButton button(tool->GetCommandId(), 0, tool->m_strLabel);
        AddCommandButton(category, button);
    }
}

// Reads the menus again as they are now. Commands already listed are dropped as repeats, so only
// new ones appear.
void CRuzaToolbarCustomize::CollectMenuCommands() {
    EnsureCatalogue();
    ReadMenus();
    CatalogueMenuRecords();
}

void CRuzaToolbarCustomize::AddMenuItems(HMENU menu, LPCTSTR category, LPCTSTR path, int depth) {
    EnsureCatalogue();
    // An absent category differs from an empty one: without a category, popups in this menu name
    // their own and its direct commands go to the all-commands list.
    const TextSpan categorySpan = category != NULL ? KeepText(category, lstrlen(category), FALSE) : TextSpan();
    const TextSpan pathSpan = path != NULL ? KeepText(path, lstrlen(path), FALSE) : TextSpan();
    ReadMenuItems(menu, categorySpan, pathSpan, depth);
    CatalogueMenuRecords();
}

// ------------------------------------------------------------------ the menus as read

CRuzaToolbarCustomize::TextSpan CRuzaToolbarCustomize::KeepText(LPCTSTR text, int length, BOOL dropMnemonics) {
    // Texts are appended to one shared buffer and named by offset, so spans survive its growth
    // where pointers would not. For the same reason the text passed in must not point into that
    // buffer.
    TextSpan span;
    span.start = (int)m_strMenuTexts.size();
    for (int i = 0; i < length; ++i)
        if (!dropMnemonics || text[i] != _T('&'))
            m_strMenuTexts.push_back(text[i]);
    span.length = (int)m_strMenuTexts.size() - span.start;
    return span;
}

CString CRuzaToolbarCustomize::TextOf(TextSpan span) const {
    // A negative start marks an absent text.
    return span.start < 0 ? CString() : CString(m_strMenuTexts.data() + span.start, span.length);
}

// Records hold a menu and a position, not the text, so the text is fetched only now. If the item
// at that position no longer has the recorded id, the menu has changed and the record is dropped.
BOOL CRuzaToolbarCustomize::ItemText(const MenuRecord& record, CString& text) const {
    // A menu destroyed since answers no item (-1 for the id).
    if (::GetMenuItemID(record.menu, record.position) != record.id)
        return FALSE;
    // One character more than the limit leaves room for the terminator, so a text is cut at 1024
    // characters.
    const int length = ::GetMenuString(record.menu, record.position, text.GetBuffer(kRuzaCustomizeMaxItemText + 1),
                                       kRuzaCustomizeMaxItemText + 1, MF_BYPOSITION);
    text.ReleaseBuffer(std::max(length, 0));
    if (!m_bSaveMenuAmps)
        text.Remove(_T('&'));
    return TRUE;
}

// Document templates come first, then the frame's menu. That order sets the order of the
// categories, and for a command found twice in one category the first find is kept.
void CRuzaToolbarCustomize::ReadMenus() {
    CWinApp* app = AfxGetApp();
    if (app != NULL) {
        for (POSITION pos = app->GetFirstDocTemplatePosition(); pos != NULL;) {
            auto* multi = DYNAMIC_DOWNCAST(CMultiDocTemplate, app->GetNextDocTemplate(pos));
            if (multi != NULL && multi->m_hMenuShared != NULL)
                ReadMenuItems(multi->m_hMenuShared, TextSpan(), TextSpan(), 0);
        }
    }
    HMENU menu = m_pParentFrame != NULL ? m_pParentFrame->m_hMenuDefault : NULL;
    // The menu bar's default menu is used only when the frame itself has no default menu.
    if (menu == NULL) {
        if (CRuzaMenuBar* bar = RuzaCustomizeFrameMenuBar(m_pParentFrame))
            menu = bar->GetDefaultMenu();
    }
    if (menu != NULL)
        ReadMenuItems(menu, TextSpan(), TextSpan(), 0);
}

// Walks a menu depth first and leaves a record for each command, with the category and path in
// force at that point. Nothing is added to the catalogue here; CatalogueMenuRecords has to follow.
void CRuzaToolbarCustomize::ReadMenuItems(HMENU menu, TextSpan category, TextSpan path, int depth) {
    // A menu that holds itself (or nests absurdly deep) ends where menu
    // buttons stop opening sub-menus.
    if (menu == NULL || !::IsMenu(menu) || depth >= CRuzaToolbarMenuButton::kMaxMenuDepth)
        return;
    CRuzaUserToolsManager* tools = GetUserToolsManager();
    const UINT toolsEntry = tools != NULL ? tools->GetToolsEntryCmd() : 0;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT id = ::GetMenuItemID(menu, i);
        // Separators have the id 0 and are skipped.
        if (id == 0)
            continue;
        // GetMenuItemID answers -1 for an item that opens a sub-menu.
        if (id == (UINT)-1) {
            TCHAR text[kRuzaCustomizeMaxItemText + 1];
            const int length = std::max(::GetMenuString(menu, i, text, kRuzaCustomizeMaxItemText + 1, MF_BYPOSITION), 0);
            // Under a top-level popup every command takes its name as the
            // category, at any depth; the path gathers every level.
            TextSpan subCategory = category;
            if (subCategory.start < 0)
                subCategory = KeepText(text, length, TRUE);
            // A copy is taken because KeepText may move the buffer that the old path lies in.
            const CString subPath = TextOf(path);
            TextSpan newPath = KeepText(subPath, subPath.GetLength(), FALSE);
            // Both pieces are appended one right after the other, so adding the lengths makes them
            // a single span: "File" and "Send" give 8 characters, "FileSend". Nothing else may be
            // kept between the two calls.
            newPath.length += KeepText(text, length, !m_bSaveMenuAmps).length;
            ReadMenuItems(::GetSubMenu(menu, i), subCategory, newPath, depth + 1);
            continue;
        }
        // The tools entry stands for the user's tools, but only inside a category; outside any
        // popup it is recorded as an ordinary command.
        const BOOL isToolsEntry = category.start >= 0 && tools != NULL && id == toolsEntry;
        m_vecMenuRecords.push_back({id, isToolsEntry, menu, i, category, path});
    }
}

void CRuzaToolbarCustomize::CatalogueMenuRecords() {
    std::vector<MenuRecord> records;
    // The records are moved out first, so records added while buttons are being catalogued cannot
    // disturb this loop.
    records.swap(m_vecMenuRecords);
    for (const MenuRecord& record : records) {
        // Commands that stand directly on a menu, outside any popup, have no category and go to
        // the all-commands list alone.
        const CString category = record.category.start >= 0 ? TextOf(record.category) : m_strAllCommands;
        if (record.toolsEntry) {
            // The entry itself is not listed; the tools known at this moment take its place.
            AddToolButtons(category);
            continue;
        }
        CString text;
        if (!ItemText(record, text))
            continue;  // gone from its menu since the walk
        CRuzaToolbarButton button(record.id, -1, text, FALSE, FALSE);
        // The path tells apart commands with the same text in different menus; ListAllCommands
        // prefers such a name to the plain text.
        if (record.path.start >= 0)
            button.m_strTextCustom = RuzaCustomizeQualifiedName(TextOf(record.path), text);
        AddCommandButton(category, button);
    }
    // Newer records would still point into the buffer, so it is emptied only when none are
    // waiting.
    if (m_vecMenuRecords.empty())
        m_strMenuTexts.clear();
}

namespace {
// A category all of whose buttons are separators or sub-menus.
BOOL RuzaCustomizeOnlyPlaceholders(const CObList& list) {
    // An empty list counts as placeholders only, so such a category is left out as well unless all
    // are asked for.
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const UINT id = static_cast<CRuzaToolbarButton*>(list.GetNext(pos))->m_nID;
        if (id != 0 && id != (UINT)-1)
            return FALSE;
    }
    return TRUE;
}
}  // namespace

// Each entry carries its category's button list as item data. The lists stay the sheet's, so the
// combo must not use them after the sheet is gone.
void CRuzaToolbarCustomize::FillCategoryCombo(CComboBox& combo, BOOL all) const {
    EnsureCatalogue();
    for (POSITION pos = m_lstCategories.GetHeadPosition(); pos != NULL;) {
        const CString& category = m_lstCategories.GetNext(pos);
        const CObList* list = GetCategoryCommands(category);
        if (list == NULL || (!all && RuzaCustomizeOnlyPlaceholders(*list)))
            continue;
        // The returned index is used because a sorted combo may place the text anywhere.
        const int index = combo.AddString(category);
        combo.SetItemDataPtr(index, const_cast<CObList*>(list));
    }
    if (const CObList* list = GetCategoryCommands(m_strAllCommands)) {
        const int index = combo.AddString(m_strAllCommands);
        combo.SetItemDataPtr(index, const_cast<CObList*>(list));
    }
}

// Works as FillCategoryCombo does, with the same item data, for pages that show the categories in
// a list box.
void CRuzaToolbarCustomize::FillCategoryList(CListBox& list, BOOL all) const {
    EnsureCatalogue();
    for (POSITION pos = m_lstCategories.GetHeadPosition(); pos != NULL;) {
        const CString& category = m_lstCategories.GetNext(pos);
        const CObList* commands = GetCategoryCommands(category);
        if (commands == NULL || (!all && RuzaCustomizeOnlyPlaceholders(*commands)))
            continue;
        const int index = list.AddString(category);
        list.SetItemDataPtr(index, const_cast<CObList*>(commands));
    }
    if (const CObList* commands = GetCategoryCommands(m_strAllCommands)) {
        const int index = list.AddString(m_strAllCommands);
        list.SetItemDataPtr(index, const_cast<CObList*>(commands));
    }
}

// Replaces whatever the list held. Each row carries its command id, by which the mouse page finds
// the row of a binding and reads the user's choice.
void CRuzaToolbarCustomize::ListAllCommands(CListBox& list) const {
    list.ResetContent();
    const CObList* all = GetCategoryCommands(m_strAllCommands);
    if (all == NULL)
        return;
    for (POSITION pos = all->GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(all->GetNext(pos));
        const int index = list.AddString(button->m_strTextCustom.IsEmpty() ? button->m_strText
                                                                            : button->m_strTextCustom);
        list.SetItemData(index, button->m_nID);
    }
}

// The pointer leads into the catalogue's own button, so a caller that keeps the name must copy it.
// The first match wins, and NULL means that the id is not listed.
LPCTSTR CRuzaToolbarCustomize::GetCommandName(UINT id) const {
    const CObList* all = GetCategoryCommands(m_strAllCommands);
    if (all == NULL)
        return NULL;
    for (POSITION pos = all->GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(all->GetNext(pos));
        if (button->m_nID == id)
            return button->m_strText;
    }
    return NULL;
}

// Texts are compared exactly, including case.
int CRuzaToolbarCustomize::CountByText(LPCTSTR text, const CObList& list) {
    int count = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        if (static_cast<CRuzaToolbarButton*>(list.GetNext(pos))->m_strText == text)
            ++count;
    }
    return count;
}

void CRuzaToolbarCustomize::ShowToolBar(CRuzaToolBar* bar, BOOL show) {
    if (m_pToolbarsPage != NULL)
        m_pToolbarsPage->ShowToolBar(bar, show);
}

void CRuzaToolbarCustomize::EnableUserDefinedToolbars(BOOL enable) {
    if (m_pToolbarsPage != NULL)
        m_pToolbarsPage->EnableUserDefinedToolbars(enable);
}

// ------------------------------------------------------------------ the window

BOOL CRuzaToolbarCustomize::IsFrameAlive() const {
    // The handle taken earlier is checked along with the pointer, since the pointer alone cannot
    // show that the frame's window is gone.
    return CRuzaWindowGuard::HasLiveWindow(m_pParentFrame, m_hWndFrame);
}

BOOL CRuzaToolbarCustomize::EditButtonImage(CWnd* parent, CBitmap* bitmap, int bitsPerPixel) {
    CRuzaImageEditDlg dialog(bitmap, parent, bitsPerPixel);
    return dialog.DoModal() == IDOK;
}

BOOL CRuzaToolbarCustomize::Create() {
    EnsureCatalogue();
    // The frame may have had no window yet when the sheet was constructed.
    if (m_hWndFrame == NULL && m_pParentFrame != NULL)
        m_hWndFrame = m_pParentFrame->GetSafeHwnd();
    DWORD exStyle = 0;
    // A mirrored frame gets a mirrored sheet.
    if (IsFrameAlive() && (m_pParentFrame->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        exStyle = WS_EX_LAYOUTRTL;
    // A style of -1 asks CPropertySheet for its default modeless style. If creation fails, the
    // frame has not been switched to customize mode.
    if (!CPropertySheet::Create(m_pParentFrame, (DWORD)-1, exStyle))
        return FALSE;
    // The frame's answer to this may close and delete the sheet, so no member may be used after
    // it.
    SetFrameCustomizeMode(TRUE);
    return TRUE;
}

int CRuzaToolbarCustomize::OnCreate(LPCREATESTRUCT create) {
    if (CPropertySheet::OnCreate(create) == -1)
        return -1;
    if ((m_uiFlags & RUZA_CUSTOMIZE_CONTEXT_HELP) != 0)
        ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    // Set only once the window exists; PostNcDestroy and the destructor clear it again.
    m_pActiveSheet = this;
    return 0;
}

BOOL CRuzaToolbarCustomize::OnInitDialog() {
    const BOOL result = CPropertySheet::OnInitDialog();
    // This makes the sheet taller, so it must come before the centering, which needs the final
    // size.
    PlaceCloseAndHelp();
    // The sheet opens over the frame it customizes.
    if (IsFrameAlive())
        CenterWindow(m_pParentFrame);
    return result;
}

void CRuzaToolbarCustomize::PlaceCloseAndHelp() {
    CWnd* close = GetDlgItem(IDCANCEL);
    if (close == NULL)
        return;
    // A modeless sheet lives by its Close button alone.
    for (int id : {IDOK, ID_APPLY_NOW}) {
        // The default style is taken off as well, so that Enter belongs to Close, which receives
        // it below.
        if (CWnd* other = GetDlgItem(id)) {
            other->ModifyStyle(BS_DEFPUSHBUTTON, 0);
            other->ShowWindow(SW_HIDE);
            other->EnableWindow(FALSE);
        }
    }
    close->ShowWindow(SW_SHOW);
    close->EnableWindow();
    close->ModifyStyle(0, BS_DEFPUSHBUTTON);
    close->SetWindowText(RuzaCustomizeLoad(IDS_RUZA_CLOSE_MINIFRAME) /* "Close" */);

    // The sheet grows by the button's height and 16; Close goes 4 lower and
    // stands, as Help does, 8 pixels in from the sheet's sides.
    CRect button;
    // The place is taken before the sheet grows and turned into client coordinates, which a
    // child's SetWindowPos expects. A button 23 high makes the sheet 39 taller.
    close->GetWindowRect(button);
    ScreenToClient(button);
    CRect sheet;
    GetWindowRect(sheet);
    SetWindowPos(NULL, 0, 0, sheet.Width(), sheet.Height() + button.Height() + 16,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect edges;
    GetClientRect(edges);
    // With a client width of 400 the edges are 8 and 392, so a Close button 75 wide starts at 317.
    edges.DeflateRect(8, 0);
    const int closeTop = button.top + 4;
    close->SetWindowPos(NULL, edges.right - button.Width(), closeTop, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    CWnd* help = GetDlgItem(IDHELP);
    if (help == NULL)
        return;
    if ((m_uiFlags & RUZA_CUSTOMIZE_NOHELP) != 0) {
        help->ShowWindow(SW_HIDE);
        help->EnableWindow(FALSE);
        return;
    }
    // The existing Help window is taken over and keeps its id, so its clicks still arrive in
    // OnCommand as IDHELP.
    m_btnHelp.SubclassWindow(help->GetSafeHwnd());
    m_btnHelp.ShowWindow(SW_SHOW);
    m_btnHelp.EnableWindow();
    const CRuzaSystemData& data = GetGlobalData();
    // The 24 version needs all three: such images allowed, at least 16 bits per pixel and no high
    // contrast.
    const BOOL highColor = data.highColorImagesAllowed && data.bitsPerPixel >= 16 && !data.IsHighContrast();
    m_btnHelp.SetImage(highColor ? IDB_RUZA_CUSTOMIZE_HELP24 : IDB_RUZA_CUSTOMIZE_HELP);
    m_btnHelp.SetWindowText(_T(""));
    // Has to follow the image and the emptied text it measures. The move below then leaves this
    // size alone.
    m_btnHelp.SizeToContent();
    m_btnHelp.SetWindowPos(NULL, edges.left, closeTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CRuzaToolbarCustomize::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDCANCEL:
        // Closing is refused while a user tool fails validation.
        if (CRuzaUserToolsManager* tools = GetUserToolsManager();
            tools != NULL && m_pToolsPage != NULL && !ValidateTools(tools->GetUserTools())) {
            // The tools need the user's attention: their page, and the sheet stays.
            if (GetActivePage() != m_pToolsPage)
                SetActivePage(m_pToolsPage);
            return TRUE;
        }
        // Destroying the window ends in PostNcDestroy, which deletes the sheet, so only the return
        // may follow.
        DestroyWindow();
        return TRUE;
    case IDHELP:
        // Help is left to the frame, which gets the active page's index and the sheet itself.
        if (IsFrameAlive())
            m_pParentFrame->SendMessage(VERUDAVODU_CUSTOMIZEHELP, GetActiveIndex(), (LPARAM)this);
        return TRUE;
    default:
        return CPropertySheet::OnCommand(wParam, lParam);
    }
}

BOOL CRuzaToolbarCustomize::OnHelpInfo(HELPINFO* info) {
    // With context help on, a control's help id is its own id plus the offset: 16602 gives 282842.
    // Other requests go to the frame, as the Help button does.
    if ((m_uiFlags & RUZA_CUSTOMIZE_CONTEXT_HELP) != 0 && info != NULL && info->iContextType == HELPINFO_WINDOW) {
        info->dwContextId = (DWORD)info->iCtrlId + kRuzaCustomizeHelpOffset;
        if (CWinApp* app = AfxGetApp())
            app->WinHelp(info->dwContextId, HELP_CONTEXTPOPUP);
        return TRUE;
    }
    if (IsFrameAlive())
        m_pParentFrame->SendMessage(VERUDAVODU_CUSTOMIZEHELP, GetActiveIndex(), (LPARAM)this);
    return TRUE;
}

void CRuzaToolbarCustomize::OnContextMenu(CWnd* wnd, CPoint) {
    if ((m_uiFlags & RUZA_CUSTOMIZE_CONTEXT_HELP) == 0)
        return;
    if (CRuzaAppWorkspace* workspace = GetAppWorkspace())
        workspace->OnContextHelp(wnd, kRuzaCustomizeHelpIds);
}

void CRuzaToolbarCustomize::PostNcDestroy() {
    // Cleared before the frame is told, so that code running on its message no longer finds this
    // sheet as the active one.
    if (m_pActiveSheet == this)
        m_pActiveSheet = NULL;
    SetFrameCustomizeMode(FALSE);
    CPropertySheet::PostNcDestroy();
    delete this;
}

// ------------------------------------------------------------------ customize mode

void CRuzaToolbarCustomize::EnableFrameChild(CWnd* wnd, BOOL customizeOn) {
    if (wnd == NULL)
        return;
    // The flag is inverted: entering customize mode disables the window.
    wnd->EnableWindow(!customizeOn);
}

// Switches the frame in five steps: child windows, floating windows, the toolbars' shared mode,
// the message to the frame and, on leaving, the focus. Create calls it with TRUE and PostNcDestroy
// with FALSE.
void CRuzaToolbarCustomize::SetFrameCustomizeMode(BOOL on) {
    CWaitCursor wait;
    // The frame may be gone already when the sheet outlives it.
    const BOOL frameAlive = IsFrameAlive();
    if (frameAlive) {
        for (HWND child = ::GetWindow(m_pParentFrame->GetSafeHwnd(), GW_CHILD); child != NULL;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            // Only permanent objects are looked up, so no temporary wrappers are made. A child
            // without one cannot be recognised as a bar and is switched like the rest, while
            // toolbars and the bars that hold them stay usable for editing.
            CWnd* wnd = CWnd::FromHandlePermanent(child);
            if (wnd != NULL &&
                (wnd->IsKindOf(RUNTIME_CLASS(CDockBar)) || wnd->IsKindOf(RUNTIME_CLASS(CRuzaDockBar)) ||
                 wnd->IsKindOf(RUNTIME_CLASS(CRuzaOutlookBar)) || wnd->IsKindOf(RUNTIME_CLASS(CRuzaReBar)) ||
                 wnd->IsKindOf(RUNTIME_CLASS(CRuzaToolBar))))
                continue;
            ::EnableWindow(child, !on);
        }
        if (CRuzaDockManager* docks = RuzaCustomizeFrameDockManager(m_pParentFrame)) {
            const CObList& frames = docks->GetMiniFrames();
            for (POSITION pos = frames.GetHeadPosition(); pos != NULL;) {
                auto* mini = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, frames.GetNext(pos));
                if (mini == NULL || mini->GetSafeHwnd() == NULL)
                    continue;
                CRuzaBaseControlBar* bar = mini->GetControlBar();
                // A floating toolbar stays usable like a docked one. Other floating windows, also
                // those without a bar, are switched.
                if (bar != NULL && bar->IsKindOf(RUNTIME_CLASS(CRuzaBaseToolBar)))
                    continue;
                EnableFrameChild(mini, on);
            }
        }
    }
    // Holds back painting while the toolbars change mode. Only one window can be locked at a time,
    // so the result decides whether there is a lock to release.
    const BOOL locked = frameAlive && m_pParentFrame->LockWindowUpdate();
    CRuzaToolBar::SetCustomizeMode(on);
    // The frame's answer may close the sheet: nothing of it is read then.
    const BOOL alive = !IsFrameAlive() || CRuzaWindowGuard::Send(this, m_hWndFrame, VERUDAVODU_CUSTOMIZE, on, 0);
    // Released before the early return below, which would otherwise leave the frame locked, and
    // without using any member.
    if (locked)
        ::LockWindowUpdate(NULL);
    if (!alive)
        return;
    // The frame is checked again because its own handler has just run. The focus message is
    // posted, not sent, so it is handled after the sheet has finished closing.
    if (!on && IsFrameAlive()) {
        if (CFrameWnd* active = m_pParentFrame->GetActiveFrame())
            active->PostMessage(WM_SETFOCUS);
    }
}
