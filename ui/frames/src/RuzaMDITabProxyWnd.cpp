/*
 * Stands in for an MDI child on the Windows taskbar: a window whose thumbnail and live preview
 * show the child, and whose activation, system commands and closing are passed on. Handlers reach
 * the child through LiveChild, which yields NULL once its window is gone. For a picture the child
 * is asked first; otherwise CreateTaskbarBitmap renders its preview window at full size and scales
 * the result. The bitmaps are handed to the Desktop Window Manager and then deleted here.
 */
#include "ui/frames/RuzaMDITabProxyWnd.h"

#include "afx/ctrlview.h"
#include "afx/docview.h"
#include "afx/scrollview.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/dwmapi.h"

#include <algorithm>

// Both ids are assigned at run time, and the same string yields the same id for the whole session.
// They cannot serve as case labels and need ON_REGISTERED_MESSAGE in a message map.
const UINT RUZA_ON_PREPARE_TASKBAR_PREVIEW = ::RegisterWindowMessageW(L"RUZA_ON_PREPARE_TASKBAR_PREVIEW");
const UINT RUZA_ON_AFTER_TASKBAR_ACTIVATE = ::RegisterWindowMessageW(L"RUZA_ON_AFTER_TASKBAR_ACTIVATE");

IMPLEMENT_DYNCREATE(CRuzaMDITabProxyWnd, CWnd)

BEGIN_MESSAGE_MAP(CRuzaMDITabProxyWnd, CWnd)
    ON_MESSAGE(WM_DWMSENDICONICTHUMBNAIL, &CRuzaMDITabProxyWnd::OnSendIconicThumbnail)
    ON_MESSAGE(WM_DWMSENDICONICLIVEPREVIEWBITMAP, &CRuzaMDITabProxyWnd::OnSendIconicLivePreviewBitmap)
    ON_WM_ACTIVATE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_SYSCOMMAND()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CRuzaMDIChildWnd* CRuzaMDITabProxyWnd::LiveChild() const {
    CRuzaMDIChildWnd* child = m_pRelatedMDIChildFrame;
    return child != NULL && CRuzaWindowGuard::HasLiveWindow(child) ? child : NULL;
}

// Fits the source into the target without distortion by using the smaller of the two ratios. For
// example, 800 by 400 into 200 by 200 gives ratios 0.5 and 0.25, so the result is 200 by 100. A
// source smaller than the target is enlarged, and an empty source returns the target size, at
// least 1 by 1.
CSize CRuzaMDITabProxyWnd::ScaleToFit(CSize source, CSize target) {
    if (source.cx <= 0 || source.cy <= 0) return CSize(std::max<LONG>(1, target.cx), std::max<LONG>(1, target.cy));
    const double ratio = std::min((double)target.cy / source.cy, (double)target.cx / source.cx);
    // A very wide or tall view keeps one pixel on its short side.
    return CSize(std::max(1, (int)(source.cx * ratio)), std::max(1, (int)(ratio * source.cy)));
}

LRESULT CRuzaMDITabProxyWnd::OnSendIconicThumbnail(WPARAM, LPARAM lParam) {
    if (CRuzaMDIChildWnd* child = LiveChild()) {
        // The message carries the largest allowed width in the high word and the largest height in
        // the low word.
        const int width = HIWORD(lParam);
        const int height = LOWORD(lParam);
        // Whether the child supplies the bitmap or it is made here, this handler owns it and
        // deletes it after the call.
        HBITMAP bitmap = child->OnGetIconicThumbnail(width, height);
        if (bitmap == NULL) bitmap = CreateTaskbarBitmap(width, height, TRUE);
        if (bitmap != NULL) {
            GetGlobalData().DwmSetIconicThumbnail(m_hWnd, bitmap, 0);
            ::DeleteObject(bitmap);
        }
    }
    return Default();
}

