// Canvas and fixture shared by the image strip and glyph tests.
#pragma once

#include "gdi/afxgdi.h"
#include "gdi/gdi.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "user/sysparams.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace striptest {

// What the canvas holds where nothing was drawn.
constexpr COLORREF kSentinel = RGB(10, 20, 30);

// A 32-bit top-down DIB section in a memory DC, filled with a colour.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = kSentinel) : m_width(width), m_height(height) {
        void* bits = NULL;
        m_bitmap = CRuzaDrawManager::CreateBitmap32(CSize(width, -height), &bits);  // top-down
        m_bits = (DWORD*)bits;
        m_dc.CreateCompatibleDC(NULL);
        m_previous = ::SelectObject(m_dc.GetSafeHdc(), m_bitmap);
        Fill(fill);
    }
    ~Canvas() {
        ::SelectObject(m_dc.GetSafeHdc(), m_previous);
        m_dc.DeleteDC();
        ::DeleteObject(m_bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Fill(COLORREF color) {
        CRect all(0, 0, m_width, m_height);
        CBrush brush(color);
        m_dc.FillRect(&all, &brush);
    }
    CDC* Dc() { return &m_dc; }
    COLORREF At(int x, int y) const {
        DWORD p = m_bits[(size_t)y * m_width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Saves the canvas for a look (TAVIRO_SAVE_CANVAS=1).
    void Save(const char* name) const {
        if (std::getenv("TAVIRO_SAVE_CANVAS") == NULL) return;
        const std::string dir = std::string(taviro_test::kBinaryDir) + "/";
        std::wstring path = std::wstring(dir.begin(), dir.end()) + std::wstring(name, name + strlen(name));
        TavSaveBitmapToPng(m_bitmap, path.c_str());
    }

private:
    int m_width, m_height;
    HBITMAP m_bitmap = NULL;
    DWORD* m_bits = NULL;
    CDC m_dc;
    HGDIOBJ m_previous = NULL;
};

inline int ChannelDistance(COLORREF a, COLORREF b) {
    return std::max({std::abs((int)GetRValue(a) - (int)GetRValue(b)), std::abs((int)GetGValue(a) - (int)GetGValue(b)),
                     std::abs((int)GetBValue(a) - (int)GetBValue(b))});
}

// Screen of 32 bits at 96 DPI, default colours; the glyphs and the layer's
// colours are made again for each test.
class StripTest : public ::testing::Test {
protected:
    void SetUp() override { SetScreen(32, 96); }
    void TearDown() override {
        CRuzaToolBarImages::SetRightToLeft(FALSE);
        CRuzaToolBarImages::SetDrawOnGlass(FALSE);
        TavResetSystemSettings();
        SetScreen(32, 96);
    }
    static void SetScreen(int bitsPerPixel, int dpi) {
        TavSetScreenSettings(1024, 768, bitsPerPixel, dpi);
        CRuzaSystemData& data = GetGlobalData();
        data.UpdateSysColors();
        data.UpdateFonts();  // reads the DPI
        data.UpdateSystemSettings();
        CRuzaMenuGlyphImages::CleanUp();
    }
    static COLORREF Face() { return GetGlobalData().colorButtonFace; }
    static COLORREF Shadow() { return GetGlobalData().colorButtonShadow; }
    static COLORREF Highlight() { return GetGlobalData().colorButtonHighlight; }
};

inline std::wstring DataFile(const char* name) {
    std::string path = std::string(taviro_test::kSourceDir) + "/tests/ui/foundation/data/" + name;
    return std::wstring(path.begin(), path.end());
}

// A bitmap of the screen's format filled with one colour.
inline HBITMAP SolidBitmap(int width, int height, COLORREF color) {
    HDC screen = ::GetDC(NULL);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(NULL, screen);
    HDC dc = ::CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    CRect all(0, 0, width, height);
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return bitmap;
}

}  // namespace striptest
