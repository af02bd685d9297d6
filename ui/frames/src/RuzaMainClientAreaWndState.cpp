// The client area's saved layout "MDITabsState": storing, and loading in
// two steps, the whole value read and checked into records first, the
// windows closed and rebuilt from them after. A value that does not parse
// closes every child, so that no half-restored layout stays.
#include "ui/frames/RuzaMainClientAreaWnd.h"

#include "afx/mdi.h"
#include "core/archive.h"
#include "core/file.h"
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {
constexpr UINT kRuzaMDIStateFileGrowth = 1024;
constexpr UINT kRuzaMDIStateArchiveBuffer = 4096;
const TCHAR kRuzaMDIStateValue[] = _T("MDITabsState");
const TCHAR kRuzaMDIStatePostfix[] = _T("MDIClientArea");
// Docking bar ids are stored from this data version on.
constexpr int kRuzaMDIStateBarIdSince = 0x90200;
// The smallest bytes one entry can take: a tab entry holds two empty
// strings (a byte each) and four LONGs; a window entry an empty string and
// eleven LONGs (flags, length, two points, a rectangle, show, active).
constexpr UINT kRuzaMDIStateSmallestTab = 2 + 4 * sizeof(LONG);
constexpr UINT kRuzaMDIStateSmallestWindow = 1 + 12 * sizeof(LONG);
// Plain limits of the stored numbers that a sound value never passes.
constexpr LONG kRuzaMDIStateMaxSize = 32767;
constexpr LONG kRuzaMDIStateMaxBorder = 255;

CString RuzaMDIStateKey(LPCTSTR profile, int index) {
    CString key;
    key.Format(_T("%sMDIClientArea-%d"), (LPCTSTR)GetRegistryPath(kRuzaMDIStatePostfix, profile), index);
    return key;
}

// An archive error: a value that does not parse.
[[noreturn]] void RuzaMDIStateCorrupt() {
    AfxThrowArchiveException(CArchiveException::badIndex);
}

struct RuzaMDIStateTab {
    CString name;
    CObject* object = NULL;
    CString label;
    LONG resizeMode = 0;
    LONG back = -1;
    LONG barId = -1;
};

struct RuzaMDIStateTabWnd {
    LONG active = -1;
    LONG activeGroup = 0;
    std::vector<RuzaMDIStateTab> tabs;
    LONG autoColor = 0;
    std::vector<COLORREF> autoColors;
    LONG filesMenu = 0;
    LONG tabSwap = 0;
    LONG borderSize = -1;
    RECT rect{};
};

struct RuzaMDIStateWindow {
    CString name;
    CObject* object = NULL;
    WINDOWPLACEMENT placement{};
    LONG active = 0;
    LONG barId = -1;
};

struct RuzaMDIStateRecord {
    LONG options[8] = {};
    LONG mdiTabs = 0;
    LONG groups = 0;
    LONG shown = 0;
    LONG orientation = 0;
    LONG minGroupSize = 40;
    LONG newGroupZone = 40;
    RuzaMDIStateTabWnd mainTabs;
    std::vector<RuzaMDIStateTabWnd> groupRecords;
    std::vector<RuzaMDIStateWindow> windows;

    RuzaMDIStateRecord() = default;
    RuzaMDIStateRecord(const RuzaMDIStateRecord&) = delete;
    RuzaMDIStateRecord& operator=(const RuzaMDIStateRecord&) = delete;
    // The objects read with the entries (one object may be named twice).
    ~RuzaMDIStateRecord() {
        std::set<CObject*> owned;
        for (RuzaMDIStateTab& tab : mainTabs.tabs) owned.insert(tab.object);
        for (RuzaMDIStateTabWnd& group : groupRecords)
            for (RuzaMDIStateTab& tab : group.tabs) owned.insert(tab.object);
        for (RuzaMDIStateWindow& window : windows) owned.insert(window.object);
        for (CObject* object : owned) delete object;
    }
};

// Reads with the bytes of the value counted: counts are bounded by what is
// left, every number by its range.
class RuzaMDIStateReader {
public:
    RuzaMDIStateReader(CArchive& ar, UINT size) : m_ar(ar), m_size(size) {}

    LONG Long() {
        LONG value = 0;
        m_ar >> value;
        m_used += sizeof(LONG);
        return value;
    }
    LONG Ranged(LONG low, LONG high) {
        const LONG value = Long();
        if (value < low || value > high) RuzaMDIStateCorrupt();
        return value;
    }
    // A BOOL: any value other than 0 is set.
    LONG Flag() { return Long() != 0 ? 1 : 0; }
    CString String() {
        CString text;
        m_ar >> text;
        m_used += 1 + (UINT)text.GetLength();  // at least a length byte and a byte a character
        return text;
    }
    CObject* Object() {
        if (Ranged(0, 1) == 0) return NULL;
        CObject* object = m_ar.ReadObject(NULL);
        m_used += 2;
        return object;
    }
    // A count of entries that each take at least smallest bytes.
    LONG Count(UINT smallest) {
        const LONG count = Long();
        if (count < 0 || (UINT)count > Left() / smallest) RuzaMDIStateCorrupt();
        return count;
    }
    void Rect(RECT& rect) {
        m_ar.EnsureRead(&rect, sizeof(RECT));
        m_used += sizeof(RECT);
    }
    void Point(POINT& point) {
        m_ar.EnsureRead(&point, sizeof(POINT));
        m_used += sizeof(POINT);
    }

private:
    UINT Left() const { return m_used < m_size ? m_size - m_used : 0; }

    CArchive& m_ar;
    UINT m_size;
    UINT m_used = 0;
};

// The bar ids are always written: only data of a known older version lacks
// them. With no data version read (-1) the record is this program's.
BOOL RuzaMDIStateBarIds() { return RuzaWrittenFieldPresent(kRuzaMDIStateBarIdSince); }

void RuzaMDIStateReadTabWnd(RuzaMDIStateReader& in, RuzaMDIStateTabWnd& record) {
    const LONG count = in.Count(kRuzaMDIStateSmallestTab);
    record.active = in.Long();  // limited to the last tab when applied
    record.activeGroup = in.Flag();
    record.tabs.resize((size_t)count);
    const BOOL barIds = RuzaMDIStateBarIds();
    for (RuzaMDIStateTab& tab : record.tabs) {
        tab.name = in.String();
        tab.object = in.Object();
        tab.label = in.String();
        tab.resizeMode = in.Ranged(0, 2);
        tab.back = in.Long();
        tab.barId = barIds ? in.Long() : -1;
    }
    record.autoColor = in.Flag();
    const LONG colours = in.Count(sizeof(LONG));
    record.autoColors.resize((size_t)colours);
    for (COLORREF& colour : record.autoColors) colour = (COLORREF)in.Long();
    record.filesMenu = in.Flag();
    record.tabSwap = in.Flag();
    record.borderSize = in.Ranged(-1, kRuzaMDIStateMaxBorder);
    in.Rect(record.rect);
}

void RuzaMDIStateReadWindows(RuzaMDIStateReader& in, std::vector<RuzaMDIStateWindow>& windows) {
    const LONG count = in.Count(kRuzaMDIStateSmallestWindow);
    windows.resize((size_t)count);
    const BOOL barIds = RuzaMDIStateBarIds();
    for (RuzaMDIStateWindow& window : windows) {
        window.name = in.String();
        window.object = in.Object();
        window.placement.flags = (UINT)in.Long();
        window.placement.length = (UINT)in.Ranged(sizeof(WINDOWPLACEMENT), sizeof(WINDOWPLACEMENT));
        in.Point(window.placement.ptMaxPosition);
        in.Point(window.placement.ptMinPosition);
        in.Rect(window.placement.rcNormalPosition);
        window.placement.showCmd = (UINT)in.Ranged(SW_HIDE, SW_MAX);
        window.active = in.Flag();
        window.barId = barIds ? in.Long() : -1;
    }
}

// The whole value into a record; throws for a value that does not parse.
void RuzaMDIStateRead(CArchive& ar, UINT size, RuzaMDIStateRecord& record) {
    RuzaMDIStateReader in(ar, size);
    record.options[0] = in.Ranged(CRuzaBaseTabWnd::LOCATION_BOTTOM, CRuzaBaseTabWnd::LOCATION_TOP);
    record.options[1] = in.Ranged(CRuzaTabWnd::STYLE_3D, CRuzaTabWnd::STYLE_POINTER);
    record.options[2] = in.Flag();  // close button
    record.options[3] = in.Flag();  // tab icons
    record.options[4] = in.Flag();  // auto colour
    record.options[5] = in.Flag();  // active files menu
    record.options[6] = in.Flag();  // tab swap
    record.options[7] = in.Ranged(-1, kRuzaMDIStateMaxBorder);
    record.mdiTabs = in.Flag();
    record.groups = in.Flag();
    record.shown = in.Flag();
    record.orientation = in.Ranged(0, 2);
    record.minGroupSize = in.Ranged(0, kRuzaMDIStateMaxSize);
    record.newGroupZone = in.Ranged(0, kRuzaMDIStateMaxSize);
    if (record.mdiTabs) {
        RuzaMDIStateReadTabWnd(in, record.mainTabs);
    } else if (record.groups) {
        const LONG count = in.Count(8 * sizeof(LONG) + sizeof(RECT));  // a record without tabs
        record.groupRecords.resize((size_t)count);
        for (RuzaMDIStateTabWnd& group : record.groupRecords) RuzaMDIStateReadTabWnd(in, group);
    } else {
        RuzaMDIStateReadWindows(in, record.windows);
    }
}
}  // namespace