LRESULT CRuzaMDITabProxyWnd::OnSendIconicLivePreviewBitmap(WPARAM, LPARAM) {
    CRuzaMDIChildWnd* child = LiveChild();
    if (child == NULL) return TRUE;
    CRuzaMDIFrameWnd* frame = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, child->GetTopLevelFrame());
    // The child counts as active only if it is the frame's active child and the frame is not
    // minimized.
    const BOOL active =
        frame != NULL && frame->MDIGetActive() == child && !frame->IsIconic();
    CPoint position(0, 0);
    HBITMAP bitmap = child->OnGetIconicLivePreviewBitmap(active, position);
    if (bitmap == NULL) {
        CWnd* preview = child->GetTaskbarPreviewWnd();
        if (preview == NULL || frame == NULL) return TRUE;
        CRect rect;
        preview->GetWindowRect(rect);
        // The position is taken in the frame's client coordinates, which begin below the menu, so
        // the menu's height is added back. Without composition the window borders are added too,
        // and the caption height unless a ribbon exists.
        frame->ScreenToClient(rect);
        position = rect.TopLeft();
        if (frame->GetMenu() != NULL) position.y += ::GetSystemMetrics(SM_CYMENU);
        if (!CRuzaVisualManager::GetInstance()->IsDwmCompositionEnabled()) {
            const CSize border = CRuzaVisualManager::GetInstance()->IsThinFrameBorders()
                                     ? CSize(3, 3)
                                     : GetGlobalUtils().GetWindowFrameSize(frame);
            position += border;
            if (frame->GetFrameImpl().m_pRibbonBar == NULL) position.y += ::GetSystemMetrics(SM_CYCAPTION);
        }
        bitmap = CreateTaskbarBitmap(rect.Width(), rect.Height(), FALSE);
    }
    if (bitmap == NULL) return TRUE;
    GetGlobalData().DwmSetIconicLivePreviewBitmap(m_hWnd, bitmap, &position, 0);
    ::DeleteObject(bitmap);
    // A popup menu still open is closed once the preview has been delivered.
    if (CRuzaPopupMenu* menu = CRuzaPopupMenu::GetActiveMenu()) menu->SendMessage(WM_CLOSE);
    return 0;
}

namespace {

// A rich edit view's text from its first visible line, laid out in its
// formatting rectangle at the DC's resolution.
void DrawRichEditText(CDC* dc, CRichEditView* view) {
    CRichEditCtrl& edit = view->GetRichEditCtrl();
    CRect rect;
    edit.GetRect(rect);
    const int dpiX = std::max(1, dc->GetDeviceCaps(LOGPIXELSX));
    const int dpiY = std::max(1, dc->GetDeviceCaps(LOGPIXELSY));
    FORMATRANGE range{};
    range.hdc = range.hdcTarget = dc->GetSafeHdc();
    // FORMATRANGE measures in twips, 1440 to the inch. At 96 dpi an edge at pixel 96 becomes 1440.
    range.rc = CRect(::MulDiv(rect.left, 1440, dpiX), ::MulDiv(rect.top, 1440, dpiY), ::MulDiv(rect.right, 1440, dpiX),
                     ::MulDiv(rect.bottom, 1440, dpiY));
    range.rcPage = range.rc;
    range.chrg.cpMin = edit.LineIndex(edit.GetFirstVisibleLine());
    range.chrg.cpMax = -1;
    edit.FormatRange(&range, TRUE);
    // The rich edit control keeps formatting data between calls; this call with NULL releases it
    // and is needed after the last FormatRange.
    edit.FormatRange(NULL, FALSE);
}

}  // namespace

