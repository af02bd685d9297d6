// Draws every element of the looks built so far, in each of its states, on
// one sheet and saves it as a PNG for a person to look at; each element in
// the base look stands beside the same element in the XP and 2003 looks.
// Beside it, a page per Office style (out_blue.png, out_2010_blue.png and so
// on) shows every renderer and strip of that style, a page (out_themed.png)
// shows every element in the system's themed look as the desktop's theme
// draws it, and two pages show frames and controls as each of the eleven
// looks paints them.
// Usage: lookssheet [out.png]   (default: lookssheet.png in the build folder)
//        lookssheet --show      (a frame in the blue Office 2007 style on the X
//                               display named by DISPLAY, until it closes)
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCaptionButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonCategoryScroll.h"
#include "ui/ribbon/RuzaRibbonColorButton.h"
#include "ui/ribbon/RuzaRibbonContextCaption.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonProgressBar.h"
#include "ui/ribbon/ZOROZevuziReparator.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/ribbon/ZOROZevuziRlider.h"
#include "ui/foundation/RuzaControlRenderer.h"
#include "ui/foundation/RuzaShadowRenderer.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"
#include "afxext/visualmanagers.h"

#include "SheetSample.h"
#include "MenuItemSamples.h"
#include "ToolbarEndSamples.h"
#include "StyleSamples.h"
#include "FrameSamples.h"
#include "ControlSamples.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kLooksSheetWidth = 1000;
constexpr int kLooksCellWidth = 160;
// The drawing area alone; the label's 16 comes on top, so a row of the page is 100 high.
constexpr int kLooksCellHeight = 84;
constexpr int kLooksLabelHeight = 16;
// Whole cells only: 1000 / 160 gives 6, and 40 pixels at the right stay empty. main puts each
// element down three times in a row, so the count has to stay a multiple of 3 for the three looks
// to share a row.
constexpr int kLooksColumns = kLooksSheetWidth / kLooksCellWidth;

// The element states most drawings take.
struct LooksState {
    const wchar_t* name;
    // The table below fills these by position, so the order here and the order of its values must
    // change together.
    BOOL highlighted, pressed, checked, disabled, focused;
};

// Pressed also sets highlighted; each of the other rows sets one flag at most. The Button and Main
// button samples both go through this table, so a row added here gives a new cell to each of them
// in every look.
const LooksState kLooksStates[] = {
    {L"normal", FALSE, FALSE, FALSE, FALSE, FALSE},    {L"hot", TRUE, FALSE, FALSE, FALSE, FALSE},
    {L"pressed", TRUE, TRUE, FALSE, FALSE, FALSE},     {L"checked", FALSE, FALSE, TRUE, FALSE, FALSE},
    {L"disabled", FALSE, FALSE, FALSE, TRUE, FALSE},   {L"focused", FALSE, FALSE, FALSE, FALSE, TRUE},
};

// Writes all five flags, the false ones too, so nothing is left over from the state the element
// had before.
void ApplyState(CRuzaBaseRibbonElement& element, const LooksState& state) {
    element.SetState(CRuzaBaseRibbonElement::StateHighlighted, state.highlighted);
    element.SetState(CRuzaBaseRibbonElement::StatePressed, state.pressed);
    element.SetState(CRuzaBaseRibbonElement::StateChecked, state.checked);
    element.SetState(CRuzaBaseRibbonElement::StateDisabled, state.disabled);
    element.SetState(CRuzaBaseRibbonElement::StateFocused, state.focused);
}

// A 16 x 48 bitmap of three 16 x 16 button states stacked, for the
// renderer sample.
HBITMAP MakeRendererBitmap() {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 16;
    // A negative height stores the rows from the top down, so state 0 comes first in memory as
    // well as in the picture.
    info.bmiHeader.biHeight = -48;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = NULL;
    HBITMAP bitmap = ::CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
    const COLORREF faces[] = {RGB(220, 230, 245), RGB(255, 225, 150), RGB(240, 180, 90)};
    // Each state is three nested squares: a 16 x 16 border, a 14 x 14 light one and a 10 x 10
    // face. Only the face colour differs. The border and the light ring take 3 pixels, which fits
    // inside the 4 pixel corners the renderer sample asks for, so stretching does not widen them.
    for (int state = 0; state < 3; ++state) {
        CRect cell(0, state * 16, 16, state * 16 + 16);
        dc.FillSolidRect(cell, RGB(70, 90, 140));
        cell.DeflateRect(1, 1);
        dc.FillSolidRect(cell, RGB(250, 250, 255));
        cell.DeflateRect(2, 2);
        dc.FillSolidRect(cell, faces[state]);
    }
    ::SelectObject(dc.GetSafeHdc(), old);
    return bitmap;
}