// Applies a checked record to the client area and its frame.
struct RuzaMDIStateApply {
    CRuzaMainClientAreaWnd& client;
    CRuzaMDIFrameWnd* frame;

    // The tabbed document of the frame's docking bar of that id; a tab of a
    // tabbed bar leaves it. NULL when there is no such bar or no child.
    CRuzaMDIChildWnd* FromBar(LONG barId) {
        if (frame == NULL) return NULL;
        auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, frame->GetControlBar((UINT)barId));
        if (bar == NULL || bar->GetSafeHwnd() == NULL) return NULL;
        HWND tab = NULL;
        CRuzaBaseTabWnd* tabs = bar->IsTabbed() ? bar->GetParentTabWnd(tab) : NULL;
        auto* tabbed = tabs != NULL ? DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, tabs->GetParent()) : NULL;
        if (tabbed != NULL) bar->DetachFromTabbedBar();
        const CRuzaWindowGuard guardBar(bar);
        CRuzaMDIChildWnd* child = frame->ControlBarToTabbedDocument(bar);
        if (child != NULL && tabbed != NULL && CRuzaWindowGuard::HasLiveWindow(tabbed) && guardBar.IsAlive())
            tabbed->RemoveControlBar(bar);
        return child;
    }

    // A tab entry's window: a tabbed document by its bar, a document not
    // opened yet, or a further window of one opened before.
    CRuzaMDIChildWnd* OpenTab(const RuzaMDIStateTab& entry) {
        if (entry.name.IsEmpty()) return entry.barId != -1 ? FromBar(entry.barId) : NULL;
        return Open(entry.name, entry.object);
    }

    // A window for a stored entry, or NULL when it cannot be made.
    CRuzaMDIChildWnd* Open(const CString& name, CObject* object) {
        if (frame == NULL || name.IsEmpty()) return NULL;
        if (client.m_lstRestoredDocuments.Find(name) == NULL) {
            CRuzaMDIChildWnd* child = frame->CreateDocumentWindow(name, object);
            client.m_lstRestoredDocuments.AddTail(name);
            return child;
        }
        return frame->CreateNewWindow(name, object);
    }

    void TabWnd(const RuzaMDIStateTabWnd& record, CRuzaTabWnd* tab, BOOL isGroup) {
        const CRuzaWindowGuard guard(&client);
        if (record.activeGroup) {
            for (POSITION pos = client.m_lstGroups.GetHeadPosition(); pos != NULL;) {
                auto* other = static_cast<CRuzaTabWnd*>(client.m_lstGroups.GetNext(pos));
                if (other->IsActiveTabGroup()) {
                    other->SetActiveTabGroup(FALSE);
                    other->InvalidateTab(other->GetActiveTab());
                }
            }
            tab->SetActiveTabGroup(TRUE);
        }
        // The colour table first: setting it clears every tab's colour.
        tab->EnableAutoColor(record.autoColor);
        if (!record.autoColors.empty()) {
            CArray<COLORREF, COLORREF> colours;
            for (COLORREF colour : record.autoColors) colours.Add(colour);
            tab->SetAutoColors(colours);
        }
        for (const RuzaMDIStateTab& entry : record.tabs) {
            tab->SetResizeMode((int)entry.resizeMode);
            CRuzaMDIChildWnd* child = OpenTab(entry);
            if (!guard.IsAlive()) return;
            if (!CRuzaWindowGuard::HasLiveWindow(child)) continue;
            const int existing = tab->GetTabFromHwnd(child->GetSafeHwnd());
            if (existing < 0) tab->AddTab(child, entry.label, (UINT)-1, TRUE);
            const int index = tab->GetTabFromHwnd(child->GetSafeHwnd());
            if (index < 0) continue;
            tab->SetTabLabel(index, entry.label);
            tab->SetTabBkColor(index, (COLORREF)entry.back);
            if (isGroup) child->SetRelatedTabGroup(tab);
        }
        tab->EnableActiveFilesMenu(record.filesMenu);
        tab->EnableTabSwap(record.tabSwap);
        tab->SetTabBorderSize((int)record.borderSize, TRUE);
        client.m_options.m_bAutoColor = record.autoColor;
        client.m_options.m_bDocumentMenu = record.filesMenu;
        client.m_options.m_bEnableTabSwap = record.tabSwap;
        client.m_options.m_nTabBorderSize = (int)record.borderSize;
        CRect rect(record.rect);
        if (CWnd* parent = tab->GetParent()) parent->ScreenToClient(rect);
        tab->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        if (tab->GetTabsNum() > 0) tab->SetActiveTab(std::min((int)record.active, tab->GetTabsNum() - 1));
    }

    void Windows(const std::vector<RuzaMDIStateWindow>& windows) {
        const CRuzaWindowGuard guard(&client);
        BOOL maximized = FALSE;
        HWND active = NULL;
        for (const RuzaMDIStateWindow& entry : windows) {
            // A plain window is a further window of its document.
            CRuzaMDIChildWnd* child = entry.barId != -1 ? FromBar(entry.barId)
                                      : frame != NULL && !entry.name.IsEmpty()
                                          ? frame->CreateNewWindow(entry.name, entry.object)
                                          : NULL;
            if (!guard.IsAlive()) return;
            if (!CRuzaWindowGuard::HasLiveWindow(child)) continue;
            WINDOWPLACEMENT placement = entry.placement;
            if (maximized) placement.showCmd = SW_SHOWMAXIMIZED;
            FitPlacement(placement);
            child->SetWindowPlacement(&placement);
            if (placement.showCmd == SW_SHOWMAXIMIZED) {
                child->ShowWindow(SW_SHOWMAXIMIZED);
                maximized = TRUE;
            }
            if (entry.active) active = child->GetSafeHwnd();
        }
        if (active != NULL && ::IsWindow(active)) client.SendMessage(WM_MDIACTIVATE, (WPARAM)active, 0);
    }

    // A stored normal rectangle is kept as it is; one turned inside out or
    // beyond the window coordinates is put inside the client instead, at
    // least the minimum tracking size and at most the client's size.
    void FitPlacement(WINDOWPLACEMENT& placement) {
        CRect& rect = reinterpret_cast<CRect&>(placement.rcNormalPosition);
        auto inRange = [](long long value) { return value >= -kRuzaMDIStateMaxSize && value <= kRuzaMDIStateMaxSize; };
        if (rect.left < rect.right && rect.top < rect.bottom && inRange(rect.left) && inRange(rect.top) &&
            inRange(rect.right) && inRange(rect.bottom) && inRange((long long)rect.right - rect.left) &&
            inRange((long long)rect.bottom - rect.top))
            return;
        CRect area;
        client.GetClientRect(area);
        if (area.IsRectEmpty()) return;
        const int minWidth = std::min((int)::GetSystemMetrics(SM_CXMINTRACK), area.Width());
        const int minHeight = std::min((int)::GetSystemMetrics(SM_CYMINTRACK), area.Height());
        const long long width = std::clamp<long long>((long long)rect.right - rect.left, minWidth, area.Width());
        const long long height = std::clamp<long long>((long long)rect.bottom - rect.top, minHeight, area.Height());
        const long long left = std::clamp<long long>(rect.left, area.left, area.right - width);
        const long long top = std::clamp<long long>(rect.top, area.top, area.bottom - height);
        rect.SetRect((int)left, (int)top, (int)(left + width), (int)(top + height));
    }

    // The record's mode with its tabs, groups or windows. FALSE when the
    // client area went meanwhile.
    BOOL Mode(const RuzaMDIStateRecord& record, const CRuzaMDITabOptions& options) {
        const CRuzaWindowGuard guard(&client);
        if (record.mdiTabs) {
            client.m_options = options;
            client.ApplyMDITabOptions(&client.m_wndTab);
            TabWnd(record.mainTabs, &client.m_wndTab, FALSE);
            if (!guard.IsAlive()) return FALSE;
            client.m_bRestoring = FALSE;
            client.EnableMDITabs(TRUE, client.m_options);
            if (!guard.IsAlive()) return FALSE;
            client.m_bRestoring = TRUE;
        } else if (record.groups) {
            // The groups are made with the stored options; each group's
            // record stores its own into them, which the mode then keeps.
            client.m_options = options;
            client.m_bTabbedGroups = TRUE;
            if (!Groups(record.groupRecords)) return FALSE;
            client.m_bRestoring = FALSE;
            const CRuzaMDITabOptions restored = client.m_options;
            client.EnableMDITabbedGroups(TRUE, restored);
            if (!guard.IsAlive()) return FALSE;
            client.m_bRestoring = TRUE;
        } else {
            Windows(record.windows);
            if (!guard.IsAlive()) return FALSE;
        }
        return TRUE;
    }

    // The tab groups, each with its documents. FALSE when the client area
    // went meanwhile.
    BOOL Groups(const std::vector<RuzaMDIStateTabWnd>& groupRecords) {
        const CRuzaWindowGuard guard(&client);
        for (const RuzaMDIStateTabWnd& groupRecord : groupRecords) {
            // A group that cannot be made is left out; its documents stay closed.
            CRuzaTabWnd* group = client.CreateTabWnd(NULL);
            if (group == NULL) continue;
            TabWnd(groupRecord, group, TRUE);
            if (!guard.IsAlive()) return FALSE;
            if (group->GetTabsNum() == 0) {
                CImageList* icons = NULL;
                if (client.m_mapGroupIcons.Lookup(group->GetSafeHwnd(), icons)) {
                    delete icons;
                    client.m_mapGroupIcons.RemoveKey(group->GetSafeHwnd());
                }
                group->DestroyWindow();
                delete group;
                continue;
            }
            client.m_lstGroups.AddTail(group);
        }
        if (!client.m_lstGroups.IsEmpty()) static_cast<CRuzaTabWnd*>(client.m_lstGroups.GetTail())->SetResizeMode(0);
        if (client.m_lstGroups.GetCount() < 2) client.m_nGroupOrientation = 0;
        return TRUE;
    }

    // The restored tabs laid out and their active child activated.
    void Show() {
        const CRuzaWindowGuard guard(&client);
        if (client.m_bTabbedGroups) {
            client.UpdateTabGroups(TRUE);
            if (!guard.IsAlive()) return;
            for (POSITION pos = client.m_lstGroups.GetHeadPosition(); pos != NULL;)
                static_cast<CRuzaTabWnd*>(client.m_lstGroups.GetNext(pos))->RecalcLayout();
            if (CRuzaTabWnd* active = client.GetActiveTabGroup()) {
                if (CWnd* wnd = active->GetActiveWnd())
                    ::PostMessage(client.m_hWnd, WM_MDIACTIVATE, (WPARAM)wnd->GetSafeHwnd(), 0);
            }
        }
        if (client.m_bMDITabs) {
            client.UpdateTabs(TRUE);
            if (client.m_wndTab.GetSafeHwnd() != NULL) client.m_wndTab.RecalcLayout();
            // The saved active tab's child becomes the active child.
            if (CWnd* active = client.m_wndTab.GetActiveWnd())
                ::SendMessage(client.m_hWnd, WM_MDIACTIVATE, (WPARAM)active->GetSafeHwnd(), 0);
        }
        if (CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, client.GetParent())) frame->RecalcLayout();
    }
};

