// The repair grid's progress cell (percentage and bar, or "Done") and its
// link cell (opens the output folder, never edits).
#include "app/ProgressItem.h"
#include "app/RuzaGridURLItemEx.h"
#include "gdi/afxgdi.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr COLORREF kSentinel = RGB(1, 2, 3);
constexpr COLORREF kTextColor = RGB(200, 0, 200);

// Draws a progress cell into a fresh 400 x 24 canvas.
class ProgressCanvas {
public:
    ProgressCanvas() {
        CDC screen;
        screen.Attach(::GetDC(NULL));
        m_dc.CreateCompatibleDC(&screen);
        m_bitmap.CreateCompatibleBitmap(&screen, 400, 24);
        ::ReleaseDC(NULL, screen.Detach());
        m_old = m_dc.SelectObject(&m_bitmap);
    }
    ~ProgressCanvas() { m_dc.SelectObject(m_old); }
    void Draw(CProgressItem& item, int width) {
        m_dc.FillSolidRect(0, 0, 400, 24, kSentinel);
        m_dc.SetTextColor(kTextColor);
        m_dc.SetBkMode(TRANSPARENT);
        item.OnDrawValue(&m_dc, CRect(0, 0, width, 24));
    }
    COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }
    // Whether anything was drawn in the columns [from, to).
    bool Painted(int from, int to) {
        for (int x = from; x < to; ++x)
            for (int y = 0; y < 24; ++y)
                if (At(x, y) != kSentinel) return true;
        return false;
    }
    CSize TextSize(const CString& text) { return m_dc.GetTextExtent(text); }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

void SetPercent(CProgressItem& item, int value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    item.SetValue(v, FALSE);
}

TEST(ProgressCell, StartsAtZeroAndRefusesTextAndEditors) {
    CProgressItem item;
    EXPECT_EQ(item.GetValue().vt, VT_I4);
    EXPECT_EQ(item.GetValue().lVal, 0);
    EXPECT_EQ(item.GetMaximum(), 100);
    EXPECT_FALSE(item.IsDone());
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(L"Step 5 of 5 ");
    item.SetValue(text, FALSE);  // a number cell keeps its number
    VariantClear(&text);
    EXPECT_EQ(item.GetValue().vt, VT_I4);
    BOOL defaultFormat = TRUE;
    EXPECT_EQ(item.CreateInPlaceEdit(CRect(0, 0, 50, 20), defaultFormat), nullptr);
}

TEST(ProgressCell, DrawsTextThenABarFilledToTheValue) {
    ProgressCanvas canvas;
    CProgressItem item;
    const int right = 300;
    SetPercent(item, 0);
    canvas.Draw(item, right);
    const COLORREF emptyNearEnd = canvas.At(right - 10, 12);
    SetPercent(item, 100);
    canvas.Draw(item, right);
    const COLORREF fullNearEnd = canvas.At(right - 10, 12);
    EXPECT_NE(emptyNearEnd, fullNearEnd);  // the chunk reaches the end only when full
    EXPECT_TRUE(canvas.Painted(right - 12, right - 4));
    EXPECT_FALSE(canvas.Painted(right, 400));  // nothing outside the cell

    // 37: the chunk ends near 37 per cent of the bar.
    SetPercent(item, 37);
    canvas.Draw(item, right);
    const int textWidth = canvas.TextSize(L"37%").cx;
    const int barLeft = 2 + textWidth + 2, barRight = right - 2 - 2;
    const int chunkEnd = barLeft + (barRight - barLeft) * 37 / 100;
    EXPECT_EQ(canvas.At(chunkEnd - 3, 12), fullNearEnd);
    EXPECT_NE(canvas.At(chunkEnd + 3, 12), fullNearEnd);
}

TEST(ProgressCell, NarrowCellsShowOnlyTheText) {
    ProgressCanvas canvas;
    CProgressItem item;
    SetPercent(item, 100);
    const int textWidth = canvas.TextSize(L"100%").cx;
    // Margins of 2 + 2 around the text, 2 + 2 around the bar, which needs
    // more than 10 pixels.
    const int widest = textWidth + 18;
    canvas.Draw(item, widest);
    EXPECT_FALSE(canvas.Painted(textWidth + 4, widest));
    canvas.Draw(item, widest + 1);
    EXPECT_TRUE(canvas.Painted(textWidth + 4, widest + 1));
}

