/*
 * Implements a button that owns a tree of sub-items, which it builds from a Windows menu, exports
 * back to one, archives, copies and compares. The parent window decides its form:
 * OnChangeParentWnd sets the menu mode, and sizing and drawing then follow either the bar layout
 * or the menu item layout. Painting a menu item is a fixed chain of steps that share one
 * ItemPaint, so each step relies on what the earlier ones stored. Recursion through sub-items is
 * limited by kMaxMenuDepth when a menu is imported, exported or read from an archive.
 */
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <algorithm>

#include "afx/app.h"
#include "afx/docview.h"
#include "core/exceptions.h"
#include "ole/oleacc.h"
#include "ui/toolbars/RuzaDropDownList.h"
#include "ui/toolbars/RuzaSubMenuIDs.h"
#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaGlobalUIntMap.h"
#include "ui/toolbars/RuzaUserTool.h"
#include "ui/toolbars/RuzaArchiveGate.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaFrameSite.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/menu.h"

// VERSIONABLE_SCHEMA lets an archive hold another schema number for this class; ReadSubItems
// passes the stored number on before each sub-item reads itself.
IMPLEMENT_SERIAL(CRuzaToolbarMenuButton, CRuzaToolbarButton, VERSIONABLE_SCHEMA | 1)

CRuzaToolbarMenuButton::StyleScope::StyleScope(CRuzaToolbarMenuButton& button)
    : m_style(button.m_nStyle), m_noFill(button.m_bDisableFill), m_saved(m_style), m_savedNoFill(m_noFill) {}

// Puts back the style and the fill flag found when the scope was made, so a drawing step can
// change them for one call and leave the button as it was on every way out of the block.
CRuzaToolbarMenuButton::StyleScope::~StyleScope() {
    m_style = m_saved;
    m_noFill = m_savedNoFill;
}

// Only the two ends along the bar's direction are shortened. With a margin of 3, a horizontal
// button 40 wide leaves a content width of 34 and keeps its full height.
CRect CRuzaToolbarMenuButton::InsideMenuImageMargin(const CRect& rect, BOOL horz, CRuzaVisualManager* look) {
    const int margin = look->GetMenuImageMargin();
    CRect content = rect;
    if (horz)
        content.DeflateRect(margin, 0);
    else
        content.DeflateRect(0, margin);
    return content;
}

namespace {

// The id 0 has two readings: CreateMenu exports such a sub-item as a separator, while
// OnChangeParentWnd gives a button with this id an arrow on ordinary bars and in popup menus.
constexpr UINT kMenuCmdSeparator = 0;
// Marks an item that opens a sub-menu. It is no command id, so HasCommandPart rejects it and
// CompareWith tells such items apart only by their sub-items.
constexpr UINT kMenuCmdSubMenu = (UINT)-1;
// Marks a heading: OnCalculateSize measures it in bold and DrawMenuItem hands it to DrawLabelItem.
constexpr UINT kMenuCmdLabel = (UINT)-2;
// Workspace data version from which the palette fields are stored, and the
// one version that never had them.
constexpr int kMenuDataVersionPalette = 0x60520;
constexpr int kMenuDataVersionNoPalette = 0x70000;
// Counts characters without the terminator, so the buffer that reads a text is one longer.
constexpr int kMenuTextMax = 1024;
// Navigation commands of the tasks pane, drawn without images.
constexpr UINT kMenuTasksBack = 17020;
constexpr UINT kMenuTasksForward = 17021;
// Glyphs of the menu glyph strip.
constexpr int kMenuGlyphArrowDown = 0;
constexpr int kMenuGlyphArrowVertical = 1;
constexpr int kMenuGlyphMinimize = 3;
constexpr int kMenuGlyphRestore = 4;
constexpr int kMenuGlyphClose = 5;
constexpr int kMenuGlyphMaximize = 6;
// An image state and not a glyph index: it goes into the state argument of DrawCentered, so
// sharing the value 3 with the minimize glyph causes no clash.
constexpr int kMenuGlyphStateWhite = 3;
// Room of the image column beside the default size in menus.
constexpr int kMenuImageColumnExtra = 6;
// The label's text margin and the gaps of item texts.
constexpr int kMenuLabelMargin = 3;
constexpr int kMenuTextGap = 2;
constexpr int kMenuTextIndent = 3;
constexpr int kMenuAcceleratorGap = 3;

// A checked button counts as pushed too, so it gets the same shifted arrow and pushed border as a
// pressed one.
BOOL MenuStylePushed(UINT style) {
    return (style & (CRuzaToolbarButton::kStyleChecked | CRuzaToolbarButton::kStylePressed)) != 0;
}

// The popup menu bar the button is an item of; NULL elsewhere.
CRuzaPopupMenuBar* MenuItemBar(CWnd* parent) {
    return parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar)) ? static_cast<CRuzaPopupMenuBar*>(parent)
                                                                                 : NULL;
}

// The drop-down list whose bar the item is in; NULL when the bar is not in
// drop-down list mode or its popup is no drop-down list.
CRuzaDropDownList* MenuItemDropDownList(CRuzaPopupMenuBar* bar) {
    if (bar == NULL || !bar->m_bDropDownListMode)
        return NULL;
    // A bar without a window has no popup to ask, so the handle is tested before GetParent.
    CWnd* popup = bar->GetSafeHwnd() != NULL ? bar->GetParent() : NULL;
    return popup != NULL && popup->IsKindOf(RUNTIME_CLASS(CRuzaDropDownList)) ? static_cast<CRuzaDropDownList*>(popup)
                                                                              : NULL;
}

// The text without single '&' marks; "&&" stays.
CString MenuStripMnemonics(CString text) {
    // The pairs are parked under a placeholder while the single marks go. "&Save && E&xit" becomes
    // "Save && Exit", which DrawText then shows with one ampersand. Removing the marks directly
    // would lose the pair as well.
    text.Replace(_T("&&"), g_strRuzaMnemonicPlaceholder);
    text.Remove(_T('&'));
    text.Replace(g_strRuzaMnemonicPlaceholder, _T("&&"));
    return text;
}

// AppendMenu reads the radio bit as "use check bitmaps": the item's type
// takes it afterwards.
void MenuMarkRadio(HMENU menu, int position) {
    MENUITEMINFO info = {};
    info.cbSize = sizeof(info);
    // Only the type is read and written, so the item's text, id and state stay as AppendMenu set
    // them.
    info.fMask = MIIM_FTYPE;
    if (::GetMenuItemInfo(menu, (UINT)position, TRUE, &info)) {
        info.fType |= MFT_RADIOCHECK;
        ::SetMenuItemInfo(menu, (UINT)position, TRUE, &info);
    }
}

// Nesting of sub-menus being exported (the user-interface thread only).
int g_nMenuButtonExportDepth = 0;

// Raises the export depth for as long as one nested CreateMenu call runs. The count is global
// because CreateMenu takes no depth argument.
class CMenuExportDepth {
public:
    CMenuExportDepth() { ++g_nMenuButtonExportDepth; }
    ~CMenuExportDepth() { --g_nMenuButtonExportDepth; }
    CMenuExportDepth(const CMenuExportDepth&) = delete;
    CMenuExportDepth& operator=(const CMenuExportDepth&) = delete;
};

// Nesting of sub-items being read (the user-interface thread only).
int g_nMenuButtonReadDepth = 0;