// ---- storing

namespace {
// The id of the docking bar the child shows as a tabbed document; -1 for none.
LONG RuzaMDIStateBarIdOf(CRuzaMDIChildWnd* child) {
    CRuzaDockingControlBar* bar = child != NULL ? child->GetTabbedControlBar() : NULL;
    return bar != NULL && CRuzaWindowGuard::HasLiveWindow(bar) ? (LONG)bar->GetDlgCtrlID() : -1;
}
}  // namespace

void CRuzaMainClientAreaWnd::StoreTabWnd(CArchive& ar, CRuzaTabWnd* tab) {
    int count = tab->GetTabsNum();
    if (tab->IsNewTabEnabled() && count > 0 && tab->IsNewTabPlaceholder(count - 1)) --count;
    ar << (LONG)count;
    ar << (LONG)tab->GetActiveTab();
    ar << (LONG)tab->IsActiveTabGroup();
    for (int i = 0; i < count; ++i) {
        auto* child = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, tab->GetTabWnd(i));
        CObject* object = NULL;
        LPCTSTR name = child != NULL ? child->GetDocumentName(&object) : NULL;
        ar << CString(name != NULL ? name : _T(""));
        ar << (LONG)(object != NULL ? 1 : 0);
        if (object != NULL) {
            ar.WriteObject(object);
            delete object;
        }
        CString label;
        tab->GetTabLabel(i, label);
        ar << label;
        ar << (LONG)tab->GetResizeMode();
        ar << (LONG)tab->GetTabBkColor(i);
        ar << RuzaMDIStateBarIdOf(child);
    }
    ar << (LONG)tab->IsAutoColor();
    const CArray<COLORREF, COLORREF>& colours = tab->GetAutoColors();
    ar << (LONG)colours.GetSize();
    for (int i = 0; i < colours.GetSize(); ++i) ar << (LONG)colours[i];
    ar << (LONG)tab->IsActiveFilesMenu();
    ar << (LONG)tab->IsTabSwapEnabled();
    ar << (LONG)tab->GetTabBorderSize();
    CRect rect;
    tab->GetWindowRect(rect);
    RECT raw = rect;
    ar.Write(&raw, sizeof(RECT));
}

