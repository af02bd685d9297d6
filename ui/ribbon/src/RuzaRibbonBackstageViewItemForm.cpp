// A backstage page made of a modeless dialog: created at its first
// placement, moved and shown with every placement, hidden for an empty
// rectangle; the decorative image at its bottom right.
#include "ui/controls/RuzaDialog.h"
#include "ui/toolbars/RuzaDlgImpl.h"
#include "ui/ribbon/RuzaRibbonBackstagePageRecent.h"
#include "ui/ribbon/RuzaRibbonBackstageView.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

// Wraps a modeless dialog as a ribbon element, so that the panel shows or hides a page just by
// setting the element's rectangle. The dialog is created on the first non-empty placement, or
// earlier through CreateForm when a transition needs it, and belongs to this element until the
// destructor. The element also owns the decorative image and its tinted copy; the dialog receives
// a pointer to whichever is shown, so each change that may switch between them hands the pointer
// over again.
IMPLEMENT_DYNCREATE(CRuzaRibbonBackstageViewItemForm, CRuzaBaseRibbonElement)

CRuzaRibbonBackstageViewItemForm::CRuzaRibbonBackstageViewItemForm() = default;

CRuzaRibbonBackstageViewItemForm::CRuzaRibbonBackstageViewItemForm(UINT templateId, CRuntimeClass* dialogClass,
                                                                   CSize imageSize)
    : m_nDlgTemplateID(templateId), m_pRTI(dialogClass), m_sizeImage(imageSize) {}

CRuzaRibbonBackstageViewItemForm::~CRuzaRibbonBackstageViewItemForm() {
    CRuzaDialog* dialog = m_pWndForm;
    // The member is cleared before the window is destroyed, so code that runs during the
    // destruction finds no form.
    m_pWndForm = NULL;
    if (dialog != NULL) {
        if (dialog->GetSafeHwnd() != NULL) dialog->DestroyWindow();
        delete dialog;
    }
}

