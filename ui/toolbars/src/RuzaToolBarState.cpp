// The toolbar's state: its archive, its registry key, and the original and
// reset buttons that carry a changed toolbar resource into a customised
// bar.
#include "ui/toolbars/RuzaToolBar.h"

#include "core/file.h"
#include "ui/toolbars/RuzaDockPlaces.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaMenuHash.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaFrameSite.h"

#include <algorithm>

namespace {

const TCHAR kToolbarStateKeyName[] = _T("VERUdavOdu");
const TCHAR kToolbarParametersKeyName[] = _T("VERUdavoduParameters");
const TCHAR kValueName[] = _T("Name");
const TCHAR kValueButtons[] = _T("Buttons");
const TCHAR kValueOriginalItems[] = _T("OriginalItems");
const TCHAR kValueResetItems[] = _T("OrigResetItems");
const TCHAR kValueLargeIcons[] = _T("LargeIcons");

// The MRU width is missing only from data of versions up to 0x601FF.
constexpr int kDataVersionMruWidth = 0x60200;
constexpr UINT kStateGrowBytes = 1024;
constexpr int kStateArchiveBuffer = 4096;
// Style bits a loaded button never keeps.
constexpr UINT kTransientStyles = CRuzaToolbarButton::kStyleChecked | CRuzaToolbarButton::kStylePressed;
constexpr UINT kResizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;  // 0x16

// The MRU width is always written, so only data of a known older version
// lacks it: without a workspace, or with no data version read (-1), the
// bytes are this program's. The menu hash always carries it.
BOOL ToolbarStateHasMRUWidth() {
    return g_RuzaMenuHash.IsInProgress() || RuzaWrittenFieldPresent(kDataVersionMruWidth);
}

// Deletes every object of a list it guards when the scope ends.
class COwnedList {
public:
    CObList list;
    COwnedList() = default;
    COwnedList(const COwnedList&) = delete;
    COwnedList& operator=(const COwnedList&) = delete;
    ~COwnedList() { Clear(); }
    void Clear() {
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
};

enum class ListRead { Usable, Unusable };

// The bar whose LoadState lays its buttons out once at the end: its archive
// read leaves the placing to it.
const CRuzaToolBar* g_layoutAfterLoad = NULL;

class CLayoutAfterLoad {
public:
    explicit CLayoutAfterLoad(const CRuzaToolBar* bar) : m_previous(g_layoutAfterLoad) { g_layoutAfterLoad = bar; }
    ~CLayoutAfterLoad() { g_layoutAfterLoad = m_previous; }
    CLayoutAfterLoad(const CLayoutAfterLoad&) = delete;
    CLayoutAfterLoad& operator=(const CLayoutAfterLoad&) = delete;

private:
    const CRuzaToolBar* m_previous;
};

// The bar's archive holds these buttons; the customize button is made by
// the bar, never stored.
BOOL IsStorable(const CRuzaToolbarButton& button) {
    return button.CanBeStored() && !button.IsKindOf(RUNTIME_CLASS(CCustomizeButton));
}

// Reads a list in the platform's list layout whose every element must be a
// button the archive makes anew. A null entry, a class that is no button
// (or, with storableOnly, a button that is never stored) and a second
// reference to an object read before (it would be owned twice) make the
// list unusable; reading stops there, since the bytes of an unknown object
// cannot be skipped. The objects read so far are in `out` (the caller owns
// them) also when the archive throws.
ListRead ReadButtonList(CArchive& ar, CObList& out, BOOL storableOnly) {
    DWORD_PTR count = ar.ReadCount();
    while (count-- > 0) {
        UINT schema = (UINT)-1;
        DWORD tag = 0;
        CRuntimeClass* cls = ar.ReadClass(NULL, &schema, &tag);
        if (cls == NULL)
            return ListRead::Unusable;  // null entry or a reference
        if (cls->m_pfnCreateObject == NULL || !cls->IsDerivedFrom(RUNTIME_CLASS(CRuzaToolbarButton)))
            return ListRead::Unusable;
        CObject* object = cls->CreateObject();
        if (object == NULL)
            AfxThrowMemoryException();
        ar.MapObject(object);
        ar.SetObjectSchema(schema);
        try {
            object->Serialize(ar);
        } catch (CException*) {
            delete object;  // read in part: not one of the list's buttons
            throw;
        }
        out.AddTail(object);
        if (storableOnly && !IsStorable(*static_cast<CRuzaToolbarButton*>(object)))
            return ListRead::Unusable;
    }
    return ListRead::Usable;
}

// A button list stored as a registry value; FALSE (and `out` empty) when
// the value is missing, corrupt or unusable.
BOOL ReadRegistryButtonList(CRuzaRegistry& registry, LPCTSTR name, COwnedList& out) {
    out.Clear();
    LPBYTE bytes = NULL;
    UINT size = 0;
    if (!registry.ReadBinary(name, &bytes, &size) || bytes == NULL)
        return FALSE;
    BOOL usable = FALSE;
    try {
        CMemFile file(bytes, size);
        CArchive ar(&file, CArchive::load, kStateArchiveBuffer);
        usable = ReadButtonList(ar, out.list, FALSE) == ListRead::Usable;
    } catch (CException* e) {
        e->Delete();
        usable = FALSE;
    }
    delete[] bytes;
    if (!usable)
        out.Clear();
    return usable;
}

BOOL IsKeepingOriginalItems() {
    const CRuzaAppWorkspace* workspace = GetAppWorkspace();
    return workspace != NULL && workspace->m_bKeepOriginalItems;
}

BOOL ContainsEqual(const CObList& list, const CRuzaToolbarButton& button) {
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        if (static_cast<const CRuzaToolbarButton*>(list.GetNext(pos))->CompareWith(button))
            return TRUE;
    }
    return FALSE;
}

CRuzaToolbarButton* CopyButton(const CRuzaToolbarButton& button) {
    auto* copy = static_cast<CRuzaToolbarButton*>(button.GetRuntimeClass()->CreateObject());
    if (copy != NULL)
        copy->CopyFrom(button);
    return copy;
}

}  // namespace

