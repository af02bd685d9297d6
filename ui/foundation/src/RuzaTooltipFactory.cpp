/*
 * Creates, fills and deletes tooltip controls according to a class and parameters registered for
 * each tooltip type. SetTooltipParams fills the tables of the shared manager, CreateToolTip builds
 * a control from them and records its owner window, and UpdateTooltips messages the recorded
 * owners. The static methods work through g_pTooltipManager; while it is null, tips can still be
 * created, from the caller's own class or as plain CToolTipCtrl objects. Settings are copied at
 * creation, so tips that already exist keep theirs until they are created again.
 */
#include "ui/foundation/RuzaTooltipFactory.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolTipCtrl.h"

#include <algorithm>
#include <cstdlib>

const UINT RUZA_UPDATETOOLTIPS = ::RegisterWindowMessage(_T("RUZA_UPDATETOOLTIPS"));
CRuzaTooltipFactory* g_pTooltipManager = nullptr;

namespace {

constexpr WPARAM kUpdateAll = 0xFFFF;

}  // namespace

CRuzaTooltipFactory::CRuzaTooltipFactory() {
    // A null class stands for a plain CToolTipCtrl.
    std::fill(std::begin(m_pClasses), std::end(m_pClasses), nullptr);
}

// A type is a single bit and the index is its position: 4 gives 2. Zero, combined bits such as 5,
// and bits beyond the table give -1.
int CRuzaTooltipFactory::GetTypeIndex(UINT type) {
    for (int i = 0; i < RUZA_TOOLTIP_TYPES; ++i) {
        if (type == (1u << i))
            return i;
    }
    return -1;
}

void CRuzaTooltipFactory::SetTooltipParams(UINT type, CRuntimeClass* tooltipClass, const CRuzaToolTipParams* params) {
    const int index = GetTypeIndex(type);
    if (index < 0)
        return;
    m_pClasses[index] = tooltipClass;
    m_Params[index] = params != nullptr ? *params : CRuzaToolTipParams();
}

BOOL CRuzaTooltipFactory::CreateTooltipObject(CToolTipCtrl*& tip, UINT typeIndex) {
    if (g_pTooltipManager == nullptr || typeIndex >= (UINT)RUZA_TOOLTIP_TYPES)
        return FALSE;
    // The old pointer is dropped without being deleted, so the caller must release it first, as
    // CreateToolTip does. Unlike the other methods, this one takes a table index and not a type
    // bit.
    tip = nullptr;
    if (CRuntimeClass* tooltipClass = g_pTooltipManager->m_pClasses[typeIndex]) {
        CObject* made = tooltipClass->CreateObject();
        tip = DYNAMIC_DOWNCAST(CToolTipCtrl, made);
        // An object of a class that is not a tooltip is destroyed, and the call then fails.
        if (tip == nullptr)
            delete made;
    } else {
        tip = new CToolTipCtrl;
    }
    if (tip == nullptr)
        return FALSE;
    if (CRuzaToolTipCtrl* own = DYNAMIC_DOWNCAST(CRuzaToolTipCtrl, tip))
        own->SetParams(&g_pTooltipManager->m_Params[typeIndex]);
    return TRUE;
}

BOOL CRuzaTooltipFactory::CreateToolTip(CToolTipCtrl*& tip, CWnd* owner, UINT type, CRuntimeClass* ownClass) {
    const int index = GetTypeIndex(type);
    if (index < 0)
        return FALSE;
    // The old tip goes only after the type has been accepted; an invalid type leaves the caller's
    // tooltip untouched.
    DeleteToolTip(tip);
    if (g_pTooltipManager == nullptr) {
        // ownClass counts only while there is no manager; otherwise the registered class decides.
        CObject* made = ownClass != nullptr ? ownClass->CreateObject() : nullptr;
        tip = DYNAMIC_DOWNCAST(CToolTipCtrl, made);
        if (tip == nullptr) {
            delete made;
            tip = new CToolTipCtrl;
        }
    } else if (!CreateTooltipObject(tip, (UINT)index)) {
        return FALSE;
    }
    if (!tip->Create(owner, TTS_ALWAYSTIP | TTS_NOPREFIX)) {
        // The caller has no tooltip then, not a dead object.
        delete tip;
        tip = nullptr;
        return FALSE;
    }
    // Extended styles are not inherited from the owner here, so right-to-left layout is copied
    // over.
    if (owner != nullptr && (owner->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        tip->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    tip->Activate(TRUE);
    const int maxWidth = GetGlobalData().maxTooltipWidth;
    if (maxWidth != -1)
        tip->SetMaxTipWidth(maxWidth);
    if (g_pTooltipManager != nullptr && owner != nullptr && owner->GetSafeHwnd() != nullptr) {
        std::vector<HWND>& owners = g_pTooltipManager->m_owners;
        // Each owner is listed once, so several tips of one window do not lead to repeated update
        // messages.
        if (std::find(owners.begin(), owners.end(), owner->GetSafeHwnd()) == owners.end())
            owners.push_back(owner->GetSafeHwnd());
    }
    return TRUE;
}

void CRuzaTooltipFactory::DeleteToolTip(CToolTipCtrl*& tip) {
    if (tip == nullptr)
        return;
    if (tip->GetSafeHwnd() != nullptr) {
        if (g_pTooltipManager != nullptr) {
            std::vector<HWND>& owners = g_pTooltipManager->m_owners;
            // The owner is looked up through the tip's window, so this has to happen before
            // DestroyWindow.
            owners.erase(std::remove(owners.begin(), owners.end(), ::GetParent(tip->GetSafeHwnd())), owners.end());
        }
        tip->DestroyWindow();
    }
    delete tip;
    tip = nullptr;
}

void CRuzaTooltipFactory::SetTooltipText(TOOLINFO* info, CToolTipCtrl* tip, UINT type, const CString& text,
                                         LPCTSTR description) {
    const int index = GetTypeIndex(type);
    if (index < 0 || info == nullptr)
        return;
    CString body = text;
    const CString describe = description != nullptr ? description : _T("");
    // In a balloon the text becomes the title and the description becomes the body; without a
    // description the text stays the body.
    if (g_pTooltipManager != nullptr && g_pTooltipManager->m_Params[index].m_bBalloonTooltip && tip != nullptr) {
        if (!describe.IsEmpty()) {
            tip->SetTitle(TTI_INFO, text);
            body = describe;
        } else {
            tip->SetTitle(TTI_INFO, describe);
        }
    }
    // The zeroed extra character ends the string. The buffer is not freed here and passes on with
    // info; if the allocation fails, lpszText is null.
    TCHAR* copy = (TCHAR*)calloc((size_t)body.GetLength() + 1, sizeof(TCHAR));
    if (copy != nullptr)
        memcpy(copy, body.GetString(), (size_t)body.GetLength() * sizeof(TCHAR));
    info->lpszText = copy;
    if (CRuzaToolTipCtrl* own = DYNAMIC_DOWNCAST(CRuzaToolTipCtrl, tip))
        own->SetDescription(describe);
}

void CRuzaTooltipFactory::UpdateTooltips() {
    if (g_pTooltipManager == nullptr)
        return;
    // Owners rebuild their tooltips (and may go) while they are told:
    // walk a copy.
    const std::vector<HWND> owners = g_pTooltipManager->m_owners;
    for (HWND owner : owners) {
        // Checked just before each send, as an earlier owner's handler may have destroyed this
        // window.
        if (::IsWindow(owner))
            ::SendMessage(owner, RUZA_UPDATETOOLTIPS, kUpdateAll, 0);
    }
}