// Replaces the image; a NULL bitmap just removes it and succeeds. A tint base of (COLORREF)-1
// means the image is shown in its own colours.
BOOL CRuzaRibbonBackstageViewItemForm::SetImage(HBITMAP bitmap, COLORREF tintBase) {
    m_Image.Clear();
    m_ImageTinted.Clear();
    m_bImageMirror = FALSE;
    m_clrBase = tintBase;
    if (bitmap == NULL) return TRUE;
    BITMAP info = {};
    if (::GetObject(bitmap, sizeof(info), &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return FALSE;
    // The cell size is that of the whole bitmap, so it is stored as one image.
    m_Image.SetImageSize(CSize(info.bmWidth, info.bmHeight));
    if (m_Image.AddImage(bitmap, TRUE) < 0) return FALSE;
    // A size given to the constructor wins; the bitmap's own size is used only where none was set.
    if (m_sizeImage == CSize(0, 0)) m_sizeImage = CSize(info.bmWidth, info.bmHeight);
    OnChangeVisualManager();
    return TRUE;
}

// The tinted copy has precedence whenever it holds an image. The pointer leads into this element,
// so it is valid no longer than the element is.
CRuzaToolBarImages* CRuzaRibbonBackstageViewItemForm::GetShownImage() {
    if (m_ImageTinted.GetCount() > 0) return &m_ImageTinted;
    return m_Image.GetCount() > 0 ? &m_Image : NULL;
}

CWnd* CRuzaRibbonBackstageViewItemForm::GetPageParent() {
    if (m_pParentMenu != NULL && m_pParentMenu->GetSafeHwnd() != NULL) return m_pParentMenu;
    return GetParentWnd();
}

CRuzaDialog* CRuzaRibbonBackstageViewItemForm::OnCreateFormWnd() {
    CRuzaDialog* dialog = NULL;
    if (m_pRTI == NULL || m_pRTI == RUNTIME_CLASS(CRuzaDialog)) {
        dialog = new CRuzaDialog;
    } else {
        // An object of another class is not kept.
        CObject* object = m_pRTI->CreateObject();
        // DYNAMIC_DOWNCAST gives NULL both for an object of an unrelated class and for a failed
        // creation; deleting NULL is harmless.
        dialog = DYNAMIC_DOWNCAST(CRuzaDialog, object);
        if (dialog == NULL) {
            delete object;
            return NULL;
        }
    }
    // This must come before Create, because Create runs OnInitDialog, where the recent page reads
    // the flags set here.
    OnBeforeCreateForm(dialog);
    if (!dialog->Create(m_nDlgTemplateID, GetPageParent())) {
        delete dialog;
        return NULL;
    }
    dialog->EnableVisualManagerStyle(TRUE, FALSE, NULL);
    dialog->GetImpl().EnableBackstageMode();
    dialog->SetBackstageImage(GetShownImage(), CRect(0, 0, 0, 0));
    CRect rect;
    dialog->GetWindowRect(rect);
    // This is the dialog's size as created, before any placement stretches it; OnAfterChangeRect
    // uses it as the least area for placing the image.
    m_sizeForm = rect.Size();
    return dialog;
}

void CRuzaRibbonBackstageViewItemForm::OnBeforeCreateForm(CRuzaDialog* dialog) {
    if (auto* recent = DYNAMIC_DOWNCAST(CRuzaRibbonBackstagePageRecent, dialog)) recent->SetFlags(m_nPageFlags);
}

BOOL CRuzaRibbonBackstageViewItemForm::CreateForm() {
    // A failed creation leaves the member NULL, so the next call tries again; an existing dialog
    // is never created twice.
    if (m_pWndForm == NULL) m_pWndForm = OnCreateFormWnd();
    return m_pWndForm != NULL && m_pWndForm->GetSafeHwnd() != NULL;
}

void CRuzaRibbonBackstageViewItemForm::SetImageRect(CRect rect) {
    // The rectangle is kept so that OnChangeVisualManager can hand over a new image at the same
    // place.
    m_rectImage = rect;
    if (m_pWndForm != NULL) m_pWndForm->SetBackstageImage(GetShownImage(), rect);
}

void CRuzaRibbonBackstageViewItemForm::OnAfterChangeRect(CDC* pDC) {
    OnRepos(FALSE);
    CRuzaBaseRibbonElement::OnAfterChangeRect(pDC);
    // An empty rectangle is the panel's way of hiding a page. It never creates the dialog, so
    // pages that were not opened cost no window.
    if (m_rect.IsRectEmpty()) {
        if (m_pWndForm != NULL && m_pWndForm->GetSafeHwnd() != NULL) m_pWndForm->ShowWindow(SW_HIDE);
        return;
    }
    const BOOL created = m_pWndForm == NULL;
    if (created) {
        if (!CreateForm()) return;
        OnRepos(FALSE);
    }
    // The image follows the parent's reading order, both ways.
    if (m_Image.GetCount() > 0) {
        CWnd* parent = GetPageParent();
        const BOOL rtl = parent != NULL && (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
        // Mirror flips the stored pixels in place, so the flag records their present direction and
        // a flip happens only when it differs from the parent's. The tinted copy is then rebuilt
        // from the flipped image.
        if (rtl != m_bImageMirror) {
            m_bImageMirror = rtl;
            m_Image.Mirror();
            OnChangeVisualManager();
        }
    }
    CRect image(0, 0, 0, 0);
    if (m_sizeImage != CSize(0, 0)) {
        // The image sits at the bottom right of the larger of the dialog's created size and the
        // given rectangle. With a 600 by 400 form, an 800 by 500 rectangle and a 200 by 150 image
        // it starts at (600, 350); if the rectangle shrinks to 500 by 300 it stops at (400, 250)
        // and does not slide further over the controls.
        const int w = std::max<int>(m_sizeForm.cx, m_rect.Width());
        const int h = std::max<int>(m_sizeForm.cy, m_rect.Height());
        image = CRect(CPoint(w - m_sizeImage.cx, h - m_sizeImage.cy), m_sizeImage);
    }
    SetImageRect(image);
    m_pWndForm->SetWindowPos(NULL, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height() + 1,
                             SWP_NOZORDER | SWP_NOACTIVATE);
    if (!m_pWndForm->IsWindowVisible()) m_pWndForm->ShowWindow(SW_SHOWNOACTIVATE);
    OnRepos(TRUE);
    if (created && m_pParentMenu != NULL && m_pParentMenu->GetSafeHwnd() != NULL) {
        // The menu bar measures the new page for its scroll bars.
        CRect client;
        m_pParentMenu->GetClientRect(client);
        // Posted, so that it is handled after the layout now running has finished; the size is the
        // current one and only the new layout matters.
        m_pParentMenu->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    }
    m_pWndForm->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CRuzaRibbonBackstageViewItemForm::OnChangeVisualManager() {
    if (m_clrBase == (COLORREF)-1 || m_Image.GetCount() == 0) return;
    // The copy is always remade from the untinted image, so successive tints do not pile up. When
    // the visual manager gives no colour, the empty copy makes GetShownImage fall back to the
    // original.
    m_ImageTinted.Clear();
    const COLORREF target = CRuzaVisualManager::GetInstance()->GetRibbonStyleOption();
    if (target != (COLORREF)-1 && m_Image.CopyTo(m_ImageTinted)) m_ImageTinted.Retint(m_clrBase, target, TRUE);
    if (m_pWndForm != NULL) m_pWndForm->SetBackstageImage(GetShownImage(), m_rectImage);
}

void CRuzaRibbonBackstageViewItemForm::CopyFrom(const CRuzaBaseRibbonElement& s) {
    CRuzaBaseRibbonElement::CopyFrom(s);
    const auto* src = DYNAMIC_DOWNCAST(CRuzaRibbonBackstageViewItemForm, const_cast<CRuzaBaseRibbonElement*>(&s));
    // Copying onto itself must stop here, since the images are cleared before they are copied.
    if (src == NULL || src == this) return;
    m_nDlgTemplateID = src->m_nDlgTemplateID;
    m_pRTI = src->m_pRTI;
    m_sizeImage = src->m_sizeImage;
    m_Image.Clear();
    m_ImageTinted.Clear();
    const_cast<CRuzaToolBarImages&>(src->m_Image).CopyTo(m_Image);
    const_cast<CRuzaToolBarImages&>(src->m_ImageTinted).CopyTo(m_ImageTinted);
    m_clrBase = src->m_clrBase;
    // The flag has to travel with the pixels, which may already be mirrored. The dialog is not
    // copied; the new element creates its own at its first placement.
    m_bImageMirror = src->m_bImageMirror;
    m_nPageFlags = src->m_nPageFlags;
}
