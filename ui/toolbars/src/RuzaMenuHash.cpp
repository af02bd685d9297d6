#include "ui/toolbars/RuzaMenuHash.h"

#include "core/archive.h"
#include "core/exceptions.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "user/menu.h"

namespace {
constexpr int kMenuHashArchiveBuffer = 4096;
constexpr UINT kMenuHashScratchGrowth = 16384;
// Sub-menus deeper than this are not walked (menus may form cycles).
constexpr int kMenuHashMaxDepth = 32;

// Sets the flag for the scope of one write or read.
class CMenuHashProgress {
public:
    explicit CMenuHashProgress(BOOL& flag) : m_flag(flag) { m_flag = TRUE; }
    ~CMenuHashProgress() { m_flag = FALSE; }
    CMenuHashProgress(const CMenuHashProgress&) = delete;
    CMenuHashProgress& operator=(const CMenuHashProgress&) = delete;

private:
    BOOL& m_flag;
};
}  // namespace

CRuzaMenuHash::CRuzaMenuHash() : m_StoredMenus(10), m_bIsInProgress(FALSE), m_Scratch(kMenuHashScratchGrowth) {
}

CRuzaMenuHash::~CRuzaMenuHash() {
    for (POSITION pos = m_StoredMenus.GetStartPosition(); pos != NULL;) {
        HMENU menu = NULL;
        std::vector<BYTE>* list = NULL;
        m_StoredMenus.GetNextAssoc(pos, menu, list);
        delete list;
    }
    m_StoredMenus.RemoveAll();
}

BOOL CRuzaMenuHash::HasMenu(HMENU hMenu) const {
    std::vector<BYTE>* list = NULL;
    return m_StoredMenus.Lookup(hMenu, list);
}

std::vector<BYTE> CRuzaMenuHash::GetStoredList(HMENU hMenu) const {
    std::vector<BYTE>* list = NULL;
    return m_StoredMenus.Lookup(hMenu, list) ? *list : std::vector<BYTE>();
}

BOOL CRuzaMenuHash::SaveMenuBar(HMENU hMenu, CRuzaToolBar* pBar) {
    if (pBar == NULL || pBar->GetCount() == 0)
        return FALSE;
    m_Scratch.SetLength(0);
    m_Scratch.SeekToBegin();
    try {
        CMenuHashProgress progress(m_bIsInProgress);
        CArchive ar(&m_Scratch, CArchive::store, kMenuHashArchiveBuffer);
        pBar->Serialize(ar);
        ar.Flush();
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    // The new list is written whole: only now does it replace the old one.
    const SIZE_T length = (SIZE_T)m_Scratch.GetLength();
    std::vector<BYTE>* list = NULL;
    if (!m_StoredMenus.Lookup(hMenu, list)) {
        list = new std::vector<BYTE>;
        m_StoredMenus.SetAt(hMenu, list);
    }
    list->resize(length);
    m_Scratch.SeekToBegin();
    if (length > 0)
        m_Scratch.Read(list->data(), (UINT)length);
    return TRUE;
}

BOOL CRuzaMenuHash::LoadMenuBar(HMENU hMenu, CRuzaToolBar* pBar) {
    std::vector<BYTE>* list = NULL;
    if (pBar == NULL || !m_StoredMenus.Lookup(hMenu, list))
        return FALSE;
    try {
        // Read from the start every time, over the stored bytes (never
        // written: the file cannot grow and the archive only loads).
        CMemFile file(list->data(), (UINT)list->size(), 0);
        CMenuHashProgress progress(m_bIsInProgress);
        CArchive ar(&file, CArchive::load, kMenuHashArchiveBuffer);
        pBar->Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        // No half list: the bar stays empty and the caller imports the menu.
        pBar->RemoveAllButtons();
        return FALSE;
    }
    return TRUE;
}

BOOL CRuzaMenuHash::RemoveMenu(HMENU hMenu) {
    std::vector<BYTE>* list = NULL;
    if (!m_StoredMenus.Lookup(hMenu, list))
        return FALSE;
    delete list;
    m_StoredMenus.RemoveKey(hMenu);
    return TRUE;
}

void CRuzaMenuHash::ForgetSubMenus(HMENU hMenu, int depth) {
    if (depth >= kMenuHashMaxDepth)
        return;
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = ::GetSubMenu(hMenu, i)) {
            ForgetSubMenus(sub, depth + 1);
            RemoveMenu(sub);
        }
    }
}

BOOL CRuzaMenuHash::DestroyMenu(HMENU hMenu) {
    if (hMenu == NULL || !::IsMenu(hMenu))
        return FALSE;
    ForgetSubMenus(hMenu, 0);
    RemoveMenu(hMenu);
    return ::DestroyMenu(hMenu);
}
