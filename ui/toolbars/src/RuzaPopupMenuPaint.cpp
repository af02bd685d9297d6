// Painting, the opening animation and the drawn shadow.
#include "ui/toolbars/RuzaPopupMenu.h"

#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaShadowWnd.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaFrameSite.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/display.h"

#include <algorithm>
#include <utility>

namespace {
// The shadow's brightness steps handed to the look.
constexpr int kShadowMinBrightness = 100;
constexpr int kShadowMaxBrightness = 65;
}  // namespace

// Until OnAnimationTick sets m_bAnimationIsDone, a paint shows one frame built from stored
// bitmaps. Afterwards, and in customize mode, the menu is painted directly.
void CRuzaPopupMenu::OnPaint() {
    CPaintDC dc(this);
    if (m_bAnimationIsDone || CRuzaToolBar::IsCustomizeMode())
        DoPaint(&dc);
    else
        DrawAnimation(&dc);
}

// ---------------------------------------------------------------- DoPaint
void CRuzaPopupMenu::DoPaint(CDC* pDC) {
    CRect rect;
    GetClientRect(&rect);
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();

    // The order matters: the shadow step shrinks rect to the menu itself, the border is drawn
    // around that, and the logo step gets what lies inside the border. DrawAnimation calls this
    // with a memory DC, so drawing has to go through pDC and not through a DC of the window.
    DrawShadowStep(pDC, rect);
    look->OnDrawMenuBorder(pDC, this, rect);
    const int b = GetBorderSize();
    rect.DeflateRect(b, b);
    DrawLogoStep(pDC, rect);
    if (!m_rectTearOffCaption.IsRectEmpty()) look->OnDrawTearOffCaption(pDC, m_rectTearOffCaption, m_bIsTearOffCaptionActive);
    if (m_bScrollable) DrawScrollButtons(pDC);
    if (!m_rectResize.IsRectEmpty()) {
        // Bit 1 reports a positive minimum width, bit 2 a resize bar at the top; a menu with both
        // passes 3.
        const int flags = (m_sizeMinResize.cx > 0 ? 1 : 0) | (m_bIsResizeBarOnTop ? 2 : 0);
        look->OnDrawMenuResizeBar(pDC, m_rectResize, flags);
    }
    m_bShown = TRUE;
}

// rect comes in as the whole client area and goes out as the part left for the menu. With a shadow
// of 5 and a client area of 200 by 300, a left-to-right menu gets 0,0 to 195,295. With no shadow,
// or in customize mode, rect is untouched and the menu fills the window.
void CRuzaPopupMenu::DrawShadowStep(CDC* pDC, CRect& rect) {
    if (m_iShadowSize == 0 || CRuzaToolBar::IsCustomizeMode()) return;
    const int d = m_iShadowSize;
    // The shadow darkens what lies under it as the screen shows it: on a
    // mirrored DC it is drawn with the layout switched off, so the screen's
    // copy and the darkening keep the screen's columns. It lies on the
    // screen's left of a right-to-left menu.
    const DWORD layout = pDC->GetLayout();
    const BOOL mirrored = (layout & LAYOUT_RTL) != 0;
    const BOOL rtl = IsRightToLeft();
    if (mirrored) pDC->SetLayout(0);
    CRect body = rect;
    if (rtl)
        body.left += d;
    else
        body.right -= d;
    body.bottom -= d;

    CRect exclude(0, 0, 0, 0);
    CWnd* bar = m_pParentBtn != NULL ? m_pParentBtn->GetParentWnd() : NULL;
    // Only a menu without a parent popup, opened from a button on a live bar, hands its button's
    // rectangle to the look. A submenu passes an empty rectangle.
    if (GetParentPopupMenu() == NULL && bar != NULL && bar->GetSafeHwnd() != NULL) {
        exclude = m_pParentBtn->m_rect;
        if (m_DropDirection == DropDirection::Left)
            exclude.bottom += 2;
        else {
            exclude.right--;
            exclude.bottom--;
        }
        // Through the screen into the window's unmirrored columns.
        bar->ClientToScreen(&exclude);
        // Keeps left below right whichever way the bar's layout runs, before the rectangle is
        // moved to the window's origin.
        exclude.NormalizeRect();
        CRect window;
        GetWindowRect(&window);
        exclude.OffsetRect(-window.left, -window.top);
    }
    // The copy has to come before the look's call, because the look darkens what the DC already
    // holds. Both expect unmirrored columns, so both run before the layout is put back.
    CopyScreenUnderShadow(pDC, body);
    CRuzaVisualManager::GetInstance()->OnDrawMenuShadow(pDC, body, exclude, d, kShadowMinBrightness,
                                                        kShadowMaxBrightness, &m_bmpShadowBottom,
                                                        &m_bmpShadowRight, rtl);
    // From here x counts from the right edge again on a mirrored DC, so a shadow on the screen's
    // left is taken off rect.right: 0 to 200 becomes 0 to 195 for a shadow of 5. An unmirrored
    // right-to-left menu gets 5 to 200 instead.
    if (mirrored) pDC->SetLayout(layout);
    // What is left for the menu, in the DC's own columns.
    if (rtl && !mirrored)
        rect.left += d;
    else
        rect.right -= d;
    rect.bottom -= d;
}

