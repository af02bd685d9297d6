// What the tests of the looks share: a canvas with colour-tagged probes,
// distinct system colours, and the check that a drawing operation leaves
// the caller's DC state (objects, colours, modes, alignment, ROP2, origins,
// clip region) as it found it.
#pragma once

#include "gdi/afxgdi.h"
#include "user/sysparams.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vmtest {

// The colour the canvas starts as; no look draws it.
constexpr COLORREF kSentinel = RGB(1, 254, 3);

// A 32-bit memory canvas filled with the sentinel.
class ProbeCanvas {
public:
    ProbeCanvas(int width, int height);
    ~ProbeCanvas();
    ProbeCanvas(const ProbeCanvas&) = delete;
    ProbeCanvas& operator=(const ProbeCanvas&) = delete;

    CDC* DC() { return &m_dc; }
    COLORREF At(int x, int y) const { return ::GetPixel(m_dc.GetSafeHdc(), x, y); }
    void Clear(COLORREF color = kSentinel);
    // Every pixel outside the rectangle still holds the sentinel.
    bool UntouchedOutside(const CRect& rect) const;
    // No pixel inside the rectangle differs from the sentinel.
    bool UntouchedInside(const CRect& rect) const;
    // How many pixels of the rectangle hold the colour.
    int Count(const CRect& rect, COLORREF color) const;
    // Writes the canvas to <build>/<name>.png for a person to look at.
    void Save(const std::wstring& name) const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width;
    int m_height;
    CDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_previous;
};

// The strongest contrast of a pixel of the area with the back colour: how
// plainly a label drawn there stands out.
double StrongestContrast(const ProbeCanvas& canvas, const CRect& area, COLORREF back);

// Gives every system colour a distinct value and makes the layer's system
// data read them again; Restore puts the defaults back.
class SysColorTags {
public:
    static void Apply();
    static void Restore();
    // The tagged value of a COLOR_* index.
    static COLORREF Tag(int index);
};

// The state of a DC that a drawing operation must give back.
struct DCState {
    HGDIOBJ pen = NULL;
    HGDIOBJ brush = NULL;
    HGDIOBJ font = NULL;
    COLORREF text = 0;
    COLORREF back = 0;
    int backMode = 0;
    UINT align = 0;
    int rop2 = 0;
    POINT viewportOrg = {};
    POINT windowOrg = {};
    BOOL hasClip = FALSE;
    std::vector<BYTE> clip;

    static DCState Capture(HDC hdc);
    // The names of the members that differ, empty when none.
    std::string Diff(const DCState& other) const;
};

// Runs one drawing operation on a DC whose state is set to unusual values
// (own pen, brush and font, colours, opaque mode, alignment, ROP2, a clip
// region) and reports every member of that state the operation left
// changed.
class DCStateCheck {
public:
    DCStateCheck();
    ~DCStateCheck();
    // Empty when the operation kept the state.
    std::string Run(const std::function<void(CDC*)>& operation);

private:
    ProbeCanvas m_canvas;
    CPen m_pen;
    CBrush m_brush;
    CFont m_font;
};

// One named operation of a look for the table-driven state check.
struct NamedOperation {
    const char* name;
    std::function<void(CDC*)> run;
};

// Checks every operation of the table and names each that changed the DC.
inline void ExpectEveryOperationKeepsDCState(const std::vector<NamedOperation>& operations) {
    DCStateCheck check;
    for (const NamedOperation& op : operations) {
        const std::string diff = check.Run(op.run);
        EXPECT_TRUE(diff.empty()) << op.name << " left changed: " << diff;
    }
}

}  // namespace vmtest