// Draws a view through a temporary bitmap, so the mapping mode and origins set by OnPrepareDC
// never reach the caller's DC. TRUE means the view is dealt with, even if nothing was drawn; FALSE
// makes CreateTaskbarBitmap fall back to WM_PRINT.
BOOL CRuzaMDITabProxyWnd::DrawViewToDC(CDC* dc, CView* view) {
    if (dc == NULL || view == NULL) return FALSE;
    // No browser exists here: a web view has nothing to draw beyond the
    // background already there.
    if (view->IsKindOf(RUNTIME_CLASS(CHtmlView))) return TRUE;
    // A form view consists of child controls that OnDraw would not paint, so it is left to
    // WM_PRINT. CHtmlView derives from CFormView, so its test has to stay ahead of this one.
    if (view->IsKindOf(RUNTIME_CLASS(CFormView))) return FALSE;
    CRect client;
    view->GetClientRect(client);
    if (client.IsRectEmpty()) return TRUE;
    void* bits = NULL;
    HBITMAP bitmap = CRuzaDrawManager::CreateBitmap32(CSize(client.Width(), -client.Height()), &bits);
    if (bitmap == NULL) return FALSE;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(memory.GetSafeHdc(), bitmap);
    // The background already in the target is copied in first, so parts the view leaves unpainted
    // keep it when the bitmap is copied back.
    memory.BitBlt(0, 0, client.Width(), client.Height(), dc, 0, 0, SRCCOPY);
    memory.SetMapMode(MM_TEXT);
    memory.SetViewportOrg(0, 0);
    memory.SetWindowOrg(0, 0);
    view->OnPrepareDC(&memory, NULL);
    view->OnDraw(&memory);
    // Back to pixels at origin zero; otherwise the copy below would read through the view's own
    // scaling and scroll offset.
    memory.SetMapMode(MM_TEXT);
    memory.SetViewportOrg(0, 0);
    memory.SetWindowOrg(0, 0);
    dc->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    ::SelectObject(memory.GetSafeHdc(), old);
    ::DeleteObject(bitmap);
    return TRUE;
}

// Returns a 32-bit bitmap the caller must delete, or NULL without a live child, a preview window
// or a bitmap. The window is drawn unscaled into a source bitmap and then fitted into the target.
HBITMAP CRuzaMDITabProxyWnd::CreateTaskbarBitmap(int width, int height, BOOL thumbnail) {
    CRuzaMDIChildWnd* child = LiveChild();
    if (child == NULL) return NULL;
    CWnd* preview = child->GetTaskbarPreviewWnd();
    if (preview == NULL) return NULL;

    CRect source;
    preview->GetWindowRect(source);
    source.OffsetRect(-source.left, -source.top);
    // Both sides are held to at least 5 pixels, so a collapsed window still gives a usable bitmap.
    source.right = std::max<LONG>(source.right, 5);
    source.bottom = std::max<LONG>(source.bottom, 5);
    const CSize target = ScaleToFit(source.Size(), CSize(std::max(width, 5), std::max(height, 5)));

    void* targetBits = NULL;
    HBITMAP result = CRuzaDrawManager::CreateBitmap32(CSize(target.cx, -target.cy), &targetBits);
    if (result == NULL) return NULL;
    void* sourceBits = NULL;
    HBITMAP sourceBitmap = CRuzaDrawManager::CreateBitmap32(CSize(source.Width(), -source.Height()), &sourceBits);
    if (sourceBitmap == NULL) {
        ::DeleteObject(result);
        return NULL;
    }
    CDC targetDC, sourceDC;
    targetDC.CreateCompatibleDC(NULL);
    sourceDC.CreateCompatibleDC(NULL);
    HGDIOBJ oldTarget = ::SelectObject(targetDC.GetSafeHdc(), result);
    HGDIOBJ oldSource = ::SelectObject(sourceDC.GetSafeHdc(), sourceBitmap);
    ::FillRect(sourceDC.GetSafeHdc(), source, GetGlobalData().brushWindow);

    RUZA_TASKBAR_PREVIEW_REQUEST request{};
    request.bThumbnail = thumbnail;
    request.rectWindow = source;
    request.bScaled = FALSE;
    request.sizeTarget = target;
    const CRuzaWindowGuard guard(preview);
    // The window may draw itself. A nonzero answer means it has, and the default drawing is
    // skipped; it is also skipped if the window was destroyed while handling the message.
    if (preview->SendMessage(RUZA_ON_PREPARE_TASKBAR_PREVIEW, (WPARAM)sourceDC.GetSafeHdc(), (LPARAM)&request) == 0 &&
        guard.IsAlive()) {
        // A handler that declined may still have set this. The default drawing works at full size,
        // so the picture must go through the scaling below.
        request.bScaled = FALSE;
        BOOL drawn = FALSE;
        CView* view = DYNAMIC_DOWNCAST(CView, preview);
        // Form views derive from CScrollView and also come this way; DrawViewToDC returns FALSE
        // for them, which leads to WM_PRINT.
        if (view != NULL && view->IsKindOf(RUNTIME_CLASS(CScrollView))) {
            drawn = DrawViewToDC(&sourceDC, view);
        } else if (view != NULL && view->IsKindOf(RUNTIME_CLASS(CRichEditView))) {
            DrawRichEditText(&sourceDC, static_cast<CRichEditView*>(view));
            drawn = TRUE;
        } else if (view != NULL && ::GetWindow(view->m_hWnd, GW_CHILD) == NULL &&
                   !view->IsKindOf(RUNTIME_CLASS(CCtrlView)) && !view->IsKindOf(RUNTIME_CLASS(CFormView))) {
            // A plain view without child windows can draw straight into the DC. Views that wrap a
            // control or contain other windows would come out incomplete from OnDraw alone.
            view->OnPrepareDC(&sourceDC, NULL);
            view->OnDraw(&sourceDC);
            drawn = TRUE;
        }
        sourceDC.SetMapMode(MM_TEXT);
        sourceDC.SetViewportOrg(0, 0);
        sourceDC.SetWindowOrg(0, 0);
        if (!drawn)
            preview->SendMessage(WM_PRINT, (WPARAM)sourceDC.GetSafeHdc(),
                                 PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    }
    ::GdiFlush();
    if (sourceBits != NULL) {
        auto* pixel = static_cast<DWORD*>(sourceBits);
        // GDI drawing does not maintain the alpha byte, so each pixel is made opaque; otherwise
        // parts of the preview could appear transparent. The GdiFlush before it ensures that
        // pending drawing has reached the bits.
        for (long i = 0, n = (long)source.Width() * source.Height(); i < n; ++i) pixel[i] |= 0xFF000000;
    }
    // A window that set bScaled has already drawn at sizeTarget, so its picture is copied one to
    // one.
    if (request.bScaled) {
        targetDC.BitBlt(0, 0, target.cx, target.cy, &sourceDC, 0, 0, SRCCOPY);
    } else {
        // Averaging of pixels is switched on only when both sides shrink, where plain stretching
        // would drop rows and columns.
        if (target.cx < source.Width() && target.cy < source.Height()) targetDC.SetStretchBltMode(HALFTONE);
        targetDC.StretchBlt(0, 0, target.cx, target.cy, &sourceDC, 0, 0, source.Width(), source.Height(), SRCCOPY);
    }
    ::SelectObject(sourceDC.GetSafeHdc(), oldSource);
    ::SelectObject(targetDC.GetSafeHdc(), oldTarget);
    ::DeleteObject(sourceBitmap);
    return result;
}

void CRuzaMDITabProxyWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    if (CRuzaMDIChildWnd* child = LiveChild()) child->OnTabProxyActivate(state, other, minimized);
}