// ---------------------------------------------------------------- archive

void CRuzaToolBar::Serialize(CArchive& ar) {
    CRuzaBaseToolBar::Serialize(ar);
    if (m_bLocked)
        return;
    if (ar.IsStoring())
        StoreToolbarPart(ar);
    else
        LoadToolbarPart(ar);
}

void CRuzaToolBar::StoreToolbarPart(CArchive& ar) {
    CObList storable;  // borrowed pointers
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (IsStorable(*button))
            storable.AddTail(button);
    }
    storable.Serialize(ar);
    CString title;
    if (GetSafeHwnd() != NULL)
        GetWindowText(title);
    // The MRU width is always written, though read only under the gate:
    // stored data keeps this layout.
    ar << (LONG)m_bTextLabels << title << (LONG)m_nMRUWidth;
}

void CRuzaToolBar::RemoveAllButtonsButCustomize() {
    CCustomizeButton* customize = m_pCustomizeBtn;
    if (customize != NULL) {
        if (POSITION pos = m_Buttons.Find(customize))
            m_Buttons.RemoveAt(pos);
        m_pCustomizeBtn = NULL;
    }
    RemoveAllButtons();
    if (customize != NULL) {
        m_Buttons.AddTail(customize);
        m_pCustomizeBtn = customize;
    }
}

void CRuzaToolBar::LoadToolbarPart(CArchive& ar) {
    // An archive that ends early ends this part quietly; what was read
    // before stays: the buttons read whole, then each value in turn.
    COwnedList loaded;
    ListRead read = ListRead::Usable;
    BOOL cut = FALSE;
    try {
        read = ReadButtonList(ar, loaded.list, TRUE);
    } catch (CException* e) {
        e->Delete();
        cut = TRUE;
    }
    if (!cut && read == ListRead::Unusable) {
        // An unusable list is corrupt data, reported as such: LoadState
        // then restores the resource's bar without applying the stored
        // resource changes to it (the buttons added since would be added a
        // second time), and the menu hash imports the menu anew.
        loaded.Clear();
        AfxThrowArchiveException(CArchiveException::badClass, NULL);
    }

    // The customize button stays the same object and the last button.
    RemoveAllButtonsButCustomize();
    const POSITION customizeAt = m_pCustomizeBtn != NULL ? m_Buttons.GetTailPosition() : NULL;
    while (!loaded.list.IsEmpty()) {
        auto* button = static_cast<CRuzaToolbarButton*>(loaded.list.RemoveHead());
        button->m_nStyle &= ~kTransientStyles;
        if (customizeAt != NULL)
            m_Buttons.InsertBefore(customizeAt, button);
        else
            m_Buttons.AddTail(button);
        button->OnChangeParentWnd(this);
    }
    if (cut) {
        if (g_layoutAfterLoad != this)
            AdjustLocations();
        return;
    }
    try {
        LoadToolbarValues(ar);
    } catch (CException* e) {
        e->Delete();
    }
}

