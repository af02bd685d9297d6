// Surfaces in shared memory: while the display runs on a server that takes
// shared memory, every top-level window draws straight into a segment the
// server also maps, so a damaged part reaches the screen with one request
// and no copy. The bitmap owns its segment; the server lets go of it when
// the display next flushes.
#include "platform/display/src/x11_internal.h"
#include "platform/gdi/src/gdi_internal.h"

#include <sys/ipc.h>
#include <sys/shm.h>

namespace tx11 {

namespace {

struct Segment {
    char* address = nullptr;
    XShmSegmentInfo info{};
    XImage* image = nullptr;  // made, and the segment attached, by the display's thread
};

struct Segments {
    std::mutex m;
    std::map<const void*, Segment> live;       // by bitmap
    std::vector<XShmSegmentInfo> detach;       // the server still maps these
};
Segments& S() {
    static auto* s = new Segments;
    return *s;
}

struct SharedBitmap : tgdi::Bitmap {
    ~SharedBitmap() override {
        std::lock_guard<std::mutex> g(S().m);
        auto it = S().live.find(this);
        if (it == S().live.end()) return;
        if (it->second.image) {
            S().detach.push_back(it->second.info);
            it->second.image->data = nullptr;
            XDestroyImage(it->second.image);
        }
        shmdt(it->second.address);
        S().live.erase(it);
    }
};

}  // namespace

HBITMAP MakeSharedSurface(HWND, int width, int height) {
    Conn* c = Current();
    if (!c || !c->shm || width <= 0 || height <= 0 || (long long)width * height > (1LL << 28)) return nullptr;
    const int id = shmget(IPC_PRIVATE, (size_t)width * height * 4, IPC_CREAT | 0600);
    if (id < 0) return nullptr;
    void* address = shmat(id, nullptr, 0);
    // Gone with the last process that maps it (Linux lets the server attach
    // a segment already marked so).
    shmctl(id, IPC_RMID, nullptr);
    if (address == (void*)-1) return nullptr;
    auto* b = new SharedBitmap;
    b->type = OBJ_BITMAP;
    b->dib = true;
    b->topDown = true;
    b->bpp = 32;
    b->width = width;
    b->height = height;
    b->bits = (uint8_t*)address;
    b->bitsStride = width * 4;
    b->ownsBits = false;
    {
        std::lock_guard<std::mutex> g(S().m);
        Segment& s = S().live[b];
        s.address = (char*)address;
        s.info.shmid = id;
        s.info.shmaddr = (char*)address;
        s.info.readOnly = True;
    }
    tgdi::Register(b);
    return (HBITMAP)b;
}

bool PutShared(Conn& c, HBITMAP bitmap, ::Window xwin, const std::vector<RECT>& rects, POINT offset) {
    auto* b = tgdi::As<tgdi::Bitmap>(bitmap, OBJ_BITMAP);
    std::lock_guard<std::mutex> g(S().m);
    auto it = b ? S().live.find(b) : S().live.end();
    if (it == S().live.end()) return false;
    Segment& s = it->second;
    if (!s.image) {
        s.image = XShmCreateImage(c.dpy, c.visual, c.depth, ZPixmap, s.address, &s.info, b->width, b->height);
        if (!s.image) return false;
        if (s.image->bytes_per_line != b->width * 4 || !XShmAttach(c.dpy, &s.info)) {
            s.image->data = nullptr;
            XDestroyImage(s.image);
            s.image = nullptr;
            return false;
        }
    }
    for (const RECT& r : rects)
        XShmPutImage(c.dpy, xwin, c.gc, s.image, r.left, r.top, r.left - offset.x, r.top - offset.y, r.right - r.left,
                     r.bottom - r.top, False);
    return true;
}

void DetachGoneSurfaces(Conn& c) {
    std::vector<XShmSegmentInfo> gone;
    {
        std::lock_guard<std::mutex> g(S().m);
        gone.swap(S().detach);
    }
    for (XShmSegmentInfo& info : gone) XShmDetach(c.dpy, &info);
}

}  // namespace tx11