int CRuzaMDITabProxyWnd::OnMouseActivate(CWnd* top, UINT hitTest, UINT message) {
    CRuzaMDIChildWnd* child = LiveChild();
    // Without a live child there is no one to decide, and 0 is returned.
    return child != NULL ? child->OnTabProxyMouseActivate(top, hitTest, message) : 0;
}

void CRuzaMDITabProxyWnd::OnSysCommand(UINT command, LPARAM lParam) {
    CRuzaMDIChildWnd* child = LiveChild();
    if (child == NULL) return;
    // The system uses the low four bits of the command itself, so they are masked off before
    // comparing. Closing stays with this window: the default handling turns it into WM_CLOSE, and
    // OnClose passes that to the child.
    if ((command & 0xFFF0) == SC_CLOSE) {
        Default();
        return;
    }
    // Other commands go to the top-level frame. The child is activated beforehand so that the
    // command meets it in front; for minimizing that would be pointless.
    if ((command & 0xFFF0) != SC_MINIMIZE) child->OnTaskbarTabActivate();
    if (CWnd* frame = child->GetTopLevelFrame()) frame->SendMessage(WM_SYSCOMMAND, command, lParam);
}

void CRuzaMDITabProxyWnd::OnClose() {
    if (CRuzaMDIChildWnd* child = LiveChild()) child->OnTabProxyClose();
}