namespace {
// A copy of a part of the composed screen; FALSE when it cannot be made.
BOOL CaptureScreenPart(CDC& screen, const CRect& part, CBitmap& bitmap) {
    // Dropping the old picture first means a failed capture leaves an empty bitmap, which
    // CopyScreenUnderShadow skips, rather than a stale one.
    bitmap.DeleteObject();
    if (part.IsRectEmpty()) return FALSE;
    CDC mem;
    if (!mem.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, part.Width(), part.Height()))
        return FALSE;
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.BitBlt(0, 0, part.Width(), part.Height(), &screen, part.left, part.top, SRCCOPY);
    // A bitmap can be selected into only one DC at a time, so it is released here for the later
    // paints that select it.
    mem.SelectObject(old);
    return TRUE;
}
}  // namespace

// rectWindow names the screen area to take when it differs from the window's present one:
// RemoveShadow passes the full rectangle while the window is still shrunk. NULL means the current
// window rectangle. The old captures are dropped even if nothing new is taken.
void CRuzaPopupMenu::CaptureScreenUnder(const CRect* rectWindow) {
    // The platform composes the screen from the windows' own surfaces, so
    // the screen under the shadow is taken while the popup does not cover
    // it: before it is shown, and while RemoveShadow has it shrunk. Only
    // the two strips are kept; an opening animation keeps the whole
    // window's screen.
    m_bmpScreenUnder.DeleteObject();
    m_bmpUnderSide.DeleteObject();
    m_bmpUnderBottom.DeleteObject();
    const BOOL animating = !m_bAnimationIsDone && GetAnimationType() != NO_ANIMATION;
    if ((m_iShadowSize == 0 && !animating) || GetSafeHwnd() == NULL) return;
    CRect window;
    if (rectWindow != NULL)
        window = *rectWindow;
    else
        GetWindowRect(&window);
    if (window.IsRectEmpty()) return;
    const int d = m_iShadowSize;
    // The side strip runs the full height and the bottom strip the full width, so they share the
    // corner. For a window from 100,100 to 300,400 and a shadow of 5, the side is 295,100 to
    // 300,400 and the bottom 100,395 to 300,400; right to left, the side is 100,100 to 105,400.
    m_rectUnderSide = IsRightToLeft() ? CRect(window.left, window.top, window.left + d, window.bottom)
                                      : CRect(window.right - d, window.top, window.right, window.bottom);
    m_rectUnderBottom = CRect(window.left, window.bottom - d, window.right, window.bottom);
    // The screen DC reads the last composed screen: compose those parts now.
    if (animating) {
        TavComposeScreen(&window);
    } else {
        TavComposeScreen(&m_rectUnderSide);
        TavComposeScreen(&m_rectUnderBottom);
    }
    CDC screen;
    if (!screen.CreateDC(_T("DISPLAY"), NULL, NULL, NULL)) return;
    if (animating && CaptureScreenPart(screen, window, m_bmpScreenUnder)) m_rectScreenUnder = window;
    // An animation without a shadow gets this far for the whole-window picture alone; its strips
    // would be empty.
    if (d == 0) return;
    CaptureScreenPart(screen, m_rectUnderSide, m_bmpUnderSide);
    CaptureScreenPart(screen, m_rectUnderBottom, m_bmpUnderBottom);
}

