// Animates the change from one page window to another inside a host window:
// the pages are captured as images, the old page is hidden and a 10 ms
// system timer paints intermediate frames (a slide, a cross-fade or a zoom)
// until the animation ends and the owner is told. The property sheet and
// the backstage view panel use it as a second base.
#pragma once

#include "afx/afx.h"
#include "ui/foundation/RuzaToolBarImages.h"

class CRuzaPageTransitionManager {
public:
    // Effects.
    enum : int {
        effectNone = 0,             // transitions are refused
        effectSlide = 1,            // horizontal slide through all pages
        effectSlideFirstLast = 2,   // horizontal slide from the first to the last page
        effectZoom = 3,
        effectFade = 4,
        effectVertSlide = 5,        // vertical slide through all pages
        effectVertSlideFirstLast = 6,
    };

    CRuzaPageTransitionManager() = default;
    virtual ~CRuzaPageTransitionManager();
    CRuzaPageTransitionManager(const CRuzaPageTransitionManager&) = delete;
    CRuzaPageTransitionManager& operator=(const CRuzaPageTransitionManager&) = delete;

    // Captures the pages and starts the animation; FALSE (and idle, the
    // host redrawing) when it cannot.
    BOOL StartTransition(HWND host, CArray<HWND, HWND>& pages, BOOL back, const CSize& pageOffset = CSize(0, 0),
                         const CSize& forcedSize = CSize(0, 0));
    BOOL SwitchPages(HWND host, HWND from, HWND to, BOOL back, const CSize& pageOffset = CSize(0, 0),
                     const CSize& forcedSize = CSize(0, 0));
    BOOL BeginAnimation(BOOL back);
    // One animation step.
    virtual void StepTransition();
    void StopTransition();
    // Paints the current frame: at (0, 0) into a DC the size of the
    // transition rectangle with ownBitmap, else at the transition rectangle.
    // The caller's clip region is kept.
    void DrawTransition(CDC* pDC, BOOL ownBitmap);

    static void CALLBACK TransitionTimerProc(HWND hwnd, UINT message, UINT_PTR timerId, DWORD time);

    BOOL IsRunning() const { return m_nTimerID != 0; }
    const CRect& GetTransitionRect() const { return m_rectTransition; }
    int GetPosition() const { return m_nPos; }
    int GetStep() const { return m_nStep; }
    int GetTotal() const { return m_nTotal; }
    const CRuzaToolBarImages& GetPageImages() const { return m_Pages; }

    // Set by the owner.
    int m_nEffect = effectNone;
    int m_nDuration = 300;  // milliseconds
    COLORREF m_clrFillFrame = (COLORREF)-1;  // when set, every page image is filled with it first

protected:
    // The animation ended; the owner shows the new page for real.
    virtual void OnTransitionFinished() {}

private:
    BOOL IsVertical() const { return m_nEffect == effectVertSlide || m_nEffect == effectVertSlideFirstLast; }
    // Captures one page into the strip through the shared bitmap.
    void CapturePage(CDC& dc, HBITMAP bitmap, DWORD* bits, HWND page, const CSize& size);

    CRuzaToolBarImages m_Pages;
    CRect m_rectTransition;
    int m_nPos = 0;
    int m_nStep = 0;
    int m_nTotal = 0;
    BOOL m_bShowOldFirst = FALSE;
    BOOL m_bShowNewFirst = FALSE;
    UINT_PTR m_nTimerID = 0;
    HWND m_hwndHost = nullptr;
};