// Counts nested ReadSubItems calls and throws when an archive nests deeper than kMaxMenuDepth,
// before the recursion can use up the stack.
class CMenuReadDepth {
public:
    CMenuReadDepth() {
        if (++g_nMenuButtonReadDepth > CRuzaToolbarMenuButton::kMaxMenuDepth) {
            // The destructor does not run for an object whose constructor throws, so the count is
            // taken back here; otherwise each rejected archive would leave less depth for the next
            // one.
            --g_nMenuButtonReadDepth;
            AfxThrowArchiveException(CArchiveException::badSchema, NULL);
        }
    }
    ~CMenuReadDepth() { --g_nMenuButtonReadDepth; }
    CMenuReadDepth(const CMenuReadDepth&) = delete;
    CMenuReadDepth& operator=(const CMenuReadDepth&) = delete;
};

}  // namespace

// ---------------------------------------------------------------- construction

CRuzaToolbarMenuButton::CRuzaToolbarMenuButton() : m_lstSubItems(10) {
    Initialize();
}

// A NULL text becomes an empty one, and a NULL or invalid menu leaves the button without
// sub-items.
CRuzaToolbarMenuButton::CRuzaToolbarMenuButton(UINT id, HMENU menu, int image, LPCTSTR text, BOOL userImage)
    : m_lstSubItems(10) {
    Initialize();
    m_nID = id;
    m_bUserButton = userImage;
    SetImage(image);
    m_strText = text != NULL ? text : _T("");
    // During construction GetRuntimeClass answers for this class, so the items made here are plain
    // menu buttons even when a derived object is being built.
    CreateFromMenu(menu);
}

CRuzaToolbarMenuButton::~CRuzaToolbarMenuButton() {
    // The popup may outlive the button, so its back pointer is cleared, but only if it still names
    // this button and has not been given to another.
    if (m_pPopupMenu != NULL && m_pPopupMenu->m_pParentBtn == this)
        m_pPopupMenu->m_pParentBtn = NULL;
    RemoveAllSubItems();
    // Gives back the reference that SetTearOff took on the tear-off id.
    if (m_nTearOffId != 0) {
        if (CRuzaSubMenuIDs* ids = GetSubMenuIDs())
            ids->AddRefID(m_nTearOffId, FALSE);
    }
}

// Sets the starting values for both constructors. It must run before CreateFromMenu or any other
// setter, whose results it would overwrite.
void CRuzaToolbarMenuButton::Initialize() {
    m_bDrawArrow = FALSE;
    m_bMenuMode = FALSE;
    m_pPopupMenu = NULL;
    m_bDefaultItem = FALSE;
    m_bClickedOnArrow = FALSE;
    m_bHorz = TRUE;
    m_bClosePending = FALSE;
    m_bMenuOnly = FALSE;
    m_nTearOffId = 0;
    m_bRadio = FALSE;
    m_pMessageWnd = NULL;
    m_bPaletteMode = FALSE;
    m_nPaletteRows = 1;
    m_bMenuOpensDown = FALSE;
    m_bOpensRight = FALSE;
    m_rectArrow.SetRectEmpty();
    m_rectSplit.SetRectEmpty();
}

// The list owns its items. Each is unlinked before it is deleted, and its own destructor then
// removes the level below.
void CRuzaToolbarMenuButton::RemoveAllSubItems() {
    while (!m_lstSubItems.IsEmpty())
        delete m_lstSubItems.RemoveHead();
}

// TRUE when the button has a command of its own beside its menu. The drawing code uses this to
// decide whether the arrow is treated as a separate part.
BOOL CRuzaToolbarMenuButton::HasCommandPart() const {
    return m_nID != kMenuCmdSeparator && m_nID != kMenuCmdSubMenu && !m_bMenuOnly;
}

// ---------------------------------------------------------------- menus

int CRuzaToolbarMenuButton::CreateFromMenu(HMENU hMenu) {
    return CreateFromMenuAt(hMenu, 0);
}

// Replaces the sub-items with one button for each menu entry and calls itself for sub-menus. The
// old items are deleted even when hMenu is NULL or no menu, in which case the result is 0 and the
// list stays empty.
int CRuzaToolbarMenuButton::CreateFromMenuAt(HMENU hMenu, int depth) {
    RemoveAllSubItems();
    if (hMenu == NULL || !::IsMenu(hMenu))
        return 0;
    // A disabled default item is found as well. Without a default the result is -1, which cannot
    // mark an item by mistake, since an item with that id takes the sub-menu branch below.
    const UINT defaultItem = ::GetMenuDefaultItem(hMenu, FALSE, GMDI_USEDISABLED);
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        // GetRuntimeClass makes the items the same class as this button, so a derived button
        // called after its construction fills its menu with its own kind.
        auto* item = static_cast<CRuzaToolbarMenuButton*>(GetRuntimeClass()->CreateObject());
        if (item == NULL)
            break;
        // One look-up gives the item's command, text, type and state.
        TCHAR text[kMenuTextMax + 1];
        // The buffer starts empty so that a failed look-up has no stray characters to offer.
        text[0] = 0;
        MENUITEMINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = kMenuTextMax;
        UINT state = (UINT)-1;
        if (::GetMenuItemInfo(hMenu, (UINT)i, TRUE, &info)) {
            // A sub-menu's state packs its item count above the flags.
            state = info.hSubMenu != NULL ? ::GetMenuState(hMenu, i, MF_BYPOSITION) : info.fType | info.fState;
        } else {
            // A failed look-up ends as an empty sub-menu item: the id takes the sub-menu branch,
            // where the zeroed hSubMenu adds no entries. The zero length makes the text empty.
            info.wID = (UINT)-1;
            info.cch = 0;
        }
        // An entry with a sub-menu gets the marker in place of its own id, which later code tests
        // to find out that it opens a menu.
        item->m_nID = info.hSubMenu != NULL ? kMenuCmdSubMenu : info.wID;
        item->m_strText.SetString(text, (int)info.cch);
        if (item->m_nID == kMenuCmdSubMenu) {
            // A menu holding itself (or nested past the limit) stays empty
            // below the limit.
            if (depth + 1 < kMaxMenuDepth)
                item->CreateFromMenuAt(info.hSubMenu, depth + 1);
        } else if (item->m_nID == defaultItem) {
            item->m_bDefaultItem = TRUE;
        }
        if (state & MF_MENUBREAK)
            item->m_nStyle |= kStyleColumnBreak;
        if (state & (MF_DISABLED | MF_GRAYED))
            item->m_nStyle |= kStyleDisabled;
        if (state & MF_CHECKED) {
            // The radio look is taken over only together with the check, so an unchecked radio
            // entry arrives as a plain item.
            item->m_nStyle |= kStyleChecked;
            if (state & MFT_RADIOCHECK)
                item->m_bRadio = TRUE;
        }
        m_lstSubItems.AddTail(item);
    }
    return count;
}

