// Opening the popup of a gallery of 500 image items (the icons and their
// copies made, laid out, the popup created and painted once, then closed)
// against drawing the same 500 images from the strip into a memory DC of
// the popup's size. Goal: at most 3.
//   bench_ribbon_ribbon_gallery_bench [runs]
#include "afx/afx.h"
#include "controls/controls.h"
#include "ui/foundation/RuzaImageDrawScope.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonPaletteButton.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "../BenchPopupRounds.h"
#include "../BenchPump.h"
#include "../BenchTiming.h"

namespace {

// Opens and closes a gallery's popup ten times per run and compares that with drawing the same
// strip by hand. OpenRounds also reports the popup's client size, and DrawRounds takes that size
// for its bitmap, so one untimed OpenRounds has to run before the pair is timed. FillGalleryStrip
// makes the images both sides use, and kColumns sets the columns of both the popup and the
// hand-drawn grid.
constexpr int kRibbonGalleryItems = 500;
constexpr int kColumns = 20;
constexpr int kRibbonGalleryRounds = 10;
const CSize kImage(32, 32);
using benchpump::Pump;

// 500 images, each its own colour with a lighter square inside.
void FillGalleryStrip(CRuzaToolBarImages& images) {
    images.SetImageSize(kImage);
    HDC screen = ::GetDC(NULL);
    HDC dc = ::CreateCompatibleDC(screen);
    // One row of 500 images makes a bitmap of 16,000 x 32 pixels.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kImage.cx * kRibbonGalleryItems, kImage.cy);
    ::ReleaseDC(NULL, screen);
    // The old bitmap is kept because a bitmap can neither be selected into a second DC nor be
    // deleted while this DC holds it. It is put back before the strip goes to AddImage.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (int i = 0; i < kRibbonGalleryItems; ++i) {
        // The remainders keep each channel between 0 and 255: image 499 gets 243, 165 and 101.
        HBRUSH outer = ::CreateSolidBrush(RGB(i % 256, (i * 7) % 256, 200 - i % 100));
        HBRUSH inner = ::CreateSolidBrush(RGB(255 - i % 256, 220, (i * 3) % 256));
        // Image 2 covers x from 64 to 96; shrunk by 8 on each side, the inner square runs from 72
        // to 88.
        RECT rect = {i * kImage.cx, 0, (i + 1) * kImage.cx, kImage.cy};
        ::FillRect(dc, &rect, outer);
        ::InflateRect(&rect, -8, -8);
        ::FillRect(dc, &rect, inner);
        ::DeleteObject(outer);
        ::DeleteObject(inner);
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    images.AddImage(bitmap, TRUE);
    ::DeleteObject(bitmap);
}

// popupSize receives the client size of the last popup that opened and is left as it was when none
// did. The result counts the popups that were shown, at most ten a call.
[[gnu::noinline]] size_t OpenRounds(CRuzaRibbonPaletteButton& gallery, CSize& popupSize) {
    size_t shown = 0;
    for (int i = 0; i < kRibbonGalleryRounds; ++i) {
        gallery.OnShowPopupMenu();
        CRuzaPopupMenu* popup = gallery.GetPopupMenu();
        if (popup == NULL) continue;
        // Paints at once, inside the timed round, instead of leaving the paint for a later pass of
        // the message loop.
        popup->UpdateWindow();
        shown += popup->IsShown();
        CRect rect;
        popup->GetClientRect(&rect);
        popupSize = rect.Size();
        popup->DestroyWindow();
        // Handles what the closed popup left in the queue, so that its cost falls in this round
        // and not in the next opening.
        Pump();
    }
    return shown;
}

// The DC and the bitmap are made anew in each round, as the popup is on the other side.
[[gnu::noinline]] size_t DrawRounds(CRuzaToolBarImages& images, CSize size) {
    size_t drawn = 0;
    for (int i = 0; i < kRibbonGalleryRounds; ++i) {
        CClientDC screen(NULL);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, size.cx, size.cy);
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
        CRuzaImageDrawScope scope;
        // EndDraw belongs only to a BeginDraw that succeeded; if it fails, the round adds nothing
        // to the count.
        if (images.BeginDraw(scope, kImage.cx, kImage.cy)) {
            for (int item = 0; item < kRibbonGalleryItems; ++item) {
                // Each image sits in a cell of 40 x 40 pixels with a margin of 4. Item 45 is in
                // column 5 of row 2, at x = 204 and y = 84.
                const int x = (item % kColumns) * (kImage.cx + 8) + 4;
                const int y = (item / kColumns) * (kImage.cy + 8) + 4;
                drawn += images.Draw(&dc, x, y, item);
            }
            images.EndDraw(scope);
        }
        // The bitmap is destroyed before the DC, being declared after it, so it must be out of the
        // DC by then.
        dc.SelectObject(old);
    }
    return drawn;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    CWnd owner;
    benchpump::StartPopupOwner(owner);
    owner.SetFocus();
    CRuzaRibbonBar bar;
    bar.Create(AfxRegisterWndClass(0), _T("ribbon"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 120), &owner, 1);
    CRuzaToolBarImages images;
    FillGalleryStrip(images);
    CRuzaRibbonPaletteButton gallery(1, _T("Pictures"));
    gallery.SetImages(images);
    gallery.SetButtonMode(TRUE);
    gallery.SetMenuColumns(kColumns);
    gallery.SetParentRibbonBar(&bar);
    gallery.SetRect(CRect(10, 10, 60, 100));

    size_t check = 0;
    CSize popupSize(0, 0);
    check += OpenRounds(gallery, popupSize);  // the popup's size
    // The size still holds its zeros when no popup opened, and DrawRounds would then have no area
    // to draw on.
    if (popupSize.cx <= 0 || popupSize.cy <= 0) {
        std::printf("the gallery's popup did not open\n");
        return 1;
    }
    // Timed in turns, so that a busy machine slows both alike.
    const auto [open, draw] = benchtiming::MedianPairMs(
        runs, [&] { check += OpenRounds(gallery, popupSize); }, [&] { check += DrawRounds(images, popupSize); });

    std::printf("open a gallery popup of %d image items (%d x %d) x %d: %.3f ms, draw the %d images into a "
                "memory DC %.3f ms, ratio %.2f (goal <= 3.0) [%zu]\n",
                kRibbonGalleryItems, popupSize.cx, popupSize.cy, kRibbonGalleryRounds, open, kRibbonGalleryItems, draw, open / draw, check);
    bar.DestroyWindow();
    owner.DestroyWindow();
    return 0;
}