void CRuzaToolBar::LoadToolbarValues(CArchive& ar) {
    LONG labels = 0;
    BOOL labelsRead = FALSE;
    try {
        ar >> labels;
        labelsRead = TRUE;
    } catch (CException*) {
        // The buttons are in place: they are laid out all the same.
        if (g_layoutAfterLoad != this)
            AdjustLocations();
        throw;
    }
    if (labelsRead && AllowShowTextLabels())
        m_bTextLabels = labels != 0;
    if (g_layoutAfterLoad != this)
        AdjustLocations();

    CString title;
    ar >> title;
    if (GetSafeHwnd() != NULL)
        SetWindowText(title);
    for (POSITION pos = m_lstUnpermittedCommands.GetHeadPosition(); pos != NULL;) {
        const int index = CommandToIndex(m_lstUnpermittedCommands.GetNext(pos), 0);
        if (index >= 0)
            RemoveButton(index);
    }
    if (ToolbarStateHasMRUWidth()) {
        LONG width = 0;
        ar >> width;
        m_nMRUWidth = (int)width;
    }
}

// ---------------------------------------------------------------- registry

BOOL CRuzaToolBar::SaveState(LPCTSTR profile, int index, UINT id) {
    const CString path = GetRegistryPath(g_strRuzaToolbarProfile, profile);
    BOOL buttonsWritten = FALSE;
    if (!path.IsEmpty()) {
        BYTE* bytes = NULL;
        UINT size = 0;
        try {
            CMemFile file(kStateGrowBytes);
            {
                CArchive ar(&file, CArchive::store, kStateArchiveBuffer);
                Serialize(ar);
                ar.Close();
            }
            size = (UINT)file.GetLength();
            bytes = file.Detach();
        } catch (CException* e) {
            // Out of memory (or a button that cannot be written): the
            // toolbar values are skipped, the base parts still saved.
            e->Delete();
            free(bytes);
            bytes = NULL;
        }
        if (bytes != NULL) {
            const CString key = BuildStateKey(path, kToolbarStateKeyName, index, id, (int)GetDlgCtrlID());
            CRuzaRegistryHolder holder;
            CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
            if (registry.CreateKey(key)) {
                if (GetSafeHwnd() != NULL) {
                    CString name;
                    GetWindowText(name);
                    registry.WriteString(kValueName, name);
                }
                buttonsWritten = registry.WriteBinary(kValueButtons, bytes, size);
                if (buttonsWritten && IsKeepingOriginalItems())
                    SaveOriginalState(registry);
                SaveResetState(registry);
            }
            free(bytes);
        }
    }
    const BOOL baseWritten = CRuzaControlBar::SaveState(profile, index, id);
    // A "Buttons" value that was not written is a failure, not a success.
    return buttonsWritten && baseWritten;
}

BOOL CRuzaToolBar::LoadState(LPCTSTR profile, int index, UINT id) {
    const CString path = GetRegistryPath(g_strRuzaToolbarProfile, profile);
    const CString key = BuildStateKey(path, kToolbarStateKeyName, index, id, (int)GetDlgCtrlID());
    {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
        if (!registry.Open(key))
            return FALSE;
        LPBYTE bytes = NULL;
        UINT size = 0;
        if (!registry.ReadBinary(kValueButtons, &bytes, &size) || bytes == NULL)
            return FALSE;
        BOOL loaded = FALSE;
        BOOL corrupt = FALSE;
        try {
            CMemFile file(bytes, size);
            CArchive ar(&file, CArchive::load, kStateArchiveBuffer);
            const CLayoutAfterLoad deferred(this);
            Serialize(ar);
            loaded = TRUE;
        } catch (CMemoryException* e) {
            e->Delete();
        } catch (CException* e) {
            e->Delete();
            corrupt = TRUE;
        }
        delete[] bytes;
        if (corrupt) {
            RemoveAllButtonsButCustomize();
            if (CanBeRestored())
                RestoreOriginalState();
        }
        LoadResetState(registry);
        if (loaded && IsKeepingOriginalItems())
            LoadLastOriginalState(registry);
    }
    const BOOL result = CRuzaControlBar::LoadState(profile, index, id);

    AdjustLayout();
    if (m_pParentDockBar != NULL && m_pDockBarRow != NULL && !IsFloating()) {
        const BOOL horz = IsHorizontal();
        const CSize size = CalcFixedLayout(TRUE, horz);
        m_pParentDockBar->SetEdgeRowHeight(m_pDockBarRow, horz ? size.cy : size.cx, TRUE);
    }
    return result;
}