void CRuzaMainClientAreaWnd::StoreMDIWindows(CArchive& ar) {
    // Bottom-most first.
    CArray<CRuzaMDIChildWnd*, CRuzaMDIChildWnd*> children;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT))
        if (auto* mdi = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, CWnd::FromHandlePermanent(child))) children.InsertAt(0, mdi);
    struct Entry {
        CString name;
        CObject* object;
        CRuzaMDIChildWnd* child;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < children.GetSize(); ++i) {
        CObject* object = NULL;
        LPCTSTR name = children[i]->GetDocumentName(&object);
        if (name == NULL || *name == 0) {
            delete object;
            continue;
        }
        entries.push_back({name, object, children[i]});
    }
    const HWND active = (HWND)::SendMessage(m_hWnd, WM_MDIGETACTIVE, 0, 0);
    ar << (LONG)entries.size();
    for (Entry& entry : entries) {
        ar << entry.name;
        ar << (LONG)(entry.object != NULL ? 1 : 0);
        if (entry.object != NULL) {
            ar.WriteObject(entry.object);
            delete entry.object;
        }
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(WINDOWPLACEMENT);
        entry.child->GetWindowPlacement(&placement);
        ar << (LONG)placement.flags;
        ar << (LONG)sizeof(WINDOWPLACEMENT);
        ar.Write(&placement.ptMaxPosition, sizeof(POINT));
        ar.Write(&placement.ptMinPosition, sizeof(POINT));
        ar.Write(&placement.rcNormalPosition, sizeof(RECT));
        ar << (LONG)placement.showCmd;
        ar << (LONG)(entry.child->GetSafeHwnd() == active ? 1 : 0);
        ar << RuzaMDIStateBarIdOf(entry.child);
    }
}