// Builds the list without drawing anything: the closures run later, in WriteSamplesPage. They hold
// vm, bar and category by reference, so those must outlive the list. The number and order of
// samples must not depend on the look, because main pairs the lists of the three looks by index.
std::vector<Sample> Samples(CRuzaVisualManager& vm, CRuzaRibbonBar& bar, CRuzaRibbonCategory& category) {
    std::vector<Sample> samples;
    auto add = [&samples](std::wstring label, std::function<void(CDC*, CRect)> draw) {
        samples.push_back({std::move(label), std::move(draw)});
    };

    for (int percent : {0, 35, 100}) {
        add(L"Progress " + std::to_wstring(percent) + L"%", [&vm, percent](CDC* dc, CRect area) {
            CRect rectBar(area.left + 4, area.top + 20, area.right - 4, area.top + 40);
            CRect chunk = rectBar;
            // Multiplied before dividing, to keep whole pixels: the bar is 152 wide in a 160 cell,
            // so 35% gives 5320 / 100 = 53.
            chunk.right = rectBar.left + rectBar.Width() * percent / 100;
            // At 0% the chunk has no width but still carries the bar's coordinates; this sets all
            // four to zero.
            if (percent == 0) chunk.SetRectEmpty();
            // The bar's own position: a look that draws through the theme
            // fills only a bar whose position is past its minimum.
            CRuzaRibbonProgressBar progress;
            progress.SetRange(0, 100);
            progress.SetPos(percent, FALSE);
            vm.OnDrawRibbonProgressBar(dc, &progress, rectBar, chunk, FALSE);
        });
    }
    add(L"Progress 60% on glass", [&vm](CDC* dc, CRect area) {
        // The switch is static and so holds for all image drawing, not for this sample alone. It
        // has to be turned off again below, or the cells drawn after this one would be painted as
        // if on glass.
        CRuzaToolBarImages::SetDrawOnGlass(TRUE);
        CRect rectBar(area.left + 4, area.top + 20, area.right - 4, area.top + 40);
        CRect chunk = rectBar;
        chunk.right = rectBar.left + rectBar.Width() * 60 / 100;
        // No progress element is passed here, so the look has just the two rectangles to go by.
        vm.OnDrawRibbonProgressBar(dc, NULL, rectBar, chunk, FALSE);
        CRuzaToolBarImages::SetDrawOnGlass(FALSE);
    });

    for (const LooksState& state : kLooksStates) {
        add(std::wstring(L"Button ") + state.name, [&vm, state](CDC* dc, CRect area) {
            CRuzaRibbonButton button(1, L"Paste");
            button.SetRect(CRect(area.left + 20, area.top + 8, area.left + 120, area.top + 56));
            // The button is 48 high and the part given here is its lower 16, from 40 to 56.
            button.SetSplitParts(CRect(), CRect(area.left + 20, area.top + 40, area.left + 120, area.top + 56), TRUE);
            ApplyState(button, state);
            // The label in the colour the look answers, a disabled one in
            // the look's disabled text when it answers none, as the ribbon
            // button itself does.
            COLORREF text = vm.OnFillRibbonButton(dc, &button);
            if (text == (COLORREF)-1 && button.IsDisabled()) text = vm.GetRibbonNormalTextColor(TRUE);
            vm.OnDrawRibbonButtonBorder(dc, &button);
            // When there is still no colour, the current one is read instead, and the restore at
            // the end changes nothing.
            const COLORREF previous = text != (COLORREF)-1 ? dc->SetTextColor(text) : dc->GetTextColor();
            dc->SetBkMode(TRANSPARENT);
            const CRect& rect = button.GetLayoutRect();
            // The upper 32 pixels, so the text stays clear of the split part below.
            dc->DrawText(L"Paste", CRect(rect.left, rect.top, rect.right, rect.top + 32),
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            dc->SetTextColor(previous);
        });
    }
    for (const LooksState& state : kLooksStates) {
        add(std::wstring(L"Main button ") + state.name, [&vm, &bar, state](CDC* dc, CRect area) {
            CRuzaRibbonMainButton button;
            // The button is new for each draw, but the bar is the one main made, shared by all
            // samples and looks.
            button.SetParentRibbonBar(&bar);
            button.SetRect(CRect(area.left + 50, area.top + 4, area.left + 100, area.top + 54));
            ApplyState(button, state);
            vm.OnFillRibbonMainButton(dc, &button);
        });
    }
    for (int truncation : {0, 60, 180}) {
        for (BOOL active : {FALSE, TRUE}) {
            add(std::wstring(active ? L"Active tab" : L"Tab") + L", squeezed " + std::to_wstring(truncation),
                [&vm, &bar, &category, truncation, active](CDC* dc, CRect area) {
                    // The ratio belongs to the shared bar, not to the tab, so it is set just
                    // before drawing and put back to 0 at the end. Left at 180, it would carry
                    // over into the Category cell, which draws a tab without setting a ratio.
                    bar.SetTabTruncateRatio(truncation);
                    CRuzaRibbonTab& tab = category.GetTab();
                    // All the tab samples use the category's one tab. Its rectangle is left from
                    // whichever cell was drawn last, so each closure places the tab again before
                    // it draws.
                    tab.SetRect(CRect(area.left + 20, area.top + 10, area.left + 110, area.top + 40));
                    tab.SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
                    // The look draws the tab's shape and answers the text colour; the text itself
                    // is drawn here.
                    const COLORREF text = vm.OnDrawRibbonCategoryTab(dc, &tab, active);
                    dc->SetTextColor(text);
                    dc->SetBkMode(TRANSPARENT);
                    const CRect& rect = tab.GetLayoutRect();
                    dc->DrawText(L"Home", CRect(rect.left, rect.top + 3, rect.right, rect.bottom),
                                 DT_CENTER | DT_VCENTER | DT_SINGLELINE);
                    bar.SetTabTruncateRatio(0);
                });
        }
    }
    // The category under its active tab, which the body's gap is left for.
    add(L"Category", [&vm, &category](CDC* dc, CRect area) {
        CRuzaRibbonTab& tab = category.GetTab();
        // The tab must be in place before the body is drawn. It ends at 28, exactly where the body
        // starts, and is painted after the body so that it lies on top of the edge they share.
        tab.SetRect(CRect(area.left + 30, area.top + 4, area.left + 100, area.top + 28));
        tab.SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
        vm.OnDrawRibbonCategory(dc, &category, CRect(area.left + 4, area.top + 28, area.right - 4, area.bottom - 4));
        const COLORREF text = vm.OnDrawRibbonCategoryTab(dc, &tab, TRUE);
        dc->SetTextColor(text);
        dc->SetBkMode(TRANSPARENT);
        dc->DrawText(L"Home", CRect(tab.GetLayoutRect()), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    });
    for (BOOL highlighted : {FALSE, TRUE}) {
        add(highlighted ? L"Panel, hot" : L"Panel", [&vm, &category, highlighted](CDC* dc, CRect area) {
            CRuzaRibbonPanel panel(L"Clipboard");
            panel.SetParentCategory(&category);
            // The point lies outside the panel, so it names no place within it; only the highlight
            // flag differs between the two samples.
            panel.Highlight(highlighted, CPoint(-1, -1));
            const CRect rectPanel(area.left + 4, area.top + 4, area.right - 4, area.bottom - 4);
            // The caption is the lowest 18 pixels of the panel. The launch button is set inside
            // it, 14 wide and 16 high, so the panel has to be drawn first, then the caption, then
            // the button.
            const CRect rectCaption(rectPanel.left, rectPanel.bottom - 18, rectPanel.right, rectPanel.bottom);
            panel.GetLaunchButton().SetID(1);
            panel.GetLaunchButton().SetRect(
                CRect(rectCaption.right - 16, rectCaption.top + 1, rectCaption.right - 2, rectCaption.bottom - 1));
            vm.OnDrawRibbonPanel(dc, &panel, rectPanel, rectCaption);
            vm.OnDrawRibbonPanelCaption(dc, &panel, rectCaption);
            vm.OnDrawRibbonLaunchButton(dc, &panel.GetLaunchButton(), &panel);
        });
    }
    for (BOOL left : {TRUE, FALSE}) {
        add(left ? L"Scroll left, hot" : L"Scroll right", [&vm, left](CDC* dc, CRect area) {
            CRuzaRibbonCategoryScroll scroll;
            scroll.SetLeftScroll(left);
            // The side doubles as the state: the left button is shown hot and the right one plain,
            // so two cells cover both sides and both states.
            scroll.SetState(CRuzaBaseRibbonElement::StateHighlighted, left);
            scroll.SetRect(CRect(area.left + 60, area.top + 4, area.left + 76, area.top + 60));
            vm.OnDrawRibbonCategoryScroll(dc, &scroll);
        });
    }
    add(L"Context captions 1-7", [&vm](CDC* dc, CRect area) {
        // Captions 19 wide at a step of 21: the seventh runs from 130 to 149, still inside the 160
        // wide cell.
        for (int color = 1; color <= 7; ++color) {
            CRuzaRibbonContextCaption caption;
            caption.SetColor(color);
            caption.SetRect(CRect(area.left + 4 + (color - 1) * 21, area.top + 10, area.left + 23 + (color - 1) * 21,
                                  area.top + 50));
            vm.OnDrawRibbonContextCategoryCaption(dc, &caption);
        }
    });
    // The table lives only as long as this call, while the closures run after it has returned.
    // Each closure therefore takes its own copy of the command.
    const struct {
        UINT command;
        const wchar_t* name;
    } captionButtons[] = {{SC_MINIMIZE, L"Minimize button"}, {SC_MAXIMIZE, L"Maximize button"},
                          {SC_RESTORE, L"Restore button"}, {SC_CLOSE, L"Close button"}};
    for (const auto& [command, name] : captionButtons) {
        add(name, [&vm, command](CDC* dc, CRect area) {
            // From left to right: normal, hot, disabled.
            for (int i = 0; i < 3; ++i) {
                CRuzaRibbonCaptionButton button(command);
                button.SetRect(CRect(area.left + 10 + i * 40, area.top + 10, area.left + 36 + i * 40, area.top + 34));
                button.SetState(CRuzaBaseRibbonElement::StateHighlighted, i == 1);
                button.SetState(CRuzaBaseRibbonElement::StateDisabled, i == 2);
                vm.OnDrawRibbonCaptionButton(dc, &button);
            }
        });
    }
    add(L"Zoom out / in, hot, pressed", [&vm](CDC* dc, CRect area) {
        CZOROZevuziRlider slider;
        for (int i = 0; i < 4; ++i) {
            CRect rect(area.left + 8 + i * 36, area.top + 14, area.left + 38 + i * 36, area.top + 44);
            // Only the first button is zoom out. The other three are zoom in: plain, then hot,
            // then hot and pressed.
            vm.OnDrawRibbonSliderZoomButton(dc, &slider, rect, i == 0, i >= 2, i == 3, FALSE);
        }
    });
    add(L"Key tip, marks", [&vm](CDC* dc, CRect area) {
        CRuzaRibbonButton element;
        // One default button stands in as the element for the key tip and both marks; the
        // rectangles are passed apart from it, so it is never placed.
        vm.OnDrawRibbonKeyTip(dc, &element, CRect(area.left + 8, area.top + 10, area.left + 30, area.top + 28), L"h");
        vm.OnDrawRibbonCheckBoxMark(dc, &element, CRect(area.left + 50, area.top + 10, area.left + 70, area.top + 30),
                                    TRUE, FALSE);
        vm.OnDrawRibbonRadioMark(dc, &element, CRect(area.left + 80, area.top + 10, area.left + 100, area.top + 30), TRUE,
                                 FALSE);
        vm.OnDrawDefaultRibbonImage(dc, CRect(area.left + 110, area.top + 10, area.left + 130, area.top + 30), FALSE);
        vm.OnDrawDefaultRibbonImage(dc, CRect(area.left + 135, area.top + 10, area.left + 155, area.top + 30), TRUE);
    });
    add(L"Colour boxes", [&vm](CDC* dc, CRect area) {
        CRuzaRibbonColorButton colors;
        CRuzaRibbonPaletteIcon icon;
        const COLORREF palette[] = {RGB(192, 0, 0), RGB(255, 192, 0), RGB(0, 176, 80), RGB(0, 112, 192), RGB(112, 48, 160)};
        for (int i = 0; i < 5; ++i) {
            CRect rect(area.left + 8 + i * 26, area.top + 10, area.left + 30 + i * 26, area.top + 32);
            // The second and the third box each turn on one flag that the others leave off, so the
            // row shows the plain box and two more states.
            vm.OnDrawRibbonColorPaletteBox(dc, &colors, &icon, palette[i], rect, TRUE, TRUE, i == 1, i == 2, FALSE);
        }
    });
    add(L"Edit, hot edit", [&vm](CDC* dc, CRect area) {
        for (int i = 0; i < 2; ++i) {
            CRuzaRibbonEdit edit;
            const CRect rect(area.left + 4, area.top + 6 + i * 28, area.right - 4, area.top + 28 + i * 28);
            edit.SetRect(rect);
            // The part starts 60 pixels in, which leaves the left of the edit free. The second
            // part is empty.
            edit.SetSplitParts(CRect(area.left + 60, rect.top + 2, area.right - 6, rect.bottom - 2), CRect(), FALSE);
            edit.SetState(CRuzaBaseRibbonElement::StateHighlighted, i == 1);
            // An edit goes through the same call as an ordinary button, so the look has to tell
            // the two apart by the element it gets.
            vm.OnFillRibbonButton(dc, &edit);
        }
    });
    add(L"Main panel, separator", [&vm](CDC* dc, CRect area) {
        CRuzaRibbonMainPanel panel;
        CRect rect(area.left + 6, area.top + 6, area.left + 100, area.bottom - 6);
        // The fill comes first and the border over it, both in the same rectangle.
        vm.OnFillRibbonMainPanelButtonsArea(dc, &panel, rect);
        vm.OnDrawRibbonMainPanelBorder(dc, &panel, rect);
        CZOROZevuziReparator separator;
        vm.OnDrawRibbonSeparator(dc, &separator, CRect(area.left + 120, area.top + 6, area.left + 122, area.bottom - 6));
    });
    add(L"Status progress 40%", [&vm](CDC* dc, CRect area) {
        // The look is given a total of 100 and a position of 40 and finds the filled part itself,
        // unlike the ribbon's progress bar, which is handed its chunk. The two colours of -1 stand
        // for none.
        vm.OnDrawStatusBarProgress(dc, NULL, CRect(area.left + 4, area.top + 20, area.right - 4, area.top + 40), 100, 40,
                                   RGB(0, 120, 215), (COLORREF)-1, (COLORREF)-1, TRUE);
    });
    add(L"Renderer states 0-2", [](CDC* dc, CRect area) {
        HBITMAP bitmap = MakeRendererBitmap();
        CRuzaControlRenderer renderer;
        // The rectangle is that of state 0; states 1 and 2 are the 16 x 16 squares below it. Each
        // is drawn 44 x 40, larger than stored, so the cell shows what stretching does to the
        // corners and the middle. The look is not asked, so this drawing does not depend on it.
        renderer.Create(CRuzaControlRendererParams(bitmap, kRendererNoColor, CRect(0, 0, 16, 16), CRect(4, 4, 4, 4)));
        for (int state = 0; state < 3; ++state) {
            renderer.Draw(dc, CRect(area.left + 6 + state * 50, area.top + 10, area.left + 50 + state * 50, area.top + 50),
                          state);
        }
        ::DeleteObject(bitmap);
    });
    add(L"Shadow depth 6, black", [](CDC* dc, CRect area) {
        CRect rect(area.left + 20, area.top + 6, area.left + 120, area.bottom - 8);
        CRuzaShadowRenderer shadow;
        shadow.CreateShadow(6, RGB(0, 0, 0), 0, 60);
        // The shadow takes the box's rectangle moved 6 right and down. The white box is painted
        // over it afterwards, so only the part sticking out at the right and bottom remains. The
        // box stops 8 above the cell's end to leave room: the moved rectangle ends 2 above it.
        CRect rectShadow = rect;
        rectShadow.OffsetRect(6, 6);
        shadow.Draw(dc, rectShadow);
        dc->FillSolidRect(rect, RGB(255, 255, 255));
        dc->Draw3dRect(rect, RGB(128, 128, 128), RGB(128, 128, 128));
    });
    // The samples of the other sources are appended in a fixed order, the same for each look,
    // which keeps the indices in step.
    AddBaseLookSamples(samples, vm);
    AddToolbarEndSamples(samples, vm);
    AddMenuItemSamples(samples, vm);
    return samples;
}

// The samples in cells of a page, saved as a PNG.
BOOL WriteSamplesPage(const std::wstring& path, const std::vector<Sample>& samples) {
    // Rounded up, so a last row that is not full still gets its space: 13 samples in 6 columns
    // give 18 / 6 = 3 rows.
    const int rows = ((int)samples.size() + kLooksColumns - 1) / kLooksColumns;
    const int height = rows * (kLooksCellHeight + kLooksLabelHeight);
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap sheet;
    CClientDC screen(NULL);
    // Made to match the screen and not the memory DC: a new memory DC holds a one-bit bitmap, and
    // a sheet compatible with that would be black and white.
    sheet.CreateCompatibleBitmap(&screen, kLooksSheetWidth, height);
    CBitmap* old = dc.SelectObject(&sheet);
    dc.FillSolidRect(CRect(0, 0, kLooksSheetWidth, height), GetGlobalData().colorWindow);
    CFont* oldFont = dc.SelectObject(&GetGlobalData().fontRegular);

    for (size_t i = 0; i < samples.size(); ++i) {
        const int column = (int)i % kLooksColumns;
        const int row = (int)i / kLooksColumns;
        // Sample 7, for example, falls in column 1 of row 1: the cell is 160 to 320 across and 100
        // to 200 down, with its drawing area starting at 116.
        CRect cell(column * kLooksCellWidth, row * (kLooksCellHeight + kLooksLabelHeight), (column + 1) * kLooksCellWidth,
                   (row + 1) * (kLooksCellHeight + kLooksLabelHeight));
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(samples[i].label.c_str(), CRect(cell.left + 2, cell.top, cell.right, cell.top + kLooksLabelHeight),
                    DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        CRect area(cell.left, cell.top + kLooksLabelHeight, cell.right, cell.bottom);
        // The fill stops one pixel short at the left, right and bottom, so the window colour shows
        // through as a thin line between the cells.
        dc.FillSolidRect(CRect(area.left + 1, area.top, area.right - 1, area.bottom - 1), GetGlobalData().colorBarFace);
        // Samples change colours and modes and need not put them back: the restore after the draw
        // undoes that, along with the clipping set here.
        const int saved = dc.SaveDC();
        CRgn clip;
        clip.CreateRectRgnIndirect(area);
        // The DC works with a copy of the region, so clip may go at the end of the pass. A sample
        // that draws too wide is cut off at its own area and cannot spoil its neighbour or the
        // label above.
        dc.SelectClipRgn(&clip);
        samples[i].draw(&dc, area);
        dc.RestoreDC(saved);
    }
    dc.SelectObject(oldFont);
    // The sheet has to leave the DC before it is saved and destroyed: sheet is declared after dc,
    // so it goes first, and GDI does not delete a bitmap that is still selected.
    dc.SelectObject(old);
    const BOOL saved = TavSaveBitmapToPng((HBITMAP)sheet.GetSafeHandle(), path.c_str());
    // The path is reported here, so a caller does not print it again.
    fwprintf(saved ? stdout : stderr, saved ? L"%ls\n" : L"cannot write %ls\n", path.c_str());
    return saved;
}

}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];  // generated by the build
extern const char kLooksManifest[];  // the style images' manifest
}