BOOL CRuzaToolBar::RemoveStateFromRegistry(LPCTSTR profile, int index, UINT id) {
    const CString path = GetRegistryPath(g_strRuzaToolbarProfile, profile);
    const CString key = BuildStateKey(path, kToolbarStateKeyName, index, id, (int)GetDlgCtrlID());
    CRuzaRegistryHolder holder;
    return holder.Create(FALSE, FALSE).DeleteKey(key, FALSE);
}

BOOL CRuzaToolBar::LoadParameters(LPCTSTR profile) {
    const CString key = GetRegistryPath(g_strRuzaToolbarProfile, profile) + kToolbarParametersKeyName;
    CRuzaRegistryHolder holder;
    CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
    if (!registry.Open(key))
        return FALSE;
    int large = m_bLargeIcons;
    if (!registry.ReadInt(kValueLargeIcons, large))
        return FALSE;
    m_bLargeIcons = large != 0;
    return TRUE;
}

BOOL CRuzaToolBar::SaveParameters(LPCTSTR profile) {
    const CString path = GetRegistryPath(g_strRuzaToolbarProfile, profile);
    if (path.IsEmpty())
        return FALSE;
    CRuzaRegistryHolder holder;
    CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
    return registry.CreateKey(path + kToolbarParametersKeyName) && registry.WriteInt(kValueLargeIcons, m_bLargeIcons);
}

// ---------------------------------------------------------------- original and reset buttons

BOOL CRuzaToolBar::SaveOriginalState(CRuzaRegistry& registry) {
    if (m_OrigButtons.IsEmpty())
        return FALSE;
    return registry.WriteCollection(kValueOriginalItems, m_OrigButtons);
}

BOOL CRuzaToolBar::LoadLastOriginalState(CRuzaRegistry& registry) {
    COwnedList stored;  // freed on every path
    if (!ReadRegistryButtonList(registry, kValueOriginalItems, stored))
        return FALSE;
    return ApplyResourceChanges(stored.list);
}

BOOL CRuzaToolBar::SaveResetState(CRuzaRegistry& registry) {
    if (m_OrigResetButtons.IsEmpty())
        return FALSE;
    return registry.WriteCollection(kValueResetItems, m_OrigResetButtons);
}

BOOL CRuzaToolBar::LoadResetState(CRuzaRegistry& registry) {
    COwnedList stored;
    if (!ReadRegistryButtonList(registry, kValueResetItems, stored) || stored.list.IsEmpty())
        return TRUE;
    while (!m_OrigResetButtons.IsEmpty())
        delete m_OrigResetButtons.RemoveHead();
    m_OrigResetButtons.AddTail(&stored.list);
    stored.list.RemoveAll();
    return TRUE;
}