void CRuzaMainClientAreaWnd::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << (LONG)m_options.m_nTabsLocation << (LONG)m_options.m_style << (LONG)m_options.m_bTabCloseButton
           << (LONG)m_options.m_bTabIcons << (LONG)m_options.m_bAutoColor << (LONG)m_options.m_bDocumentMenu
           << (LONG)m_options.m_bEnableTabSwap << (LONG)m_options.m_nTabBorderSize;
        ar << (LONG)m_bMDITabs << (LONG)m_bTabbedGroups << (LONG)m_bTabsShown << (LONG)m_nGroupOrientation
           << (LONG)m_nMinGroupSize << (LONG)m_nNewGroupZone;
        if (m_bMDITabs) {
            StoreTabWnd(ar, &m_wndTab);
        } else if (m_bTabbedGroups) {
            ar << (LONG)m_lstGroups.GetCount();
            for (POSITION pos = m_lstGroups.GetHeadPosition(); pos != NULL;)
                StoreTabWnd(ar, static_cast<CRuzaTabWnd*>(m_lstGroups.GetNext(pos)));
        } else {
            StoreMDIWindows(ar);
        }
        return;
    }
    CFile* file = ar.GetFile();
    const ULONGLONG length = file != NULL ? file->GetLength() : 0;
    RuzaMDIStateRecord record;
    RuzaMDIStateRead(ar, (UINT)std::min<ULONGLONG>(length, 0x7FFFFFFF), record);

    CRuzaMDITabOptions options = m_options;
    options.m_nTabsLocation = (int)record.options[0];
    options.m_style = (int)record.options[1];
    options.m_bTabCloseButton = record.options[2];
    options.m_bTabIcons = record.options[3];
    options.m_bAutoColor = record.options[4];
    options.m_bDocumentMenu = record.options[5];
    options.m_bEnableTabSwap = record.options[6];
    options.m_nTabBorderSize = (int)record.options[7];

    const CRuzaWindowGuard guard(this);
    CloseAllWindows(NULL);
    if (!guard.IsAlive()) return;
    m_lstRestoredDocuments.RemoveAll();
    m_bRestoring = TRUE;
    m_bMDITabs = record.mdiTabs;
    m_bTabsShown = record.shown;
    m_nGroupOrientation = (int)record.orientation;
    m_nMinGroupSize = (int)record.minGroupSize;
    m_nNewGroupZone = (int)record.newGroupZone;
    RuzaMDIStateApply apply{*this, DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, GetParent())};
    if (!apply.Mode(record, options)) return;
    m_bRestoring = FALSE;
    apply.Show();
}