int main(int argc, char** argv) {
    // Shows the frame and ends with its result; no page is written.
    if (argc > 1 && std::string(argv[1]) == "--show") return ShowFrameOnDisplay();
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring path(arg.begin(), arg.end());

    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    // The looks, the bar and the category are declared before the lists of samples. They are thus
    // destroyed after them, and the references in the closures hold for as long as the closures
    // do.
    CRuzaVisualManagerXP xp(TRUE);
    // The gradient look as this program would show it: without a theme.
    CRuzaVisualManager2003 look2003;
    CRuzaRibbonBar bar;
    CRuzaRibbonCategory category;
    category.LinkToRibbonBar(&bar);
    category.SetContext(category.GetContextID(), 0);
    // Every element three times, side by side: in the base look, the XP
    // look and the 2003 look.
    CRuzaVisualManager* const looks[] = {vm, &xp, &look2003};
    // Must match the number of looks above and the lines that interleave them below.
    constexpr int kLooks = 3;
    std::vector<Sample> samples;
    std::vector<Sample> perLook[kLooks];
    // The three passes share one bar and one category, so whatever a sample changes in them is
    // seen by the looks drawn after it.
    for (int look = 0; look < kLooks; ++look) {
        perLook[look] = Samples(*looks[look], bar, category);
    }
    // Takes the length from the first look and reads the others at the same index, so all three
    // lists must be equally long. Element 3 becomes samples 9, 10 and 11, the right half of the
    // second row; two elements fill a row of six.
    for (size_t i = 0; i < perLook[0].size(); ++i) {
        samples.push_back(perLook[0][i]);
        samples.push_back({L"XP: " + perLook[1][i].label, perLook[1][i].draw});
        samples.push_back({L"2003: " + perLook[2][i].label, perLook[2][i].draw});
    }

    BOOL saved = WriteSamplesPage(path, samples);
    // A page per Office style beside the sheet: <sheet>_<style>.png.
    const std::wstring stem = path.size() > 4 && path.substr(path.size() - 4) == L".png"
                                  ? path.substr(0, path.size() - 4)
                                  : path;
    const struct {
        const wchar_t* page;
        const char* resource;
    } styles[] = {
        {L"blue", "BLUE_ZER_IVO_OFFICE2007_STYLE"},       {L"black", "BLACK_ZER_IVO_OFFICE2007_STYLE"},
        {L"aqua", "AQUA_ZER_IVO_OFFICE2007_STYLE"},       {L"silver", "SILVER_ZER_IVO_OFFICE2007_STYLE"},
        {L"2010_blue", "BLUE_ZER_IVO_OFFICE2010_STYLE"},  {L"2010_silver", "SILVER_ZER_IVO_OFFICE2010_STYLE"},
        {L"2010_black", "BLACK_ZER_IVO_OFFICE2010_STYLE"},
    };
    // The resource name must equal the first field of the manifest's lines, or the style has no
    // entries and its page counts as failed. A style too tall for one picture goes on in further
    // files, such as the stem with _blue-2.png, but only the first name is printed.
    for (const auto& style : styles) {
        const std::wstring page = stem + L"_" + style.page + L".png";
        const BOOL written = WriteStylePage(page.c_str(), taviro_test::kLooksManifest, style.resource);
        fwprintf(written ? stdout : stderr, written ? L"%ls\n" : L"cannot write %ls\n", page.c_str());
        // The page is written before the results are combined, so a failure is remembered without
        // keeping the later pages from being made.
        saved = saved && written;
    }
    // Every element in the system's themed look, as the desktop's theme
    // draws it: <sheet>_themed.png.
    {
        // A static setting, turned on before the look is made, just as UseSheetLook does for its
        // themed row.
        CMFCVisualManagerWindows::m_b3DTabsXPTheme = TRUE;
        CMFCVisualManagerWindows themed;
        const std::wstring page = stem + L"_themed.png";
        // The list is a temporary and is gone when this statement ends, before the look its
        // closures refer to. With one look there is nothing to interleave, so each row holds six
        // different elements.
        const BOOL written = WriteSamplesPage(page, Samples(themed, bar, category));
        saved = saved && written;
    }
    // The frames the Office looks paint: <sheet>_frames.png.
    const std::wstring frames = stem + L"_frames.png";
    const BOOL framesWritten = WriteFramePage(frames.c_str());
    fwprintf(framesWritten ? stdout : stderr, framesWritten ? L"%ls\n" : L"cannot write %ls\n", frames.c_str());
    saved = saved && framesWritten;
    // Tabs, headers, grid headers, checks, controls and planner views in each
    // Office style: <sheet>_controls.png.
    const std::wstring controls = stem + L"_controls.png";
    const BOOL controlsWritten = WriteControlPage(controls.c_str());
    fwprintf(controlsWritten ? stdout : stderr, controlsWritten ? L"%ls\n" : L"cannot write %ls\n", controls.c_str());
    saved = saved && controlsWritten;
    // One page that could not be written is enough for an exit code of 1, even though the others
    // are there.
    return saved ? 0 : 1;
}