// Builds a new popup menu from the sub-items; the caller must destroy it or attach it to another
// menu. The result is NULL for a plain command without sub-items and whenever an append fails, so
// a partly filled menu is never returned.
HMENU CRuzaToolbarMenuButton::CreateMenu() const {
    if (m_lstSubItems.IsEmpty() && m_nID != kMenuCmdSeparator && m_nID != kMenuCmdSubMenu && !m_bMenuOnly)
        return NULL;
    HMENU menu = ::CreatePopupMenu();
    if (menu == NULL)
        return NULL;
    // The default is kept as a command id and applied after the loop; if several items are marked,
    // the last one wins.
    int defaultItem = -1;
    for (POSITION pos = m_lstSubItems.GetHeadPosition(); pos != NULL;) {
        const auto* item = static_cast<const CRuzaToolbarMenuButton*>(m_lstSubItems.GetNext(pos));
        UINT flags = 0;
        if (item->m_nStyle & kStyleColumnBreak)
            flags |= MF_MENUBREAK;
        if (item->m_nStyle & kStyleDisabled)
            flags |= MF_DISABLED;
        if (item->m_nStyle & kStyleChecked)
            flags |= MF_CHECKED;
        if (item->m_bRadio)
            flags |= MFT_RADIOCHECK;
        // The tear-off mark travels as a bar break. CreateFromMenuAt does not read that flag back,
        // so a tear-off id does not survive an export followed by an import.
        if (item->IsTearOffMenu())
            flags |= MF_MENUBARBREAK;
        BOOL appended = FALSE;
        switch (item->m_nID) {
        case kMenuCmdSeparator:
            appended = ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
            break;
        case kMenuCmdSubMenu: {
            // Each kind makes its own sub-menu; deeper sub-items than the
            // limit are not exported.
            HMENU sub = NULL;
            if (g_nMenuButtonExportDepth + 1 < kMaxMenuDepth) {
                const CMenuExportDepth depth;
                sub = item->CreateMenu();
            }
            // At the depth limit, or if the nested export fails, an empty popup takes the place of
            // the sub-menu, so the entry keeps its position and its text.
            if (sub == NULL)
                sub = ::CreatePopupMenu();
            appended = sub != NULL && ::AppendMenu(menu, flags | MF_POPUP, (UINT_PTR)sub, item->m_strText);
            // A sub-menu that was not attached has no owner yet and must be destroyed here; once
            // attached, it goes away with its parent menu.
            if (!appended && sub != NULL)
                ::DestroyMenu(sub);
            break;
        }
        default:
            appended = ::AppendMenu(menu, flags, item->m_nID, item->m_strText);
            if (appended && item->m_bDefaultItem)
                defaultItem = (int)item->m_nID;
            break;
        }
        if (!appended) {
            ::DestroyMenu(menu);
            return NULL;
        }
        // The item just appended is the last one, so its position is the count less one.
        if (item->m_bRadio)
            MenuMarkRadio(menu, ::GetMenuItemCount(menu) - 1);
    }
    if (defaultItem != -1)
        ::SetMenuDefaultItem(menu, (UINT)defaultItem, FALSE);
    return menu;
}

CRuzaPopupMenu* CRuzaToolbarMenuButton::CreatePopupMenu() {
    return new CRuzaPopupMenu;
}

// Moves this button's reference from the old tear-off id to the new one. An id of 0 means no
// tear-off and is not counted. Setting the current id again returns early, so calling this twice
// does not count twice.
void CRuzaToolbarMenuButton::SetTearOff(UINT id) {
    if (m_nTearOffId == id)
        return;
    if (CRuzaSubMenuIDs* ids = GetSubMenuIDs()) {
        if (m_nTearOffId != 0)
            ids->AddRefID(m_nTearOffId, FALSE);
        if (id != 0)
            ids->AddRefID(id, TRUE);
    }
    m_nTearOffId = id;
}

// ---------------------------------------------------------------- archive and copies

void CRuzaToolbarMenuButton::Serialize(CArchive& ar) {
    // The base class data comes first in both directions. After it come the tear-off id, the
    // optional palette fields, and the counted sub-items; reading has to follow the same order.
    CRuzaToolbarButton::Serialize(ar);
    // One gate for writing and reading: a version that skips the palette
    // fields on reading does not write them either.
    const BOOL palette = RuzaArchiveFieldPresent(kMenuDataVersionPalette, kMenuDataVersionNoPalette);
    if (ar.IsStoring()) {
        ar << (LONG)m_nTearOffId;
        if (palette)
            ar << (LONG)m_bPaletteMode << (LONG)m_nPaletteRows;
        // ReadSubItems takes this count with ReadCount, so the two must stay a pair, as must
        // WriteObject and the ReadClass sequence there.
        ar.WriteCount((DWORD_PTR)m_lstSubItems.GetCount());
        for (POSITION pos = m_lstSubItems.GetHeadPosition(); pos != NULL;)
            ar.WriteObject(m_lstSubItems.GetNext(pos));
        return;
    }
    LONG tearOff = 0;
    ar >> tearOff;
    // The locals start with the current values, so an archive without the palette fields leaves
    // both settings as they are.
    LONG paletteMode = m_bPaletteMode;
    LONG paletteRows = m_nPaletteRows;
    if (palette)
        ar >> paletteMode >> paletteRows;
    // Reading the items can throw. The tear-off id and palette values are stored only afterwards,
    // so a broken archive does not change them halfway.
    ReadSubItems(ar);
    // Goes through SetTearOff and not a plain assignment, so that the id's reference count follows
    // the loaded value.
    SetTearOff((UINT)tearOff);
    m_bPaletteMode = paletteMode != 0;
    m_nPaletteRows = (int)paletteRows;
}

// Reads the sub-items into a local list and swaps them in only when all have been read. If
// anything throws, the items read so far are deleted, the button keeps its old list, and the
// exception goes on to the caller. Nested items come back here through their own Serialize, which
// is what the depth guard counts.
void CRuzaToolbarMenuButton::ReadSubItems(CArchive& ar) {
    const CMenuReadDepth depth;
    DWORD_PTR count = ar.ReadCount();
    CObList loaded(10);
    try {
        while (count-- > 0) {
            // Each sub-item is a menu button the archive makes anew: a
            // reference to an object read before would be owned twice.
            UINT schema = (UINT)-1;
            DWORD tag = 0;
            CRuntimeClass* cls = ar.ReadClass(RUNTIME_CLASS(CRuzaToolbarMenuButton), &schema, &tag);
            // ReadClass gives no class when the archive holds a NULL or a reference to an earlier
            // object. Both are refused, since every list entry must be an object of its own.
            if (cls == NULL)
                AfxThrowArchiveException(CArchiveException::badIndex, NULL);
            // The other methods cast each list entry to a menu button without checking, so this
            // test is what makes those casts valid.
            if (cls->m_pfnCreateObject == NULL || !cls->IsDerivedFrom(RUNTIME_CLASS(CRuzaToolbarMenuButton)))
                AfxThrowArchiveException(CArchiveException::badClass, NULL);
            CObject* object = cls->CreateObject();
            if (object == NULL)
                AfxThrowMemoryException();
            // The object joins the list before it is read, so the catch block also frees the one
            // whose Serialize throws.
            loaded.AddTail(object);
            // MapObject must come before Serialize: WriteObject numbers an object before its
            // contents, and later class and object references in the archive count on the same
            // numbering.
            ar.MapObject(object);
            // The schema belongs to this object only, so it is set right before the object reads
            // itself.
            ar.SetObjectSchema(schema);
            object->Serialize(ar);
        }
    } catch (...) {
        while (!loaded.IsEmpty())
            delete loaded.RemoveHead();
        throw;
    }
    // From here on the new list is complete, and the old items can go.
    RemoveAllSubItems();
    m_lstSubItems.AddTail(&loaded);
    // AddTail copied the pointers only, so emptying the local list frees no items; they now belong
    // to m_lstSubItems.
    loaded.RemoveAll();
}

// Makes a deep copy: each sub-item is created anew from its own runtime class and copied by the
// same method. A source that is no menu button hands over only the base class part, and the
// sub-items here stay untouched.
void CRuzaToolbarMenuButton::CopyFrom(const CRuzaToolbarButton& src) {
    CRuzaToolbarButton::CopyFrom(src);
    if (!src.IsKindOf(RUNTIME_CLASS(CRuzaToolbarMenuButton)))
        return;
    const auto& source = static_cast<const CRuzaToolbarMenuButton&>(src);
    m_bDefaultItem = source.m_bDefaultItem;
    m_bMenuOnly = source.m_bMenuOnly;
    m_bRadio = source.m_bRadio;
    m_pMessageWnd = source.m_pMessageWnd;
    m_bPaletteMode = source.m_bPaletteMode;
    m_nPaletteRows = source.m_nPaletteRows;
    m_bMenuOpensDown = source.m_bMenuOpensDown;
    m_bOpensRight = source.m_bOpensRight;
    // Both buttons now use the id, so the copy takes a reference of its own.
    SetTearOff(source.m_nTearOffId);
    // Copying a button onto itself has to stop here, because the next step would delete the very
    // items it is about to read.
    if (&source == this)
        return;
    RemoveAllSubItems();
    for (POSITION pos = source.m_lstSubItems.GetHeadPosition(); pos != NULL;) {
        const auto* item = static_cast<const CRuzaToolbarMenuButton*>(source.m_lstSubItems.GetNext(pos));
        auto* copy = static_cast<CRuzaToolbarMenuButton*>(item->GetRuntimeClass()->CreateObject());
        // An item that cannot be created is left out and the rest are still copied, so the copy
        // may have fewer items than the source.
        if (copy == NULL)
            continue;
        copy->CopyFrom(*item);
        m_lstSubItems.AddTail(copy);
    }
}