// Hides the popup, takes the screen under the strips and shows it again, without moving, resizing
// or activating it. Hiding sends messages whose handlers may destroy the window, so the guard is
// asked before any member is touched.
void CRuzaPopupMenu::RecaptureScreenUnder() {
    if (m_iShadowSize == 0 || CRuzaToolBar::IsCustomizeMode() || !IsWindowVisible()) return;
    // Out of the way for a moment, so that the screen shows what lies
    // under the strips.
    const CRuzaWindowGuard guard(this);
    SetWindowPos(NULL, -1, -1, -1, -1,
                 SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (!guard.IsAlive()) return;
    // While both shadow images exist, CopyScreenUnderShadow does nothing, so the new capture would
    // not reach the next paint unless they are dropped.
    ForgetShadowImages();
    CaptureScreenUnder();
    SetWindowPos(NULL, -1, -1, -1, -1, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Gives the client area without the shadow: 200 by 300 with a shadow of 5 becomes 0,0 to 195,295.
// Without a window the result is empty, or negative in size if a shadow is set.
CRect CRuzaPopupMenu::GetMenuRect() const {
    CRect rect(0, 0, 0, 0);
    if (GetSafeHwnd() != NULL) GetClientRect(&rect);
    if (m_iShadowSize == 0 || CRuzaToolBar::IsCustomizeMode()) return rect;
    // Client x of a right-to-left menu runs from its right edge: the shadow
    // on the screen's left is at the client area's right either way.
    rect.right -= m_iShadowSize;
    rect.bottom -= m_iShadowSize;
    return rect;
}

void CRuzaPopupMenu::CopyScreenUnderShadow(CDC* pDC, const CRect&) {
    // Once the look's two shadow images both exist, the screen under them is no longer needed.
    // ForgetShadowImages makes the copy happen again.
    if (m_bmpShadowRight.GetSafeHandle() != NULL && m_bmpShadowBottom.GetSafeHandle() != NULL) return;
    CRect window;
    GetWindowRect(&window);
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC)) return;
    const BOOL rtl = IsRightToLeft();
    const std::pair<CBitmap*, CRect> strips[] = {{&m_bmpUnderSide, m_rectUnderSide},
                                                 {&m_bmpUnderBottom, m_rectUnderBottom}};
    for (const auto& [bitmap, place] : strips) {
        if (bitmap->GetSafeHandle() == NULL) continue;
        CBitmap* old = mem.SelectObject(bitmap);
        if (rtl && (pDC->GetLayout() & LAYOUT_RTL) != 0) {
            // A mirrored DC: client columns run from the window's right edge.
            for (int x = 0; x < place.Width(); ++x)
                pDC->BitBlt(window.right - 1 - (place.left + x), place.top - window.top, 1, place.Height(), &mem, x,
                            0, SRCCOPY);
        } else {
            // The strips are kept in screen coordinates, so taking off the window's origin gives
            // the place in the DC: a side strip at 295 in a window starting at 100 lands at 195.
            pDC->BitBlt(place.left - window.left, place.top - window.top, place.Width(), place.Height(), &mem, 0, 0,
                        SRCCOPY);
        }
        mem.SelectObject(old);
    }
}

// rect already lies inside the border, and the border size is added once more to the logo's
// extent. With rect.left 2, a border of 2 and a logo width of 20, location 0 covers columns 2 to
// 24. Locations 0 and 1 are the left and right sides, 2 is the top and other values the bottom.
void CRuzaPopupMenu::DrawLogoStep(CDC* pDC, const CRect& rect) {
    if (m_nLogoWidth <= 0) return;
    const int b = GetBorderSize();
    CRect logo = rect;
    switch (m_nLogoLocation) {
    case 0: logo.right = rect.left + b + m_nLogoWidth; break;
    case 1: logo.left = rect.right - b - m_nLogoWidth; break;
    case 2:
        logo.bottom = rect.top + b + m_nLogoWidth;
        // A resize bar on the same side as the logo keeps its own strip, so the logo begins below
        // it here and ends above it in the bottom case.
        if (m_bIsResizeBarOnTop && !m_rectResize.IsRectEmpty()) logo.top = m_rectResize.bottom;
        break;
    default:
        logo.top = rect.bottom - b - m_nLogoWidth;
        if (!m_bIsResizeBarOnTop && !m_rectResize.IsRectEmpty()) logo.bottom = m_rectResize.top;
        break;
    }
    if (m_bLogoFullWidth && Bar().GetSafeHwnd() != NULL) {
        // The gutter column is filled before the logo is drawn, so the logo lies over it. It
        // reaches one pixel above and below the logo.
        CRect gutter = logo;
        gutter.right = gutter.left + Bar().GetGutterWidth();
        gutter.InflateRect(0, 1);
        CRuzaVisualManager::GetInstance()->OnFillBarBackground(pDC, &Bar(), gutter, gutter);
    }
    if (!DrawLogo(pDC, logo)) pDC->FillRect(logo, &GetGlobalData().brushBarFace);
}

// FALSE comes back only when there is no popup frame, and makes DrawLogoStep fill the area with
// the bar face brush. The drawing itself is left to the frame's site.
BOOL CRuzaPopupMenu::DrawLogo(CDC* pDC, const CRect& rectLogo) {
    CFrameWnd* frame = GetPopupFrame();
    if (frame == NULL) return FALSE;
    if (CRuzaFrameSite* site = CRuzaFrameSite::Of(frame))
        site->SiteDrawMenuLogo(pDC, this, rectLogo);
    return TRUE;
}

// A button is drawn only if scrolling that way is possible and its rectangle is set. The sign of
// m_iScrollMode tells which button is active: negative for up, positive for down.
void CRuzaPopupMenu::DrawScrollButtons(CDC* pDC) {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    if (IsScrollUpAvailable() && !m_rectScrollUp.IsRectEmpty())
        look->OnDrawMenuScrollButton(pDC, m_rectScrollUp, FALSE, m_iScrollMode < 0, FALSE, FALSE);
    if (IsScrollDownAvailable() && !m_rectScrollDn.IsRectEmpty()) {
        const int b = GetBorderSize();
        CRect gap = m_rectScrollDn;
        gap.bottom = gap.top;
        // The strip just above the down button is filled with the bar's background first. With a
        // border of 2 and the button's top at 280, it covers rows 277 to 280.
        gap.top -= b + 1;
        look->OnFillBarBackground(pDC, &Bar(), gap, gap);
        look->OnDrawMenuScrollButton(pDC, m_rectScrollDn, TRUE, m_iScrollMode > 0, FALSE, FALSE);
    }
}

// ---------------------------------------------------------------- animation
void CRuzaPopupMenu::DrawAnimation(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    // The frames cover the finished menu and its shadow, not the size reached so far, so one set
    // of bitmaps serves the whole animation.
    const int w = m_FinalSize.cx + m_iShadowSize;
    const int h = m_FinalSize.cy + m_iShadowSize;
    if (w <= 0 || h <= 0) return;
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC)) return;
    const ANIMATION_TYPE type = GetAnimationType();
    const BOOL dibs = type == FADE || GetGlobalData().bitsPerPixel > 8;

    // m_bmpMenu doubles as the sign that the pictures are ready: the first frame builds them and
    // later frames only copy or blend.
    if (m_bmpMenu.GetSafeHandle() == NULL) {
        if (dibs) {
            HBITMAP screen = CRuzaDrawManager::CreateBitmap32(CSize(w, -h), (void**)&m_cFadeScreenBits);
            HBITMAP menu = CRuzaDrawManager::CreateBitmap32(CSize(w, -h), (void**)&m_cFadeMenuBits);
            HBITMAP blend = CRuzaDrawManager::CreateBitmap32(CSize(w, -h), (void**)&m_cFadeBlendBits);
            // It is all three bitmaps or none. After a failure the ones made are deleted and the
            // bit pointers cleared, and m_bmpMenu stays empty, so the next paint tries again.
            if (screen == NULL || menu == NULL || blend == NULL) {
                for (HBITMAP made : {screen, menu, blend})
                    if (made != NULL) ::DeleteObject(made);
                m_cFadeScreenBits = m_cFadeMenuBits = m_cFadeBlendBits = NULL;
                return;
            }
            m_bmpScreen.Attach(screen);
            m_bmpMenu.Attach(menu);
            m_bmpBlend.Attach(blend);
            // What lies under the window: the screen taken before it showed.
            CBitmap* old = mem.SelectObject(&m_bmpScreen);
            if (m_bmpScreenUnder.GetSafeHandle() != NULL) {
                CDC under;
                under.CreateCompatibleDC(pDC);
                CBitmap* oldUnder = under.SelectObject(&m_bmpScreenUnder);
                mem.BitBlt(0, 0, w, h, &under, 0, 0, SRCCOPY);
                under.SelectObject(oldUnder);
            } else {
                mem.BitBlt(0, 0, w, h, pDC, client.left, client.top, SRCCOPY);
            }
            mem.SelectObject(old);
            // The menu picture starts as a copy of the screen, so pixels the menu does not paint
            // show what lies underneath instead of blank memory.
            std::copy(m_cFadeScreenBits, m_cFadeScreenBits + (size_t)w * h, m_cFadeMenuBits);
        } else if (!m_bmpMenu.CreateCompatibleBitmap(pDC, w, h)) {
            return;
        }
        // The whole menu, painted once.
        CBitmap* old = mem.SelectObject(&m_bmpMenu);
        DoPaint(&mem);
        if (Bar().GetSafeHwnd() != NULL) {
            CRect bar;
            Bar().GetWindowRect(&bar);
            ScreenToClient(&bar);
            // The bar paints from its own origin, so the viewport is moved to the bar's place in
            // the popup and put back afterwards.
            const CPoint origin = mem.SetViewportOrg(bar.TopLeft());
            Bar().DoPaint(&mem);
            mem.SetViewportOrg(origin);
        }
        mem.SelectObject(old);
    }

    if (type == FADE && dibs) {
        // Each pixel is mixed from the screen and menu pictures. The last argument falls as the
        // fade advances: at m_iFadePercent 30 it is 70.
        const size_t count = (size_t)w * h;
        for (size_t i = 0; i < count; ++i)
            m_cFadeBlendBits[i] = CRuzaDrawManager::MixColors(m_cFadeScreenBits[i], m_cFadeMenuBits[i],
                                                             100 - m_iFadePercent);
        CBitmap* old = mem.SelectObject(&m_bmpBlend);
        pDC->BitBlt(client.left, client.top, w, h, &mem, 0, 0, SRCCOPY);
        mem.SelectObject(old);
        return;
    }
    // The uncovered part grows from the chosen edge: with a client right of 205 and an animated
    // width of 50, a menu opening from the right is drawn at 155. The source always starts at 0,0,
    // so the menu's top left part is what shows first.
    const int x = m_bAnimateFromLeft ? client.left : client.right - m_AnimSize.cx;
    const int y = m_bAnimateFromTop ? client.top : client.bottom - m_AnimSize.cy;
    // A window keeps no screen of its own: the part not yet uncovered shows
    // the screen taken from under it.
    if (m_bmpScreen.GetSafeHandle() != NULL) {
        CBitmap* oldScreen = mem.SelectObject(&m_bmpScreen);
        pDC->BitBlt(client.left, client.top, w, h, &mem, 0, 0, SRCCOPY);
        mem.SelectObject(oldScreen);
    }
    CBitmap* old = mem.SelectObject(&m_bmpMenu);
    pDC->BitBlt(x, y, m_AnimSize.cx, m_AnimSize.cy, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
}

