// The active look: the one manager every widget draws through, made as
// the default look's class (the base look when none is set) on first use.
// Once the class library installs its own look, the layer's stays beside
// it for the windows that keep it; which one a drawing gets follows the
// window whose message is being handled.
#include "ui/foundation/RuzaVisualManager.h"

#include "afx/wnd.h"
#include "core/object.h"
#include "ui/foundation/RuzaSystemData.h"

#include <unordered_set>

CRuzaVisualManager* CRuzaVisualManager::m_pVisManager = NULL;
CRuntimeClass* CRuzaVisualManager::m_pRTIDefault = NULL;
CRuzaVisualManager* CRuzaVisualManager::m_pLibraryVisManager = NULL;
CRuntimeClass* CRuzaVisualManager::m_pLibraryRTIDefault = NULL;
CRuzaVisualManager::LookOwner CRuzaVisualManager::m_lookOwner = CRuzaVisualManager::LookOwner::Layer;

namespace {

std::unordered_set<HWND>& LayerLookWindows() {
    static std::unordered_set<HWND> windows;
    return windows;
}

// Windows nest far less deep than this; a longer walk is a loop.
constexpr int kMaxAncestors = 64;

// The window, a window it lies in or a popup's owner keeps the layer's look.
BOOL KeepsLayerLook(HWND hwnd) {
    const std::unordered_set<HWND>& windows = LayerLookWindows();
    if (windows.empty()) return FALSE;
    for (int depth = 0; hwnd != NULL && depth < kMaxAncestors; ++depth) {
        if (windows.count(hwnd) != 0) return TRUE;
        hwnd = ::GetParent(hwnd);
    }
    return FALSE;
}

// Whether the class library has installed its look (and the scope around
// every message with it).
BOOL g_libraryLookInstalled = FALSE;

}  // namespace

CRuzaVisualManager*& CRuzaVisualManager::ActiveSlot() {
    return m_lookOwner == LookOwner::ClassLibrary ? m_pLibraryVisManager : m_pVisManager;
}

CRuntimeClass*& CRuzaVisualManager::DefaultSlot() {
    return m_lookOwner == LookOwner::ClassLibrary ? m_pLibraryRTIDefault : m_pRTIDefault;
}

CRuzaVisualManager* CRuzaVisualManager::GetInstance() {
    CRuzaVisualManager*& active = ActiveSlot();
    if (active != NULL) {
        return active;
    }
    CRuzaVisualManager* manager = NULL;
    if (CRuntimeClass* defaultClass = DefaultSlot(); defaultClass != NULL) {
        manager = static_cast<CRuzaVisualManager*>(defaultClass->CreateObject());
    } else {
        manager = new CRuzaVisualManager(FALSE);
    }
    active = manager;
    manager->m_bAutoDestroy = TRUE;
    manager->OnUpdateSystemColors();
    return active;
}

intptr_t CRuzaVisualManager::EnterWindowProc(CWnd* pWnd) {
    const LookOwner saved = m_lookOwner;
    m_lookOwner = KeepsLayerLook(pWnd->GetSafeHwnd()) ? LookOwner::Layer : LookOwner::ClassLibrary;
    return (intptr_t)saved;
}

void CRuzaVisualManager::LeaveWindowProc(intptr_t savedOwner) { m_lookOwner = (LookOwner)savedOwner; }

void CRuzaVisualManager::KeepLayerLook(HWND hwnd, BOOL keep) {
    if (hwnd == NULL) return;
    if (keep)
        LayerLookWindows().insert(hwnd);
    else
        LayerLookWindows().erase(hwnd);
}

// Called before the class library's first look is made: the layer's look
// is made first (a look made later would reset the docking settings the
// library's look has set), then every message takes the owner of its
// window.
void CRuzaVisualManager::BeginClassLibraryLook() {
    if (g_libraryLookInstalled) return;
    g_libraryLookInstalled = TRUE;
    {
        CLookOwnerScope layer(LookOwner::Layer);
        GetInstance();
    }
    AfxWndProcScope scope;
    scope.enter = &CRuzaVisualManager::EnterWindowProc;
    scope.leave = &CRuzaVisualManager::LeaveWindowProc;
    AfxSetWndProcScope(scope);
    // Code outside any window's message draws in the library's look too.
    m_lookOwner = LookOwner::ClassLibrary;
}

void CRuzaVisualManager::UpdateEveryLooksSystemColors() {
    for (LookOwner owner : {LookOwner::Layer, LookOwner::ClassLibrary}) {
        if (owner == LookOwner::ClassLibrary && !g_libraryLookInstalled) break;
        CLookOwnerScope scope(owner);
        GetGlobalData().UpdateSysColors();
        GetInstance()->OnUpdateSystemColors();
    }
}