// Two buttons match when their ids are equal and their sub-items match pair by pair in the same
// order, down through all levels. Texts, images and styles play no part, so a renamed item still
// compares equal.
BOOL CRuzaToolbarMenuButton::CompareWith(const CRuzaToolbarButton& other) const {
    if (m_nID != other.m_nID || !other.IsKindOf(RUNTIME_CLASS(CRuzaToolbarMenuButton)))
        return FALSE;
    const auto& menu = static_cast<const CRuzaToolbarMenuButton&>(other);
    if (m_lstSubItems.GetCount() != menu.m_lstSubItems.GetCount())
        return FALSE;
    POSITION mine = m_lstSubItems.GetHeadPosition();
    POSITION theirs = menu.m_lstSubItems.GetHeadPosition();
    while (mine != NULL && theirs != NULL) {
        const auto* a = static_cast<const CRuzaToolbarMenuButton*>(m_lstSubItems.GetNext(mine));
        const auto* b = static_cast<const CRuzaToolbarMenuButton*>(menu.m_lstSubItems.GetNext(theirs));
        if (!a->CompareWith(*b))
            return FALSE;
    }
    return TRUE;
}

// Applies the reset to the whole tree of sub-items, not just to this button.
void CRuzaToolbarMenuButton::ResetImageToDefault() {
    CRuzaToolbarButton::ResetImageToDefault();
    for (POSITION pos = m_lstSubItems.GetHeadPosition(); pos != NULL;)
        static_cast<CRuzaToolbarMenuButton*>(m_lstSubItems.GetNext(pos))->ResetImageToDefault();
}

// ---------------------------------------------------------------- parent, radio, accessibility

void CRuzaToolbarMenuButton::OnChangeParentWnd(CWnd* pWndParent) {
    // Adapts the button to the kind of window that now holds it. The menu mode set here selects
    // the layout in OnCalculateSize and OnDraw, so it has to be right before either runs. A NULL
    // parent leaves the previous settings in place.
    CRuzaToolbarButton::OnChangeParentWnd(pWndParent);
    if (pWndParent == NULL)
        return;
    if (pWndParent->IsKindOf(RUNTIME_CLASS(CRuzaMenuBar))) {
        // On a menu bar an id of 0 alone brings no arrow: the button needs sub-items and a nonzero
        // id, unless the bar shows all arrows.
        m_bDrawArrow = (m_nID != kMenuCmdSeparator && !m_lstSubItems.IsEmpty()) ||
                       static_cast<CRuzaMenuBar*>(pWndParent)->GetShowAllArrows();
        m_bText = TRUE;
        m_bImage = FALSE;
    } else {
        m_bDrawArrow = m_nID == kMenuCmdSeparator || !m_lstSubItems.IsEmpty();
    }
    if (pWndParent->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar))) {
        // In a popup menu the image starts switched off; DrawItemImage turns it on again at the
        // first paint if the item has an image index.
        m_bMenuMode = TRUE;
        m_bText = TRUE;
        m_bImage = FALSE;
        m_bDrawArrow = m_nID == kMenuCmdSeparator || !m_lstSubItems.IsEmpty() || IsSplitButton();
    } else {
        m_bMenuMode = FALSE;
    }
}

void CRuzaToolbarMenuButton::SetRadio() {
    m_bRadio = TRUE;
    if (m_pWndParent != NULL && m_pWndParent->GetSafeHwnd() != NULL) {
        // Only the image column is redrawn, since that is where the radio mark appears.
        CRect image;
        GetImageRect(image);
        m_pWndParent->InvalidateRect(image);
        m_pWndParent->UpdateWindow();
    }
}

BOOL CRuzaToolbarMenuButton::SetAccessibleData(CWnd* pParent, CRuzaAccessibilityData& data) {
    if (!CRuzaToolbarButton::SetAccessibleData(pParent, data))
        return FALSE;
    data.m_nAccRole = ROLE_SYSTEM_MENUITEM;
    // Only the item the bar highlights holds the focus: every item of a bar
    // claiming it at once left a reader unable to tell which one it was on.
    data.m_dwAccState = STATE_SYSTEM_FOCUSABLE;
    // A parent that is no toolbar gives NULL here, and the item is then reported as focusable but
    // not focused.
    const CRuzaToolBar* pBar = DYNAMIC_DOWNCAST(CRuzaToolBar, pParent);
    if (pBar != NULL && pBar->GetHighlightedButton() == this)
        data.m_dwAccState |= STATE_SYSTEM_FOCUSED;
    if (m_nStyle & kStyleChecked)
        data.m_dwAccState |= STATE_SYSTEM_CHECKED;
    if (m_nStyle & kStyleDisabled)
        data.m_dwAccState |= STATE_SYSTEM_UNAVAILABLE;
    data.m_strAccHelp = _T("RuzaToolbarMenuButton");
    data.m_strAccDefAction = m_bMenuMode ? _T("Execute") : _T("Open");
    return TRUE;
}

// Covers the same columns as the image rectangle in PlaceImageColumn. With a margin of 3 and
// images 16 wide it runs from 3 to 22 pixels right of the item's left edge.
void CRuzaToolbarMenuButton::GetImageRect(CRect& rect) const {
    const int margin = CRuzaVisualManager::GetInstance()->GetMenuImageMargin();
    rect = m_rect;
    rect.left += margin;
    rect.right = rect.left + CRuzaToolBar::GetMenuImageSize().cx + margin;
}

// Either pointer may be NULL when the caller needs only one inset. With images 16 wide the left
// inset is 16 / 2 + 3 = 11.
void CRuzaToolbarMenuButton::GetSeparatorInsets(int* left, int* right) {
    if (left != NULL)
        *left = CRuzaToolBar::GetMenuImageSize().cx / 2 + 3;
    if (right != NULL)
        *right = CRuzaMenuGlyphImages::GetSize().cx;
}

// ---------------------------------------------------------------- sizing