// Advances the opening by the time passed since the last tick, so a late timer takes larger steps
// instead of slowing the animation.
void CRuzaPopupMenu::OnAnimationTick() {
    if (m_bAnimationIsDone) return;
    const DWORD now = ::GetTickCount();
    // Rounds to the nearest step: 50 ms at a speed of 30 gives 2. The unsigned subtraction stays
    // right when the tick count wraps.
    const int steps = (int)((double)(now - m_AnimStartTime) / m_AnimationSpeed + 0.5);
    const ANIMATION_TYPE type = GetAnimationType();
    switch (type) {
    case UNFOLD:
        m_AnimSize.cx += Bar().GetColumnWidth() * steps;
        m_AnimSize.cy += Bar().GetRowHeight() * steps;
        break;
    case SLIDE: m_AnimSize.cy += Bar().GetRowHeight() * steps; break;
    case FADE:
        m_iFadePercent += 10;
        if (m_iFadePercent > 100 + 10 * steps) m_iFadePercent = 101;
        break;
    default: break;
    }
    // The shadow is taken off before comparing, so a final height of 300 with a shadow of 5 needs
    // an animated height of 305. An unfolding menu is done as soon as either dimension is reached;
    // a fade is done above 100.
    const BOOL done = (type != FADE && m_AnimSize.cy - m_iShadowSize >= m_FinalSize.cy) ||
                      (type == UNFOLD && m_AnimSize.cx - m_iShadowSize >= m_FinalSize.cx) ||
                      (type == FADE && m_iFadePercent > 100) || type == NO_ANIMATION;
    const CRuzaWindowGuard guard(this);
    if (done) {
        m_AnimSize = m_FinalSize + CSize(m_iShadowSize, m_iShadowSize);
        KillTimer(kAnimationTimer);
        if (Bar().GetSafeHwnd() != NULL) {
            Bar().SetWindowPos(NULL, -1, -1, -1, -1,
                                      SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE |
                                          SWP_SHOWWINDOW);
            // The pending paint is dropped because the RedrawWindow below paints the popup and its
            // children together.
            Bar().ValidateRect(NULL);
        }
        // Set before RemoveShadow, whose capture would otherwise take the whole window as for a
        // running animation, and before the redraw, so that OnPaint draws the real menu.
        m_bAnimationIsDone = TRUE;
        if (m_iShadowSize != 0 && type != FADE && m_DropDirection == DropDirection::Top) RemoveShadow(NULL);
    }
    if (!guard.IsAlive()) return;
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // now was read on entry, so the time spent painting this frame counts towards the next tick's
    // steps.
    m_AnimStartTime = now;
}