TEST(ProgressCell, DoneDrawsTheWordInsteadOfTheBar) {
    ProgressCanvas canvas;
    CProgressItem item;
    SetPercent(item, 50);
    item.SetDone(TRUE);
    canvas.Draw(item, 300);
    const int wordWidth = canvas.TextSize(L"Done").cx;
    EXPECT_TRUE(canvas.Painted(0, wordWidth));
    EXPECT_FALSE(canvas.Painted(wordWidth + 2, 400));
}

// The cell's text takes the colour the run gives its row (blue while the
// file is worked on, green once done, red when it failed), as the row's
// other cells do; without one it keeps the grid's.
TEST(ProgressCell, TextTakesTheCellsOwnColour) {
    const struct {
        const char* name;
        BOOL done;
        COLORREF own;
        COLORREF drawn;
    } cases[] = {
        {"percentage in blue", FALSE, RGB(0, 0, 255), RGB(0, 0, 255)},
        {"done in green", TRUE, RGB(0, 138, 0), RGB(0, 138, 0)},
        {"percentage in red", FALSE, RGB(238, 0, 0), RGB(238, 0, 0)},
        {"no colour of its own", TRUE, (COLORREF)-1, kTextColor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressCanvas canvas;
        CProgressItem item;
        SetPercent(item, 37);
        item.SetDone(c.done);
        item.SetTextColor(c.own, FALSE);
        canvas.Draw(item, 300);
        const int textRight = 2 + canvas.TextSize(c.done ? L"Done" : L"37%").cx;
        int own = 0, other = 0;
        for (int x = 0; x < textRight; ++x)
            for (int y = 0; y < 24; ++y) {
                const COLORREF px = canvas.At(x, y);
                if (px == c.drawn) ++own;
                else if (px == kTextColor || px == RGB(0, 0, 255) || px == RGB(0, 138, 0) || px == RGB(238, 0, 0))
                    ++other;
            }
        EXPECT_GT(own, 0) << "the text is not drawn in its colour";
        EXPECT_EQ(other, 0) << "the text is drawn in another colour";
    }
}

TEST(LinkCell, ClicksOpenTheLinkAndNeverEdit) {
    apptest::ScratchDir dir("link");
    // The desktop's opener, as the shell finds it along PATH.
    dir.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + dir.Host("opened") + "'\n");
    chmod(dir.Host("xdg-open").c_str(), 0755);
    const std::string oldPath = getenv("PATH") != nullptr ? getenv("PATH") : "";
    setenv("PATH", (dir.Host() + ":" + oldPath).c_str(), 1);

    CRuzaGridURLItemEx empty(L"", L"", 0);
    EXPECT_TRUE(empty.OnClickValue(WM_LBUTTONDOWN, CPoint(1, 1)));
    EXPECT_FALSE(empty.IsInPlaceEditing());

    dir.MakeFolder("OUT.PDF");
    CRuzaGridURLItemEx link(dir.Win("OUT.PDF"), dir.Win("OUT.PDF"), 7);
    EXPECT_EQ(link.GetLabel(), dir.Win("OUT.PDF"));
    EXPECT_TRUE(link.OnClickValue(WM_LBUTTONUP, CPoint(1, 1)));
    EXPECT_TRUE(link.OnClickValue(WM_LBUTTONDOWN, CPoint(1, 1)));
    EXPECT_FALSE(link.IsInPlaceEditing());
    setenv("PATH", oldPath.c_str(), 1);

    // The opener runs as a process of its own: wait for what it wrote.
    std::string opened;
    apptest::WaitPatiently([&] { return !(opened = apptest::ReadHostFile(dir.Host("opened"))).empty(); });
    // Once, for the left button going down, with the folder.
    EXPECT_EQ(opened, dir.Host("OUT.PDF") + "\n");
}

}  // namespace