CSize CRuzaToolbarMenuButton::OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) {
    // Adds the room for the arrow and the image column or margins to the size the base class
    // measures. A hidden button takes no room, but its direction is still recorded.
    m_bHorz = horz;
    if (!m_bVisible)
        return CSize(0, 0);
    CRuzaSystemData& data = GetGlobalData();
    int arrow = 0;
    if (m_bDrawArrow || m_bMenuMode) {
        // A menu item reserves its arrow room from the text metrics. A bar button uses the glyph,
        // doubled for large icons: a glyph 9 wide gives 18, less 2 below, so 16.
        if (m_bMenuMode) {
            arrow = horz ? data.textWidth : data.textHeight;
        } else {
            const CSize glyph = CRuzaMenuGlyphImages::GetSize();
            arrow = (horz ? glyph.cx : glyph.cy) * (CRuzaToolBar::IsLargeIcons() ? 2 : 1);
        }
        arrow -= 2;
    }
    // A label is drawn in bold, so it is measured in bold too; the regular font would give too
    // narrow a width.
    CFont* previous = m_nID == kMenuCmdLabel ? pDC->SelectObject(&data.fontBold) : NULL;
    CSize size = CRuzaToolbarButton::OnCalculateSize(pDC, defaultSize, horz);
    if (previous != NULL)
        pDC->SelectObject(previous);

    // An item of a popup menu bar is as tall as the bar's rows.
    if (CRuzaPopupMenuBar* bar = MenuItemBar(m_pWndParent)) {
        size.cy = bar->GetRowHeight();
        // A drop-down list decides the size of its items itself, so neither the arrow nor the
        // image column is added for it.
        if (CRuzaDropDownList* list = MenuItemDropDownList(bar))
            return list->OnGetItemSize(pDC, this, size);
    }

    (horz ? size.cx : size.cy) += arrow;
    // In a menu the width grows by the image column; on a bar the margins go to both ends along
    // the bar's direction, matching InsideMenuImageMargin.
    if (m_bMenuMode)
        size.cx += defaultSize.cx + kMenuImageColumnExtra;
    else
        (horz ? size.cx : size.cy) += 2 * CRuzaVisualManager::GetInstance()->GetMenuImageMargin();
    return size;
}

// ---------------------------------------------------------------- drawing on bars

void CRuzaToolbarMenuButton::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz,
                                    BOOL customizeMode, BOOL highlight, BOOL drawBorder, BOOL grayDisabled) {
    // Both areas are worked out anew on each paint. Emptying them first keeps an arrow or split
    // area of an earlier layout from staying behind.
    m_rectArrow.SetRectEmpty();
    m_rectSplit.SetRectEmpty();
    if (m_bMenuMode) {
        DrawMenuItem(pDC, rect, images, customizeMode, highlight, grayDisabled, FALSE);
        return;
    }
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    // A palette drop-down shows no check: the mark is cleared for good.
    if (m_bPaletteMode)
        m_nStyle &= ~kStyleChecked;
    const UINT style = m_nStyle;

    {
        // The interior is filled across the whole button, arrow included, and the scope then
        // restores the style in case the fill altered it.
        const StyleScope scope(*this);
        m_nStyle = style;
        FillInterior(pDC, rect, highlight || IsDroppedDown());
    }

    CSize glyph = CRuzaMenuGlyphImages::GetSize();
    if (CRuzaToolBar::IsLargeIcons())
        glyph = CSize(glyph.cx * 2, glyph.cy * 2);
    // The extra border widens the arrow part and shifts it only for buttons with m_bExtraSize; for
    // others it is zero and both corrections drop out.
    const CSize extra = m_bExtraSize ? look->GetButtonExtraBorder() : CSize(0, 0);
    m_rectArrow = rect;
    if (extra != CSize(0, 0))
        m_rectArrow.DeflateRect(extra.cx / 2 + 1, extra.cy / 2 + 1);
    CRect content = InsideMenuImageMargin(rect, horz, look);
    if (m_bDrawArrow) {
        if (horz) {
            // Cuts the arrow off the content. For a button from 0 to 40 with margin 3, glyph width
            // 9 and no extra border, the content runs from 3 to 28 and the arrow from 29 to 40.
            content.right -= glyph.cx + extra.cx;
            m_rectArrow.left = content.right + 1;
            if (extra != CSize(0, 0))
                m_rectArrow.OffsetRect(1 - extra.cx / 2, 1 - extra.cy / 2);
        } else {
            content.bottom -= glyph.cy + 1;
            m_rectArrow.top = content.bottom;
        }
    }

    // Works on a copy of the style, because the look may hide the checked and pressed states for
    // the content while the border below still needs the real ones.
    UINT drawStyle = style;
    if (look->IsMenuFlatLook())
        drawStyle &= ~(kStyleChecked | kStylePressed);
    else if (m_bClickedOnArrow && HasCommandPart())
        drawStyle &= ~kStylePressed;  // only the arrow looks pressed
    else if (IsDroppedDown())
        drawStyle |= kStylePressed;
    {
        const StyleScope scope(*this);
        m_nStyle = drawStyle;
        // The interior is already filled, and a second fill by the base class would cover only the
        // content, not the arrow.
        m_bDisableFill = TRUE;
        CRuzaToolbarButton::OnDraw(pDC, content, images, horz, customizeMode, highlight, drawBorder, grayDisabled);
    }
    m_bHorz = horz;
    if (m_bDrawArrow)
        DrawArrowPart(pDC, content, drawStyle, horz, customizeMode, highlight, glyph);
    if (customizeMode)
        return;
    // Gets the unchanged style, so a flat look still puts a border round a checked or pressed
    // button. In customize mode the method has already returned and draws no border.
    DrawBarBorder(pDC, rect, content, style, highlight);
}

void CRuzaToolbarMenuButton::DrawArrowPart(CDC* pDC, const CRect& content, UINT style, BOOL horz,
                                           BOOL customizeMode, BOOL highlight, CSize glyph) {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const BOOL pushed = MenuStylePushed(style);
    // A pushed arrow moves by one pixel. This changes the member itself, so the border that
    // DrawBarBorder puts round the arrow moves along with it.
    if (pushed && !look->IsMenuFlatLook())
        m_rectArrow.OffsetRect(1, 1);
    // The two-pixel strip divides command and arrow, so a button that only opens a menu has none.
    if ((highlight || (style & kStylePressed) || IsDroppedDown()) && HasCommandPart()) {
        CRect strip = m_rectArrow;
        if (horz)
            strip.right = strip.left + 2;
        else
            strip.bottom = strip.top + 2;
        const BOOL pressed = (highlight || pushed) && !m_bClickedOnArrow;
        look->OnDrawMenuButtonBorder(pDC, this, strip, pressed ? kButtonStatePushed : kButtonStateNormal, horz);
    }
    // In customize mode the arrow is greyed by whether the button can be edited and not by its
    // command state, which has no meaning there.
    const BOOL disabled = customizeMode ? !IsEditable() : (m_nStyle & kStyleDisabled) != 0;
    int state = look->GetMenuArrowImageState(this, highlight || pushed, disabled);
    CSize size = glyph;
    // On glass the glyph gets a zero size in place of the prepared one, and turns white only when
    // the parent frame is maximized and the look draws this button's text in white.
    if (CRuzaToolBarImages::IsDrawOnGlass()) {
        size = CSize(0, 0);
        CWnd* frame = m_pWndParent != NULL ? m_pWndParent->GetParentFrame() : NULL;
        if (frame != NULL && frame->GetSafeHwnd() != NULL && frame->IsZoomed() &&
            look->IsToolbarButtonTextWhite(this, pushed ? kButtonStatePushed : kButtonStateNormal))
            state = kMenuGlyphStateWhite;
    }
    CRuzaMenuGlyphImages::DrawCentered(pDC, horz ? kMenuGlyphArrowDown : kMenuGlyphArrowVertical, m_rectArrow, state,
                                       size);
    (void)content;
}

void CRuzaToolbarMenuButton::DrawBarBorder(CDC* pDC, const CRect& rect, const CRect& content, UINT style,
                                           BOOL highlight) {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    if (MenuStylePushed(style) || IsDroppedDown()) {
        // With a single part, or when the click was not on the arrow, one border goes round
        // everything. Otherwise the command part looks hot and only the arrow looks pushed.
        if (look->IsMenuFlatLook() || !m_bClickedOnArrow || !HasCommandPart()) {
            look->OnDrawButtonBorder(pDC, this, rect, kButtonStatePushed);
        } else {
            CRect command = content;
            // Closes the one-pixel gap to the arrow: in the layout where the content ends at 28,
            // the arrow starts at 29.
            command.right += 1;
            look->OnDrawButtonBorder(pDC, this, command, kButtonStateHot);
            look->OnDrawButtonBorder(pDC, this, m_rectArrow, kButtonStatePushed);
        }
    } else if (highlight && (style & (kStyleDisabled | kStyleChecked | kStyleIndeterminate)) == 0) {
        look->OnDrawButtonBorder(pDC, this, rect, kButtonStateHot);
    }
}