// ---------------------------------------------------------------- shadows
void CRuzaPopupMenu::UpdateShadow(BOOL keepSize) {
    CWnd* top = GetSafeHwnd() != NULL ? GetTopLevelParent() : NULL;
    if (m_iShadowSize == 0 || m_bAlwaysShadow) {
        if (top != NULL && top != this) top->UpdateWindow();
        return;
    }
    if (top == NULL || top == this) return;
    CRect menu(m_ptLocation, m_FinalSize + CSize(m_iShadowSize, m_iShadowSize));
    // For a right-to-left menu m_ptLocation is the right edge: at x 500, a menu of 195 with a
    // shadow of 5 spans 300 to 500.
    if (IsRightToLeft()) menu.OffsetRect(-(m_FinalSize.cx + m_iShadowSize), 0);
    CRect topRect;
    top->GetWindowRect(&topRect);
    CRect inside;
    inside.IntersectRect(menu, topRect);
    if (inside != menu) {
        m_iShadowSize = 0;
        if (!keepSize)
            SetWindowPos(NULL, -1, -1, m_FinalSize.cx, m_FinalSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        top->UpdateWindow();
    }
}

void CRuzaPopupMenu::ForgetShadowImages() {
    m_bmpShadowRight.DeleteObject();
    m_bmpShadowBottom.DeleteObject();
}

// Takes the shadow away only for a moment: the window shrinks, the top-level parent repaints the
// uncovered strips, the screen there is captured, and size and shadow come back. With rectScreen,
// nothing happens unless it touches a strip, each widened by one pixel.
void CRuzaPopupMenu::RemoveShadow(const RECT* rectScreen) {
    if (m_iShadowSize <= 0 || GetSafeHwnd() == NULL) return;
    CWnd* top = GetTopLevelParent();
    if (top == NULL || top == this) return;
    const CRuzaWindowGuard guard(this);
    const BOOL rtl = IsRightToLeft();
    const int d = m_iShadowSize;
    CRect window;
    GetWindowRect(&window);
    if (rectScreen != NULL) {
        const CRect side = rtl ? CRect(window.left, window.top, window.left + d + 1, window.bottom)
                               : CRect(window.right - d - 1, window.top, window.right, window.bottom);
        const CRect bottom(window.left, window.bottom - d - 1, window.right, window.bottom);
        CRect hit;
        if (!hit.IntersectRect(side, rectScreen) && !hit.IntersectRect(bottom, rectScreen)) return;
    }
    if (!m_bAlwaysShadow) {
        CRect topRect;
        top->GetWindowRect(&topRect);
        CRect inside;
        inside.IntersectRect(window, topRect);
        if (inside != window) return;
    }
    // With the size at 0, a paint during the parent's redraw treats the whole shrunken window as
    // menu. The value is restored before the capture, which needs it to place the strips.
    m_iShadowSize = 0;
    ForgetShadowImages();
    Bar().SuppressRelayout(TRUE);
    // A right-to-left shadow lies on the left, so the left edge moves in: 100 to 300 becomes 105
    // to 300 for a shadow of 5, against 100 to 295 left to right.
    SetWindowPos(NULL, window.left + (rtl ? d : 0), window.top, window.Width() - d, window.Height() - d,
                 SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
    top->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The parent's redraw runs other windows' handlers, which may destroy this popup; then no
    // member may be touched.
    if (guard.IsAlive()) {
        top->UpdateWindow();
        m_iShadowSize = d;
        // The strips are uncovered now: take the screen under them anew.
        CaptureScreenUnder(&window);
        SetWindowPos(NULL, window.left, window.top, window.Width(), window.Height(),
                     SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
        CRect client;
        GetClientRect(&client);
        InvalidateRect(CRect(client.right - d, client.top, client.right, client.bottom));
        InvalidateRect(CRect(client.left, client.bottom - d, client.right, client.bottom));
        UpdateWindow();
        Bar().SuppressRelayout(FALSE);
    }
}

// Keeps the separate shadow window in step with the popup: hidden with it, and placed anew after a
// move, resize or show. Pure z-order changes are ignored, and so is everything during resize
// tracking.
void CRuzaPopupMenu::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
    CMiniFrameWnd::OnWindowPosChanged(lpwndpos);
    if (m_pWndShadow == NULL || m_pWndShadow->GetSafeHwnd() == NULL || m_bResizeTracking) return;
    if (lpwndpos->flags & SWP_HIDEWINDOW) {
        m_pWndShadow->ShowWindow(SW_HIDE);
        return;
    }
    if ((lpwndpos->flags & SWP_NOMOVE) && (lpwndpos->flags & SWP_NOSIZE) && !(lpwndpos->flags & SWP_SHOWWINDOW))
        return;
    if (IsWindowVisible()) m_pWndShadow->Repos();
}