BOOL CRuzaToolBar::ApplyResourceChanges(const CObList& savedOriginal) {
    m_bResourceWasChanged = FALSE;
    // Commands the resource no longer has leave the bar.
    for (POSITION pos = savedOriginal.GetHeadPosition(); pos != NULL;) {
        const auto* stored = static_cast<const CRuzaToolbarButton*>(savedOriginal.GetNext(pos));
        if (ContainsEqual(m_OrigButtons, *stored))
            continue;
        m_bResourceWasChanged = TRUE;
        const int index = CommandToIndex(stored->m_nID, 0);
        if (index >= 0)
            RemoveButton(index);
        if (m_bQuickCustomize)
            RemoveFromResetButtons(stored->m_nID);
    }
    // Commands the resource gained come in at their resource positions.
    int position = 0;
    for (POSITION pos = m_OrigButtons.GetHeadPosition(); pos != NULL; ++position) {
        const auto* current = static_cast<const CRuzaToolbarButton*>(m_OrigButtons.GetNext(pos));
        if (ContainsEqual(savedOriginal, *current))
            continue;
        m_bResourceWasChanged = TRUE;
        const int index = std::min(position, GetCount());
        if (current->m_nID == 0) {
            InsertSeparator(index);
            continue;
        }
        int image = -1;
        if (!GetDefaultImage(current->m_nID, image))
            image = -1;
        const CRuzaToolbarButton button(current->m_nID, image, NULL, FALSE, m_bLocked);
        InsertButton(button, index);
        if (m_bQuickCustomize)
            InsertIntoResetButtons(button, index);
    }
    // A changed order counts as a change too.
    if (savedOriginal.GetCount() == m_OrigButtons.GetCount()) {
        POSITION a = savedOriginal.GetHeadPosition();
        POSITION b = m_OrigButtons.GetHeadPosition();
        BOOL sameOrder = TRUE;
        while (a != NULL && b != NULL && sameOrder) {
            const auto* stored = static_cast<const CRuzaToolbarButton*>(savedOriginal.GetNext(a));
            const auto* current = static_cast<const CRuzaToolbarButton*>(m_OrigButtons.GetNext(b));
            sameOrder = stored->CompareWith(*current);
        }
        if (sameOrder)
            return m_bResourceWasChanged;
    }
    m_bResourceWasChanged = TRUE;
    return TRUE;
}

BOOL CRuzaToolBar::RemoveFromResetButtons(UINT id) {
    for (POSITION pos = m_OrigResetButtons.GetHeadPosition(); pos != NULL;) {
        const POSITION at = pos;
        auto* button = static_cast<CRuzaToolbarButton*>(m_OrigResetButtons.GetNext(pos));
        if (button->m_nID == id) {
            m_OrigResetButtons.RemoveAt(at);
            delete button;
            return TRUE;
        }
    }
    return FALSE;
}

int CRuzaToolBar::InsertIntoResetButtons(const CRuzaToolbarButton& button, int index) {
    const int count = (int)m_OrigResetButtons.GetCount();
    if (index != -1 && (index < 0 || index > count))
        return -1;
    CRuzaToolbarButton* copy = CopyButton(button);
    if (copy == NULL)
        return -1;
    if (index == -1 || index == count) {
        m_OrigResetButtons.AddTail(copy);
        return count;
    }
    m_OrigResetButtons.InsertBefore(m_OrigResetButtons.FindIndex(index), copy);
    return index;
}

BOOL CRuzaToolBar::RestoreOriginalState() {
    if (m_uiOriginalResID == 0)
        return FALSE;
    // A locked bar reloads as locked: reloaded unlocked, its images would go
    // to the shared strips and its sizes to the class-wide ones.
    const BOOL result = LoadToolBar(m_uiOriginalResID, 0, 0, m_bLocked, 0, 0, 0);
    AdjustLayout();
    if (GetSafeHwnd() == NULL)
        return result;
    if (IsFloating()) {
        RecalcLayout();
    } else if (m_pParentDockBar != NULL) {
        const CSize size = CalcFixedLayout(FALSE, IsHorizontal());
        CRect window;
        GetWindowRect(window);
        if (window.Size() != size) {
            SetWindowPos(NULL, 0, 0, size.cx, size.cy, kResizeOnly);
            UpdateVirtualRect();
        }
        if (m_pDockBarRow != NULL)
            m_pDockBarRow->FixRowBarPositions(this);
        if (CFrameWnd* frame = GetDockSiteFrameWnd())
            frame->RecalcLayout(TRUE);
    }
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    return result;
}

BOOL CRuzaToolBar::IsUserDefined() const {
    if (GetSafeHwnd() == NULL)
        return FALSE;
    CFrameWnd* top = const_cast<CRuzaToolBar*>(this)->GetTopLevelFrame();
    // The in-place frame keeps no user-defined toolbar range yet.
    CRuzaFrameSite* site = CRuzaFrameSite::Of(top);
    return site != NULL && site->SiteIsUserDefinedToolbar(this);
}