// Reports the full row width whatever the base class measured, because the menu arrow is drawn for
// the whole row.
int CRuzaToolbarMenuButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected) {
    const int width = CRuzaToolbarButton::OnDrawOnCustomizeList(pDC, rect, bSelected);
    if (m_nID == kMenuCmdSeparator || !m_lstSubItems.IsEmpty() || IsSplitButton())
        CRuzaVisualManager::GetInstance()->OnDrawMenuArrowOnCustomizeList(pDC, rect, bSelected);
    (void)width;
    return rect.Width();
}

void CRuzaToolbarMenuButton::DrawIcon(CDC* pDC, const CRect& rect, HICON icon) {
    CSize size = GetGlobalData().smallIconSize;
    // If the area is too small in either direction the icon is stretched to fill it; otherwise it
    // keeps its size and is centred. A 16 by 16 icon in a 20 by 22 area starts 2 to the right and
    // 3 down.
    if (rect.Width() < size.cx || rect.Height() < size.cy)
        size = CSize(rect.Width(), rect.Height());
    ::DrawIconEx(pDC->GetSafeHdc(), rect.left + std::max(0, (rect.Width() - (int)size.cx) / 2),
                 rect.top + std::max(0, (rect.Height() - (int)size.cy) / 2), icon, size.cx, size.cy, 0, NULL,
                 DI_NORMAL);
}

// ---------------------------------------------------------------- drawing as a menu item

namespace {

// Where a strip image goes in the image column. With the shared images kept
// at their own size while the screen is scaled, the image is narrower than
// the column, which has the scaled size: it is centred in the column.
CPoint UnscaledImagePlace(const CRect& column, CSize image, CPoint scaledPlace) {
    if (!CRuzaToolBar::m_bDontScaleImages || GetGlobalData().GetImageScale() == 1.0)
        return scaledPlace;
    // An image 16 wide in a column of 30 starts 7 from the left. An image larger than the column
    // starts at its edge, not before it.
    return CPoint(column.left + std::max(0, (column.Width() - (int)image.cx) / 2),
                  column.top + std::max(0, (column.Height() - (int)image.cy) / 2));
}

// The frame that may draw an item's image: the layer's active frame, else
// the item's top-level frame, else the main window.
BOOL MenuFrameDrawsImage(CDC* pDC, const CRuzaToolbarMenuButton* item, CWnd* parent, const CRect& rect) {
    CWnd* frame = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
    if (frame == NULL)
        frame = parent != NULL ? parent->GetTopLevelFrame() : AfxGetMainWnd();
    if (frame == NULL)
        return FALSE;
    if (CRuzaFrameSite* site = CRuzaFrameSite::Of(frame))
        return site->SiteDrawMenuImage(pDC, item, rect);
    return FALSE;
}

// Matches the command against the system menu ids; -1 means that it has no glyph.
int MenuSystemGlyph(UINT id) {
    switch (id) {
    case SC_CLOSE: return kMenuGlyphClose;
    case SC_MINIMIZE: return kMenuGlyphMinimize;
    case SC_MAXIMIZE: return kMenuGlyphMaximize;
    case SC_RESTORE: return kMenuGlyphRestore;
    default: return -1;
    }
}

// The longest prefix of text that fits width with "..." after it.
CString MenuEllipsis(CDC* pDC, CString text, int width) {
    const CString dots(_T("..."));
    CSize extent(0, 0);
    while (!text.IsEmpty()) {
        const CString candidate = text + dots;
        ::GetTextExtentPoint32(pDC->GetSafeHdc(), candidate, candidate.GetLength(), &extent);
        if (extent.cx <= width)
            break;
        text = text.Left(text.GetLength() - 1);
    }
    return text + dots;
}

void MenuDrawText(CDC* pDC, const CString& text, CRect rect, UINT format, COLORREF clrText, BOOL emboss) {
    // The embossed look is a light copy one pixel down and to the right, drawn first so that the
    // real text lies over it.
    if (emboss) {
        CRect shadow = rect;
        shadow.OffsetRect(1, 1);
        pDC->SetTextColor(GetGlobalData().colorButtonHighlight);
        pDC->DrawText(text, shadow, format);
    }
    pDC->SetTextColor(clrText);
    pDC->DrawText(text, rect, format);
}

}  // namespace

// What one paint of a menu item has decided, handed from step to step.
struct CRuzaToolbarMenuButton::ItemPaint {
    CRect rect;
    BOOL highlight = FALSE;
    BOOL noBackground = FALSE;
    BOOL disabled = FALSE;
    BOOL checked = FALSE;
    BOOL frameImage = FALSE;  // the image column gets its own fill and frame
    BOOL drawn = FALSE;       // an image, an icon or the frame drew the image column
    BOOL systemGlyph = FALSE;
    CSize imageSize;
    int margin = 0;
    CRect imageRect;
    CRect frameRect;
    COLORREF clrText = 0;
    HICON icon = NULL;
};

void CRuzaToolbarMenuButton::DrawMenuItem(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images,
                                          BOOL customizeMode, BOOL highlight, BOOL grayDisabled, BOOL noBackground) {
    // Saves the text colour, background mode and font once and restores them at the end. The steps
    // in between select bold or symbol fonts without putting the old one back, so no path may
    // return early.
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const COLORREF clrSaved = pDC->GetTextColor();
    const int bkSaved = pDC->SetBkMode(TRANSPARENT);
    CFont* fontSaved = pDC->GetCurrentFont();
    CRuzaPopupMenuBar* bar = MenuItemBar(m_pWndParent);

    if (m_nID == kMenuCmdLabel) {
        DrawLabelItem(pDC, rect);
    } else if (CRuzaDropDownList* list = MenuItemDropDownList(bar)) {
        DrawListItem(pDC, rect, highlight, list);
    } else {
        ItemPaint paint;
        paint.rect = rect;
        paint.noBackground = noBackground;
        paint.disabled = customizeMode ? !IsEditable() : (m_nStyle & kStyleDisabled) != 0;
        paint.checked = (m_nStyle & kStyleChecked) != 0;
        // An item whose sub-menu is open stays highlighted after the mouse has moved into that
        // sub-menu, until closing is pending.
        paint.highlight = highlight || (IsDroppedDown() && !m_bClosePending);
        paint.icon = LookupInGlobalUIntMap(m_nID);
        paint.clrText = look->GetMenuItemTextColor(this, paint.highlight, paint.disabled);
        // The fill must come first, since it covers the whole row. It also settles the text colour
        // and whether the image column needs a frame.
        FillWholeItem(pDC, paint);
        // The bold font chosen here stays selected through the text step, and DrawSubMenuArrow
        // then replaces it.
        if (bar != NULL && HasCommandPart() && m_nID == bar->m_uiDefaultMenuCmdId)
            pDC->SelectObject(&GetGlobalData().fontBold);
        PlaceImageColumn(paint, bar);
        // Sets paint.drawn, which the next steps read: the check mark and the system glyph appear
        // only when no image was drawn.
        DrawItemImage(pDC, paint, images, bar, customizeMode, grayDisabled);
        DrawImageFrame(pDC, paint);
        DrawSystemGlyph(pDC, paint);
        DrawItemText(pDC, paint, customizeMode);
        DrawSubMenuArrow(pDC, paint);
    }
    pDC->SelectObject(fontSaved);
    pDC->SetTextColor(clrSaved);
    pDC->SetBkMode(bkSaved);
}