// ---- the registry value

BOOL CRuzaMainClientAreaWnd::SaveState(LPCTSTR profile, int index) {
    BOOL written = FALSE;
    try {
        CMemFile file(kRuzaMDIStateFileGrowth);
        {
            CArchive ar(&file, CArchive::store, kRuzaMDIStateArchiveBuffer);
            Serialize(ar);
            ar.Flush();
            ar.Close();
        }
        const UINT size = (UINT)file.GetLength();
        BYTE* bytes = file.Detach();
        if (bytes != NULL && size > 0) {
            CRuzaRegistryHolder holder;
            CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
            written = registry.CreateKey(RuzaMDIStateKey(profile, index)) &&
                      registry.WriteBinary(kRuzaMDIStateValue, bytes, size);
        }
        free(bytes);
    } catch (CException* e) {
        e->Delete();
        written = FALSE;
    }
    return written;
}

BOOL CRuzaMainClientAreaWnd::LoadState(LPCTSTR profile, int index) {
    LPBYTE bytes = NULL;
    UINT size = 0;
    {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
        if (!registry.Open(RuzaMDIStateKey(profile, index)) ||
            !registry.ReadBinary(kRuzaMDIStateValue, &bytes, &size)) {
            delete[] bytes;
            return FALSE;
        }
    }
    // The whole value is checked before any window changes: a value that
    // does not parse (an empty one too) only closes the open children.
    if (bytes == NULL || size == 0) {
        delete[] bytes;
        CloseAllWindows(NULL);
        return FALSE;
    }
    {
        RuzaMDIStateRecord record;
        BOOL parsed = FALSE;
        try {
            CMemFile file(bytes, size);
            CArchive ar(&file, CArchive::load, kRuzaMDIStateArchiveBuffer);
            RuzaMDIStateRead(ar, size, record);
            parsed = TRUE;
        } catch (CException* e) {
            e->Delete();
        }
        if (!parsed) {
            delete[] bytes;
            CloseAllWindows(NULL);
            return FALSE;
        }
    }
    BOOL loaded = FALSE;
    const CRuzaWindowGuard guard(this);
    try {
        CMemFile file(bytes, size);
        CArchive ar(&file, CArchive::load, kRuzaMDIStateArchiveBuffer);
        Serialize(ar);
        loaded = TRUE;
    } catch (CException* e) {
        e->Delete();
    }
    delete[] bytes;
    if (guard.IsAlive()) {
        m_bRestoring = FALSE;
        if (!loaded) CloseAllWindows(NULL);
    }
    return loaded;
}
