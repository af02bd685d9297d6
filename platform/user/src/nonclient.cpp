#include "platform/user/src/nonclient.h"
#include "platform/user/src/user_internal.h"

#include <cstring>

namespace tuser {

namespace {
// The frame's metric along one axis. A sizing frame is padded, and one
// without a caption has no border line of its own.
int FrameMetric(DWORD style, DWORD exStyle, bool vertical) {
    if (style & WS_THICKFRAME) {
        int size = Metric(vertical ? SM_CYFRAME : SM_CXFRAME);
        if ((style & WS_CAPTION) == 0) size -= Metric(vertical ? SM_CYBORDER : SM_CXBORDER);
        return size + Metric(SM_CXPADDEDBORDER);
    }
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return Metric(vertical ? SM_CYDLGFRAME : SM_CXDLGFRAME);
    if (style & WS_BORDER) return Metric(vertical ? SM_CYBORDER : SM_CXBORDER);
    return 0;
}
}  // namespace

int FrameThickness(DWORD style, DWORD exStyle) { return FrameMetric(style, exStyle, false); }
int FrameThickness(const Window* w) { return FrameThickness(w->style, w->exStyle); }

int CaptionHeight(DWORD style, DWORD exStyle) {
    if ((style & WS_CAPTION) != WS_CAPTION) return 0;
    return (exStyle & WS_EX_TOOLWINDOW) ? Metric(SM_CYSMCAPTION) : Metric(SM_CYCAPTION);
}
int CaptionHeight(const Window* w) { return CaptionHeight(w->style, w->exStyle); }

RECT NonClientInsets(DWORD style, DWORD exStyle, bool menu) {
    int dx = FrameMetric(style, exStyle, false), dy = FrameMetric(style, exStyle, true);
    if (exStyle & WS_EX_CLIENTEDGE) dx += Metric(SM_CXEDGE), dy += Metric(SM_CYEDGE);
    if (exStyle & WS_EX_STATICEDGE) dx += Metric(SM_CXBORDER), dy += Metric(SM_CYBORDER);
    RECT r{dx, dy, dx, dy};
    r.top += CaptionHeight(style, exStyle);
    if (menu) r.top += Metric(SM_CYMENU);
    return r;
}

namespace {
// One caption font per kind and thread, so that a thread never draws with a
// font another thread has just replaced.
struct CaptionFonts {
    HFONT font[2] = {};
    LOGFONTW made[2] = {};
    ~CaptionFonts() {
        for (HFONT f : font) Drop(f);
    }
    // A handle that names no font any more is not ours to delete.
    static void Drop(HFONT f) {
        if (f && GetObjectType(f) == OBJ_FONT) DeleteObject(f);
    }
};
thread_local CaptionFonts t_captionFonts;
}  // namespace

HFONT CaptionFont(bool small) {
    CaptionFonts& c = t_captionFonts;
    const int k = small ? 1 : 0;
    const LOGFONTW lf = CaptionLogFont(small);
    if (c.font[k] && GetObjectType(c.font[k]) == OBJ_FONT && memcmp(&lf, &c.made[k], sizeof(lf)) == 0)
        return c.font[k];
    CaptionFonts::Drop(c.font[k]);
    c.font[k] = CreateFontIndirectW(&lf);
    c.made[k] = lf;
    return c.font[k];
}

}  // namespace tuser