void CRuzaToolbarMenuButton::DrawLabelItem(CDC* pDC, const CRect& rect) {
    const COLORREF clr = CRuzaVisualManager::GetInstance()->OnDrawMenuLabel(pDC, rect);
    CRect textRect = rect;
    // The text area is inset at both sides and ends 2 pixels above the bottom, so the text sits
    // slightly above the middle of the row.
    textRect.DeflateRect(kMenuLabelMargin, 0);
    textRect.bottom -= 2;
    pDC->SetTextColor(clr);
    pDC->SelectObject(&GetGlobalData().fontBold);
    pDC->DrawText(m_strText, textRect, DT_SINGLELINE | DT_VCENTER);
}

void CRuzaToolbarMenuButton::DrawListItem(CDC* pDC, const CRect& rect, BOOL highlight, CRuzaDropDownList* list) {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    COLORREF clr = look->GetMenuItemTextColor(this, highlight, FALSE);
    if (highlight) {
        CBrush* brush = NULL;
        look->OnFillHighlightedMenuItem(pDC, this, rect, brush);
        clr = look->GetHighlightedMenuItemTextColor(this);
    }
    // The colour goes into the device context before the call, and the list then draws the item
    // itself.
    pDC->SetTextColor(clr);
    list->OnDrawItem(pDC, this, highlight);
}

void CRuzaToolbarMenuButton::FillWholeItem(CDC* pDC, ItemPaint& paint) {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    // A look that does not highlight the whole row frames the image column separately; one that
    // does needs no frame there unless the item is checked.
    paint.frameImage = !look->IsHighlightWholeMenuItem();
    if (paint.highlight && !paint.noBackground && look->IsHighlightWholeMenuItem()) {
        CBrush* brush = NULL;
        look->OnFillHighlightedMenuItem(pDC, this, paint.rect, brush);
        paint.clrText = look->GetHighlightedMenuItemTextColor(this);
        paint.frameImage = FALSE;
    }
    // Comes after the highlight branch on purpose: a checked item keeps its frame even when the
    // whole row is highlighted.
    if (paint.checked && !look->IsCheckedMenuImageUnframed())
        paint.frameImage = TRUE;
}

void CRuzaToolbarMenuButton::PlaceImageColumn(ItemPaint& paint, CRuzaPopupMenuBar* bar) const {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const CRect& rect = paint.rect;
    // The column has the menu image size; a locked related bar's images are
    // scaled to it.
    paint.imageSize = CRuzaToolBar::GetMenuImageSize();
    paint.margin = look->GetMenuImageMargin();
    // With a margin of 3 and images 16 wide the column runs from 3 to 22 past the item's left
    // edge. The frame is one pixel wider on each side and one lower at top and bottom, so it runs
    // from 2 to 23.
    paint.imageRect = CRect(rect.left + paint.margin, rect.top, rect.left + 2 * paint.margin + paint.imageSize.cx,
                            rect.bottom);
    paint.frameRect = CRect(paint.imageRect.left, rect.top, paint.imageRect.right, rect.bottom);
    paint.frameRect.InflateRect(1, -1);
    if (look->IsHighlightWholeMenuItem()) {
        const CRect h = look->GetMenuItemHighlightMargins();
        // With whole-row highlighting the frame starts at the highlight's own margins instead, so
        // that it lines up with the filled row.
        paint.frameRect = CRect(rect.left + h.left, rect.top + h.top, paint.imageRect.right, rect.bottom - h.bottom);
    }
}

void CRuzaToolbarMenuButton::DrawItemImage(CDC* pDC, ItemPaint& paint, CRuzaToolBarImages* images,
                                           CRuzaPopupMenuBar* bar, BOOL customizeMode, BOOL grayDisabled) {
    // Chooses the strip, fills the column's background and draws the icon, tool icon or image into
    // it. Every BeginDraw that succeeds must be matched by the EndDraw near the end, and own is
    // the record of that: it is not NULL exactly while a strip is open.
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    CRuzaToolBarImages* strip = images;
    // The locked strip of a related toolbar replaces the images for this call.
    CRuzaToolBarImages* own = NULL;
    CRuzaImageDrawScope ownScope;
    if (bar != NULL && bar->m_pRelatedToolbar != NULL && bar->m_pRelatedToolbar->IsLocked() &&
        bar->m_pRelatedToolbar->m_ImagesLocked.GetCount() > 0) {
        own = &bar->m_pRelatedToolbar->m_ImagesLocked;
        // The strip is scaled only if the bar's images differ in size from the column; a zero size
        // is passed otherwise.
        const CSize drawn = bar->GetCurrentMenuImageSize() != paint.imageSize ? paint.imageSize : CSize(0, 0);
        if (!own->BeginDraw(ownScope, drawn.cx, drawn.cy, FALSE))
            own = NULL;
        // If BeginDraw failed this is NULL, and the test before drawing then skips the image.
        strip = own;
    }
    const BOOL imageless = CRuzaCommandManager::GetInstance()->IsMenuItemWithoutImage(m_nID) ||
                           m_nID == kMenuTasksBack || m_nID == kMenuTasksForward;
    const BOOL faded = !paint.highlight && FadesInactiveImage();

    // An item without a shown image tries its images; what it finds it
    // keeps, and shows that image from now on.
    if (!(m_bImage && GetImage() >= 0) && paint.icon == NULL) {
        // A user image wins over a standard one when the item has both.
        if (m_iUserImage >= 0) {
            m_bImage = TRUE;
            m_bUserButton = TRUE;
        } else if (m_iImage >= 0) {
            m_bImage = TRUE;
            m_bUserButton = FALSE;
        }
    }
    const BOOL userImage = m_bUserButton;
    const BOOL showImage = m_bImage && GetImage() >= 0;
    const int imageIndex = userImage ? m_iUserImage : m_iImage;
    if (showImage && userImage && own == NULL) {
        CRuzaToolBarImages& users = CRuzaToolBar::GetUserImages();
        // The user strip is opened here only when the caller did not already pass that same strip
        // as images.
        if (users.GetCount() > 0 && &users != images) {
            CSize drawn(0, 0);
            // User images of another size are drawn at the size of the strip passed in, so both
            // kinds look alike in one menu.
            if (images != NULL && users.GetImageSize() != images->GetImageSize())
                drawn = images->GetImageSize();
            own = users.BeginDraw(ownScope, drawn.cx, drawn.cy, faded) ? &users : NULL;
            strip = own;
        }
    }

    // The hot image stands raised over its shadow.
    const BOOL shadow = paint.highlight && !customizeMode && look->IsShadowHighlightedImage() &&
                        !GetGlobalData().IsHighContrast() && !paint.checked && !paint.disabled;
    const int clipSaved = pDC->SaveDC();
    // Keeps images and fill inside the column, so that an oversized image cannot run into the
    // text.
    pDC->IntersectClipRect(paint.imageRect);
    if (paint.frameImage && !paint.noBackground)
        FillInterior(pDC, paint.frameRect, paint.highlight, TRUE);
    if ((!imageless && showImage && imageIndex >= 0 && strip != NULL) || paint.icon != NULL) {
        const CPoint at(paint.imageRect.left + (paint.imageRect.Width() - paint.imageSize.cx) / 2,
                        paint.imageRect.top + (paint.imageRect.Height() - paint.imageSize.cy) / 2);
        // A mapped icon comes before a user tool's icon, and that before the strip. Only the icon
        // may be drawn without a strip, which is why the strip's pointer is not used until the
        // last branch.
        if (paint.icon != NULL) {
            DrawIcon(pDC, CRect(at, paint.imageSize), paint.icon);
        } else if (CRuzaUserTool* tool = FindUserTool()) {
            tool->DrawToolIcon(pDC, CRect(at, paint.imageSize));
        } else {
            // Images kept at their own size on a scaled screen are narrower
            // than the column: they are centred in it.
            const CPoint place = own == NULL ? UnscaledImagePlace(paint.imageRect, strip->GetImageSize(), at) : at;
            if (shadow) {
                // The shadow goes one pixel down and right, and the image then one pixel up and
                // left over it, leaving the two 2 pixels apart.
                strip->Draw(pDC, place.x + 1, place.y + 1, imageIndex, FALSE, FALSE, FALSE, TRUE);
                strip->Draw(pDC, place.x - 1, place.y - 1, imageIndex);
            } else {
                strip->Draw(pDC, place.x, place.y, imageIndex, FALSE, paint.disabled && grayDisabled, FALSE, FALSE,
                            faded);
            }
        }
        paint.drawn = TRUE;
    }
    // Ends the clipping before the frame steps draw, which go one pixel beyond the column.
    pDC->RestoreDC(clipSaved);
    if (own != NULL)
        own->EndDraw(ownScope);
    // The frame window is asked last, only if nothing else filled the column; its answer decides
    // whether a check mark or system glyph may still follow.
    if (!paint.drawn)
        paint.drawn = MenuFrameDrawsImage(pDC, this, m_pWndParent, paint.imageRect);
}

void CRuzaToolbarMenuButton::DrawImageFrame(CDC* pDC, ItemPaint& paint) {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    // An unchecked item gets a hot frame only round something that was drawn. A checked one gets a
    // pushed frame, and the check or radio mark only if no image takes its place.
    if (!paint.checked) {
        if (!paint.noBackground && paint.drawn && paint.highlight && paint.frameImage)
            look->OnDrawMenuImageRectBorder(pDC, this, paint.frameRect, kButtonStateHot);
    } else {
        if (paint.frameImage) {
            // The marked style is meant for this one border call, so the scope removes it again.
            const StyleScope scope(*this);
            if (paint.highlight && look->IsMarkCheckedMenuImages())
                m_nStyle |= kStyleMarked;
            look->OnDrawMenuImageRectBorder(pDC, this, paint.frameRect, kButtonStatePushed);
        }
        if (!paint.drawn)
            look->OnDrawMenuCheck(pDC, this, paint.frameRect, paint.highlight, m_bRadio);
    }
    // Widens the column by one pixel on each side for DrawSystemGlyph, the only later step that
    // reads it.
    paint.imageRect.InflateRect(1, 0);
}

void CRuzaToolbarMenuButton::DrawSystemGlyph(CDC* pDC, ItemPaint& paint) {
    // System commands such as close or minimize get their glyph only if no image, icon or frame
    // drawing has filled the column.
    const int glyph = paint.drawn ? -1 : MenuSystemGlyph(m_nID);
    if (glyph < 0)
        return;
    if (paint.frameImage && !paint.noBackground)
        FillInterior(pDC, paint.frameRect, paint.highlight, TRUE);
    CRect glyphRect = paint.imageRect;
    glyphRect.DeflateRect(paint.margin, paint.margin);
    CRuzaMenuGlyphImages::DrawCentered(pDC, glyph, glyphRect,
                                       paint.disabled ? CRuzaMenuGlyphImages::stateGrey
                                                      : CRuzaMenuGlyphImages::stateBlack);
    if (paint.highlight && !paint.noBackground && paint.frameImage)
        CRuzaVisualManager::GetInstance()->OnDrawMenuImageRectBorder(pDC, this, paint.frameRect, kButtonStateHot);
    // Tells DrawItemText that the column is occupied, so its highlight must start to the right of
    // it.
    paint.systemGlyph = TRUE;
}

void CRuzaToolbarMenuButton::DrawItemText(CDC* pDC, ItemPaint& paint, BOOL customizeMode) {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const CRect& rect = paint.rect;
    // With a margin of 3 and images 16 wide the frame ends at 23, so this starts at 23 + 2 + 3 =
    // 28 and the text itself, after the indent, at 31.
    CRect textRect(paint.frameRect.right + kMenuTextGap + paint.margin, rect.top, rect.right, rect.bottom);
    if (paint.highlight && !look->IsHighlightWholeMenuItem()) {
        CRect hl(paint.frameRect.left, paint.frameRect.top, rect.right - 1, paint.frameRect.bottom);
        // An occupied image column keeps its own background and the highlight starts just before
        // the text; an empty column is highlighted along with it.
        if (paint.checked || paint.drawn || paint.systemGlyph)
            hl.left = textRect.left - 1;
        if (!paint.noBackground) {
            CBrush* brush = NULL;
            look->OnFillHighlightedMenuItem(pDC, this, hl, brush);
        }
        paint.clrText = look->GetHighlightedMenuItemTextColor(this);
    } else if (paint.highlight && paint.noBackground) {
        paint.clrText = look->GetHighlightedMenuItemTextColor(this);
    }

    CString text = m_strText;
    CString accelerator;
    // The part after the first tab is the shortcut: "Open\tCtrl+O" gives the text "Open" and the
    // shortcut "Ctrl+O".
    const int tab = text.Find(_T('\t'));
    if (tab >= 0) {
        accelerator = text.Mid(tab + 1);
        text = text.Left(tab);
    }
    textRect.left += kMenuTextIndent;
    // Only the item's text is shortened. The shortcut was split off before, so it is drawn in
    // full.
    if (!m_bTextFits)
        text = MenuEllipsis(pDC, text, textRect.Width());
    if (!GetGlobalData().showKeyboardCues && !customizeMode)
        text = MenuStripMnemonics(text);
    const BOOL emboss = paint.disabled && !paint.highlight && look->IsEmbossDisabledButtonText();
    MenuDrawText(pDC, text, textRect, DT_SINGLELINE | DT_VCENTER, paint.clrText, emboss);
    if (!accelerator.IsEmpty()) {
        CRect accelRect = textRect;
        // Leaves the width of one glyph and a small gap free at the right, where the sub-menu
        // arrow goes.
        accelRect.right = rect.right - (CRuzaMenuGlyphImages::GetSize().cx + kMenuAcceleratorGap);
        MenuDrawText(pDC, accelerator, accelRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT, paint.clrText, emboss);
    }
}

void CRuzaToolbarMenuButton::DrawSubMenuArrow(CDC* pDC, ItemPaint& paint) {
    if (m_nID != kMenuCmdSubMenu && !m_bDrawArrow && !m_bMenuOnly)
        return;
    // The arrow is a character of the symbol font, so this step has to come after the texts;
    // DrawMenuItem puts the old font back.
    pDC->SelectObject(&GetGlobalData().fontMarlett);
    const BOOL rtl = m_pWndParent != NULL && m_pWndParent->GetSafeHwnd() != NULL &&
                     (m_pWndParent->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    // Marlett: "4" points right, "3" left, "6" down.
    const CString arrow = m_bMenuOpensDown ? _T("6") : rtl ? _T("3") : _T("4");
    if (IsSplitButton()) {
        CSize extent(0, 0);
        ::GetTextExtentPoint32(pDC->GetSafeHdc(), arrow, arrow.GetLength(), &extent);
        // A split item records the strip under its arrow, as wide as the arrow character and at
        // the right edge. For other items the area stays empty, as OnDraw left it.
        m_rectSplit = paint.rect;
        m_rectSplit.left = m_rectSplit.right - extent.cx;
        CRuzaVisualManager::GetInstance()->OnDrawMenuItemVertSeparator(pDC, this, m_rectSplit, paint.highlight,
                                                                       paint.disabled);
    }
    pDC->SetTextColor(paint.clrText);
    CRect arrowRect = paint.rect;
    pDC->DrawText(arrow, arrowRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}
