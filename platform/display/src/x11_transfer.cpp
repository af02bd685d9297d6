// The X targets of the clipboard formats and the conversions between them:
// text as UTF-8, the "HTML Format" block as text/html, device-independent
// bitmaps as PNG, dropped files as a list of file URIs, and the program's
// registered formats as they are under a target of their name, so that two
// programs of ours exchange them. Also fetching a selection's data.
#include "platform/display/src/x11_transfer.h"

#include "core/path.h"
#include "core/unicode.h"

#include <X11/Xatom.h>
#include <png.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace tx11 {

namespace {

// Checked before a piece of an incremental transfer is appended, so the collected bytes stay
// within it. DibOfPng allows four times as much for decoded pixels.
constexpr size_t kMaxTransfer = 64u << 20;  // bytes taken from another program
// The limit of one wait, not of a whole transfer: FetchSelection starts it afresh for each piece,
// so a slow sender may take longer in total as long as its pieces keep coming.
constexpr int kTransferWaitMs = 2000;
constexpr png_uint_32 kMaxImageSide = 16384;
constexpr size_t kMaxTargets = 1024;

// Registered formats travel under this prefix and their name.
const char kPrivatePrefix[] = "application/x-taviro-format;name=";

// Registering a name that is already registered gives the same number back, so this can be called
// wherever the format is needed and nothing has to be cached.
UINT HtmlFormat() { return RegisterClipboardFormatW(L"HTML Format"); }


// None and an atom whose name can't be had both give an empty string, which the prefix test in
// FormatsFrom then passes over. The name belongs to Xlib and is freed here.
std::string AtomName(::Display* dpy, Atom a) {
    char* name = a != None ? XGetAtomName(dpy, a) : nullptr;
    std::string out = name ? name : "";
    if (name) XFree(name);
    return out;
}

// Empty when the format has no registered name, as with the predefined ones; OffersFor then leaves
// the format out, since its private target is built from the name.
std::string FormatName(UINT format) {
    wchar_t name[256];
    const int n = GetClipboardFormatNameW(format, name, 256);
    return n > 0 ? ToUtf8(std::wstring(name, (size_t)n)) : std::string();
}

// Copies n bytes into a new movable block that the caller owns, or gives null when there is no
// memory. Empty data still gets one byte, because a movable block of size zero can't be locked.
HGLOBAL BlockOf(const void* p, size_t n) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n ? n : 1);
    if (!h) return nullptr;
    void* d = GlobalLock(h);
    if (n) memcpy(d, p, n);
    GlobalUnlock(h);
    return h;
}

// ---------------------------------------------------------------- HTML
// A number after `key` in the block's header; -1 when absent or bad.
long long HeaderNumber(const std::string& block, const char* key) {
    // The header ends at the first '<', or with the block when there is none. A key that appears
    // later, in the document's own text, doesn't count.
    const size_t header = std::min(block.size(), block.find('<'));
    const size_t at = block.find(key);
    if (at == std::string::npos || at >= header) return -1;
    long long v = 0;
    size_t i = at + strlen(key);
    if (i >= block.size() || block[i] < '0' || block[i] > '9') return -1;
    for (; i < block.size() && block[i] >= '0' && block[i] <= '9'; ++i) {
        v = v * 10 + (block[i] - '0');
        // An offset past the block's end is useless to the caller, and stopping at that point also
        // keeps a long run of digits from overflowing v.
        if (v > (long long)block.size()) return -1;
    }
    return v;
}

// The HTML document of an "HTML Format" block.
bool HtmlOfBlock(std::string block, std::string* html) {
    // The memory block may be longer than its text, so it is cut at the first zero before the
    // offsets are checked against its size.
    block.resize(strnlen(block.data(), block.size()));
    const long long start = HeaderNumber(block, "StartHTML:");
    const long long end = HeaderNumber(block, "EndHTML:");
    // The offsets count bytes from the start of the block, header included. With StartHTML 105 and
    // EndHTML 150 the document is the 45 bytes from 105 on. A missing or bad number arrives as -1
    // and refuses the block.
    if (start < 0 || end < start || end > (long long)block.size()) return false;
    html->assign(block, (size_t)start, (size_t)(end - start));
    return true;
}

// An "HTML Format" block around an HTML document; its fragment is what
// lies between the document's fragment marks, or the whole document.
std::string BlockOfHtml(const std::string& html) {
    // The numbers are padded to ten digits so that the header's length doesn't depend on their
    // values. That lets a first print with zeros measure it (105 bytes) before the real offsets,
    // which include that length, are known.
    static const char kHeader[] =
        "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\nStartFragment:%010zu\r\nEndFragment:%010zu\r\n";
    char probe[256];
    const size_t h = (size_t)snprintf(probe, sizeof probe, kHeader, (size_t)0, (size_t)0, (size_t)0, (size_t)0);
    size_t fragStart = 0, fragEnd = html.size();
    // The marks are searched without their closing "-->", so one with a space or more text before
    // the end is found as well. The fragment starts after the first mark's "-->" and stops where
    // the second mark begins; marks that are missing or out of order leave the whole document as
    // the fragment.
    const size_t open = html.find("<!--StartFragment");
    const size_t close = html.find("<!--EndFragment");
    if (open != std::string::npos && close != std::string::npos && open < close) {
        const size_t after = html.find("-->", open);
        if (after != std::string::npos && after < close) {
            fragStart = after + 3;
            fragEnd = close;
        }
    }
    char header[256];
    snprintf(header, sizeof header, kHeader, h, h + html.size(), h + fragStart, h + fragEnd);
    // The closing zero lies after EndHTML and isn't counted in the offsets. For a document of 45
    // bytes StartHTML is 105, EndHTML 150, and the block is 151 bytes long.
    return std::string(header) + html + '\0';
}

// text/html as other programs send it: UTF-8, or UTF-16 with a byte order
// mark.
std::string HtmlAsUtf8(const std::string& bytes) {
    // The mark FF FE means little-endian UTF-16. The two bytes of the mark are skipped and an odd
    // last byte is dropped. Anything else is taken as UTF-8 and cut at its first zero.
    if (bytes.size() >= 2 && (unsigned char)bytes[0] == 0xFF && (unsigned char)bytes[1] == 0xFE)
        return ToUtf8(TavFromUtf16LE((const unsigned char*)bytes.data() + 2, (bytes.size() - 2) & ~(size_t)1));
    std::string out = bytes;
    out.resize(strnlen(out.data(), out.size()));
    return out;
}

// ---------------------------------------------------------------- images
// A device-independent bitmap block as a PNG file.
bool PngOfDib(const std::string& dib, std::string* png) {
    // The block is checked from the outside in: the fixed header first, then its fields, then
    // colour table and pixels against the block's size. The header is copied out because the
    // string's bytes need not be aligned for it.
    if (dib.size() < sizeof(BITMAPINFOHEADER)) return false;
    BITMAPINFOHEADER h;
    memcpy(&h, dib.data(), sizeof h);
    if (h.biSize < sizeof h || h.biSize > dib.size() || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1)
        return false;
    // A negative height marks rows stored from the top. It is widened before the sign is turned,
    // since the smallest LONG has no positive counterpart.
    const long long width = h.biWidth, height = h.biHeight < 0 ? -(long long)h.biHeight : h.biHeight;
    if (width > kMaxImageSide || height > kMaxImageSide) return false;
    // Any depth the platform draws: drawn into a 32-bit section.
    size_t colours = h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? (1u << h.biBitCount) : 0);
    // With the plain header the three colour masks follow it as separate entries. Longer headers
    // hold the masks within themselves, so nothing is added for them.
    if (h.biCompression == BI_BITFIELDS && h.biSize == sizeof h) colours = 3;
    const size_t head = h.biSize + colours * sizeof(RGBQUAD);
    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so
    // 12 bytes. The size test below applies to uncompressed pixels, because the length of
    // compressed ones doesn't follow from width and height.
    const size_t stride = (((size_t)width * h.biBitCount + 31) / 32) * 4;
    if (h.biBitCount == 0 || head > dib.size() || (h.biCompression == BI_RGB && dib.size() - head < stride * height))
        return false;
    std::vector<char> info(head + sizeof(RGBQUAD) * 3, 0);
    memcpy(info.data(), dib.data(), head);
    BITMAPINFO out{};
    out.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    out.bmiHeader.biWidth = (LONG)width;
    // A negative height makes the section top-down, which is the row order the PNG writer expects
    // of px.
    out.bmiHeader.biHeight = -(LONG)height;
    out.bmiHeader.biPlanes = 1;
    out.bmiHeader.biBitCount = 32;
    out.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP section = CreateDIBSection(dc, &out, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section || !bits) {
        if (section) DeleteObject(section);
        DeleteDC(dc);
        return false;
    }
    HGDIOBJ old = SelectObject(dc, section);
    const int lines = SetDIBitsToDevice(dc, 0, 0, (DWORD)width, (DWORD)height, 0, 0, 0, (UINT)height,
                                        dib.data() + head, (const BITMAPINFO*)info.data(), DIB_RGB_COLORS);
    // The section's memory is read directly below, so drawing that GDI may still hold back has to
    // be finished first.
    GdiFlush();
    std::vector<uint8_t> px((size_t)width * height * 4);
    memcpy(px.data(), bits, px.size());
    SelectObject(dc, old);
    DeleteObject(section);
    DeleteDC(dc);
    if (lines <= 0) return false;
    // A 32-bit bitmap whose alpha bytes are all zero is opaque; otherwise
    // its colours are premultiplied by them.
    bool alpha = false;
    // Only a 32-bit source can carry alpha. For other depths the fourth byte of the section says
    // nothing about the picture, so they are written as opaque.
    if (h.biBitCount == 32) {
        for (size_t i = 3; i < px.size() && !alpha; i += 4) alpha = px[i] != 0;
    }
    for (size_t i = 0; i < px.size(); i += 4) {
        if (!alpha) {
            px[i + 3] = 255;
            continue;
        }
        const unsigned a = px[i + 3];
        // PNG keeps colours unmultiplied, so the alpha is divided out with rounding. A stored 64
        // with alpha 128 becomes (64 * 255 + 64) / 128 = 128. A colour larger than its alpha would
        // exceed 255 and is clamped; a fully transparent pixel becomes black instead of dividing
        // by zero.
        for (int k = 0; k < 3; ++k) px[i + k] = a ? (uint8_t)std::min(255u, (px[i + k] * 255u + a / 2) / a) : 0;
    }
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = (png_uint_32)width;
    img.height = (png_uint_32)height;
    img.format = PNG_FORMAT_BGRA;
    png_alloc_size_t need = 0;
    // The first call has no buffer and just puts the size needed into `need`; the second writes
    // the file and sets `need` to the bytes really used, hence the second resize.
    if (!png_image_write_to_memory(&img, nullptr, &need, 0, px.data(), 0, nullptr)) return false;
    png->resize(need);
    if (!png_image_write_to_memory(&img, png->data(), &need, 0, px.data(), 0, nullptr)) return false;
    png->resize(need);
    return true;
}

// A PNG file as a 32-bit bottom-up bitmap block (premultiplied, as the
// platform's bitmaps are).
HGLOBAL DibOfPng(const std::string& bytes) {
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
        fprintf(stderr, "taviro: the image of another program is no readable PNG file; not taken\n");
        return nullptr;
    }
    // The sides are tested before the pixel buffer is allocated, as a small file can declare a
    // huge picture. 8192 x 8192 pixels need 256 MiB and just pass; 16384 x 16384 are within the
    // side limit but need 1 GiB and are refused.
    if (img.width == 0 || img.height == 0 || img.width > kMaxImageSide || img.height > kMaxImageSide ||
        (size_t)img.width * img.height * 4 > kMaxTransfer * 4) {
        fprintf(stderr, "taviro: the image of another program is %ux%u pixels; not taken\n", img.width, img.height);
        png_image_free(&img);
        return nullptr;
    }
    // Set between the two reading calls: the first fills in the file's own format, and the second
    // converts to the one found here, so palette and grey images also arrive as four bytes a
    // pixel.
    img.format = PNG_FORMAT_BGRA;
    const size_t stride = (size_t)img.width * 4;
    std::vector<uint8_t> px(stride * img.height);
    // Bottom-up rows: a negative row stride (the buffer still given by its
    // start).
    if (!png_image_finish_read(&img, nullptr, px.data(), -(png_int_32)stride, nullptr)) {
        fprintf(stderr, "taviro: the image of another program is a damaged PNG file; not taken\n");
        png_image_free(&img);
        return nullptr;
    }
    for (size_t i = 0; i < px.size(); i += 4) {
        const unsigned a = px[i + 3];
        // The reverse of the division in PngOfDib, rounded: colour 128 with alpha 128 is stored as
        // (128 * 128 + 127) / 255 = 64.
        for (int k = 0; k < 3; ++k) px[i + k] = (uint8_t)((px[i + k] * a + 127) / 255);
    }
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = (LONG)img.width;
    h.biHeight = (LONG)img.height;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biSizeImage = (DWORD)px.size();
    std::string block((const char*)&h, sizeof h);
    block.append((const char*)px.data(), px.size());
    return BlockOf(block.data(), block.size());
}

// ---------------------------------------------------------------- files
// The file list block: its header (offset of the names, drop point,
// non-client flag, wide names) and the names as UTF-16, each ended by a
// zero, the list by another.
constexpr size_t kDropHeader = 20;

// Works on the bytes of the path, so a character outside ASCII becomes several escapes: "/a b"
// gives "/a%20b" and "é" in UTF-8 gives "%C3%A9". The percent sign is not in the list of kept
// characters and is itself escaped, which lets PathOfUri restore the path exactly.
std::string HexEscaped(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char ch : path) {
        if (isalnum(ch) || strchr("/-._~!$&'()*+,;=:@", ch)) {
            out += (char)ch;
        } else {
            out += '%';
            out += kHex[ch >> 4];
            out += kHex[ch & 15];
        }
    }
    return out;
}

int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// The host path of a file URI ("file:///a%20b", "file://localhost/a");
// empty for anything else.
std::string PathOfUri(const std::string& uri) {
    if (uri.compare(0, 7, "file://") != 0) return {};
    size_t at = 7;
    if (uri.compare(at, 9, "localhost") == 0) at += 9;
    if (at >= uri.size() || uri[at] != '/') return {};
    std::string path;
    for (size_t i = at; i < uri.size(); ++i) {
        if (uri[i] == '%') {
            // Both digits must lie within the string, so a URI that ends in "%2" is refused as a
            // whole rather than taken half decoded. An escaped zero is refused too, because it
            // would end the path early for whatever reads it as a C string.
            const int hi = i + 2 < uri.size() ? HexValue(uri[i + 1]) : -1;
            const int lo = hi >= 0 ? HexValue(uri[i + 2]) : -1;
            if (lo < 0) return {};
            const char ch = (char)(hi * 16 + lo);
            if (ch == '\0') return {};
            path += ch;
            i += 2;
        } else {
            path += uri[i];
        }
    }
    return path;
}

// Takes the list line by line, skipping empty lines and comments that start with '#'. Items that
// are no local file are reported and left out while the others are kept; null comes back when none
// remains.
HGLOBAL FilesOfUris(const std::string& list) {
    std::vector<unsigned char> names;
    size_t count = 0, start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos) end = list.size();
        std::string line = list.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\0')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string path = PathOfUri(line);
        if (path.empty()) {
            fprintf(stderr, "taviro: a dropped item is no local file (%.200s); left out\n", line.c_str());
            continue;
        }
        const std::wstring windows = TavPathFromPosix(path);
        const std::vector<unsigned char> wide = TavToUtf16LE(windows.c_str(), windows.size());
        names.insert(names.end(), wide.begin(), wide.end());
        // Names are gathered as bytes of UTF-16, so an ending zero is two bytes. The pair added
        // after the loop is the empty name that ends the list.
        names.push_back(0);
        names.push_back(0);
        ++count;
    }
    if (!count) return nullptr;
    names.push_back(0);
    names.push_back(0);
    // The header starts zeroed and gets its offset at byte 0 and the wide flag at byte 16. The
    // drop point and the non-client flag between them stay zero.
    std::string block(kDropHeader, '\0');
    const DWORD offset = kDropHeader, wide = 1;
    memcpy(&block[0], &offset, 4);
    memcpy(&block[16], &wide, 4);
    block.append((const char*)names.data(), names.size());
    return BlockOf(block.data(), block.size());
}

bool UrisOfFiles(const std::string& block, std::string* uris) {
    if (block.size() < kDropHeader) return false;
    DWORD offset = 0, wide = 0;
    memcpy(&offset, &block[0], 4);
    memcpy(&wide, &block[16], 4);
    // The names must begin after the header and within the block, and narrow names are refused
    // because the code below reads UTF-16.
    if (offset < kDropHeader || offset > block.size() || !wide) return false;
    std::wstring names = TavFromUtf16LE((const unsigned char*)block.data() + offset, (block.size() - offset) & ~(size_t)1);
    uris->clear();
    size_t start = 0;
    // An empty name or the end of the data stops the loop, so a list without its last zero is
    // still read to its end. A name with no host path is skipped, and a list that yields no URI
    // counts as failure.
    while (start < names.size() && names[start]) {
        size_t end = names.find(L'\0', start);
        if (end == std::wstring::npos) end = names.size();
        const std::string path = TavPathToPosix(names.substr(start, end - start).c_str());
        if (!path.empty()) *uris += "file://" + HexEscaped(path) + "\r\n";
        start = end + 1;
    }
    return !uris->empty();
}

}  // namespace

namespace {
// One set for the process, zero until InternTransferAtoms has run; that must happen before offers
// are made or targets matched, or the names would all compare as None.
TransferAtoms g_atoms{};
}  // namespace

void InternTransferAtoms(Conn& c) {
    g_atoms.textPlainUtf8 = XInternAtom(c.dpy, "text/plain;charset=utf-8", False);
    g_atoms.textPlain = XInternAtom(c.dpy, "text/plain", False);
    g_atoms.textHtml = XInternAtom(c.dpy, "text/html", False);
    g_atoms.imagePng = XInternAtom(c.dpy, "image/png", False);
    g_atoms.uriList = XInternAtom(c.dpy, "text/uri-list", False);
}

const TransferAtoms& TransferAtomsOf(Conn&) { return g_atoms; }

// Lists the targets to announce for the formats a program holds. An offer names the format its
// data must be fetched in, which may differ from the one held: CF_TEXT alone is still offered as
// CF_UNICODETEXT, and CF_BITMAP as CF_DIB, since Export converts from those.
std::vector<Offer> OffersFor(Conn& c, const std::vector<UINT>& formats) {
    const TransferAtoms& t = TransferAtomsOf(c);
    const UINT html = HtmlFormat();
    std::vector<Offer> out;
    auto has = [&](UINT f) { return std::find(formats.begin(), formats.end(), f) != formats.end(); };
    if (has(CF_UNICODETEXT) || has(CF_TEXT) || has(CF_OEMTEXT)) {
        for (Atom a : {c.atoms.utf8String, t.textPlainUtf8, c.atoms.text, (Atom)XA_STRING})
            out.push_back(Offer{a, CF_UNICODETEXT, Carry::Text});
    }
    if (has(html)) out.push_back(Offer{t.textHtml, html, Carry::Html});
    if (has(CF_DIB) || has(CF_BITMAP)) out.push_back(Offer{t.imagePng, CF_DIB, Carry::Png});
    if (has(CF_HDROP)) out.push_back(Offer{t.uriList, CF_HDROP, Carry::Files});
    for (UINT f : formats) {
        // Registered formats have numbers from 0xC000 to 0xFFFF. "HTML Format" is among them, so
        // it is offered twice: as text/html for other programs and unchanged under its private
        // name.
        if (f < 0xC000 || f > 0xFFFF) continue;
        const std::string name = FormatName(f);
        if (name.empty()) continue;
        out.push_back(Offer{XInternAtom(c.dpy, (kPrivatePrefix + name).c_str(), False), f, Carry::Private});
    }
    return out;
}

// The first match wins, and `out` is left as it was when there is none.
bool FindOffer(const std::vector<Offer>& offers, Atom target, Offer* out) {
    for (const Offer& o : offers)
        if (o.target == target) {
            *out = o;
            return true;
        }
    return false;
}

// Turns a block in the offer's format into the bytes for its target; `type` is the property type
// to answer with. False means the data couldn't be converted, and `bytes` is then not to be used.
bool Export(Conn& c, const Offer& offer, const std::string& data, std::string* bytes, Atom* type) {
    *type = offer.target;
    switch (offer.carry) {
    case Carry::Text: {
        std::wstring text = TavFromUtf16LE((const unsigned char*)data.data(), data.size() & ~(size_t)1);
        text.resize(wcsnlen(text.c_str(), text.size()));
        // X programs end a line with a line feed alone.
        size_t kept = 0;
        // Compacts in place: a carriage return is dropped only right before a line feed, so
        // "a\r\nb" becomes "a\nb" while a lone one stays.
        for (size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')) text[kept++] = text[i];
        text.resize(kept);
        // STRING is Latin-1, one byte a character, so characters from 256 on become a question
        // mark.
        if (offer.target == XA_STRING) {
            bytes->clear();
            for (wchar_t ch : text) *bytes += ch < 256 ? (char)ch : '?';
        } else {
            *bytes = ToUtf8(text);
            // TEXT asks for whatever encoding the owner prefers, so the answer names the real one
            // as its type. Import relies on the type in the same way.
            if (offer.target == c.atoms.text) *type = c.atoms.utf8String;
        }
        return true;
    }
    case Carry::Html:
        return HtmlOfBlock(data, bytes);
    case Carry::Png:
        return PngOfDib(data, bytes);
    case Carry::Files:
        return UrisOfFiles(data, bytes);
    case Carry::Private:
        *bytes = data;
        return true;
    }
    return false;
}

std::vector<Offer> FormatsFrom(Conn& c, const std::vector<Atom>& targets) {
    const TransferAtoms& t = TransferAtomsOf(c);
    auto has = [&](Atom a) { return std::find(targets.begin(), targets.end(), a) != targets.end(); };
    std::vector<Offer> out;
    // The order is the preference, and the first target present is the single text offer: a
    // program that lists both STRING and UTF8_STRING is asked for UTF-8, which loses no
    // characters.
    for (Atom a : {c.atoms.utf8String, t.textPlainUtf8, (Atom)XA_STRING, c.atoms.text, t.textPlain}) {
        if (has(a)) {
            out.push_back(Offer{a, CF_UNICODETEXT, Carry::Text});
            break;
        }
    }
    // Registered formats of another program of ours; the "HTML Format"
    // block among them comes as it was made.
    bool html = false;
    const size_t prefix = sizeof(kPrivatePrefix) - 1;
    for (Atom a : targets) {
        const std::string name = AtomName(c.dpy, a);
        if (name.size() <= prefix || name.compare(0, prefix, kPrivatePrefix) != 0) continue;
        const std::wstring wide = FromUtf8(name.data() + prefix, name.size() - prefix);
        // Names are limited to 255 characters, what FormatName's buffer holds beside the ending
        // zero. One with a zero inside would be registered under a shortened name.
        if (wide.size() > 255 || wide.find(L'\0') != std::wstring::npos) continue;
        const UINT f = RegisterClipboardFormatW(wide.c_str());
        if (!f) continue;
        html = html || f == HtmlFormat();
        out.push_back(Offer{a, f, Carry::Private});
    }
    // text/html is used just when the block itself wasn't offered, so that a complete block isn't
    // replaced by one rebuilt from its document.
    if (!html && has(t.textHtml)) out.push_back(Offer{t.textHtml, HtmlFormat(), Carry::Html});
    if (has(t.imagePng)) out.push_back(Offer{t.imagePng, CF_DIB, Carry::Png});
    if (has(t.uriList)) out.push_back(Offer{t.uriList, CF_HDROP, Carry::Files});
    return out;
}

// The reverse of Export: builds a block in the offer's format, owned by the caller, or null when
// the bytes can't be used. For text it is the type of the answer that decides the decoding,
// because a sender may answer TEXT with either STRING or UTF8_STRING.
HGLOBAL Import(Conn& c, const Offer& offer, const std::string& bytes, Atom type) {
    switch (offer.carry) {
    case Carry::Text: {
        std::wstring text;
        if (type == XA_STRING) {
            for (unsigned char ch : bytes) text += (wchar_t)ch;  // Latin-1
        } else if (type == c.atoms.utf8String || type == offer.target) {
            text = FromUtf8(bytes.data(), bytes.size());
        } else {
            return nullptr;
        }
        text.resize(wcsnlen(text.c_str(), text.size()));
        return TavAllocClipboardText(text.c_str(), (int)text.size());
    }
    case Carry::Html: {
        const std::string block = BlockOfHtml(HtmlAsUtf8(bytes));
        return BlockOf(block.data(), block.size());
    }
    case Carry::Png:
        return DibOfPng(bytes);
    case Carry::Files:
        return FilesOfUris(bytes);
    case Carry::Private:
        return BlockOf(bytes.data(), bytes.size());
    }
    return nullptr;
}

// A copy of the block as long as GlobalSize reports, so it may run past the real content; the text
// and HTML conversions therefore cut at the first zero.
std::string BlockBytes(HGLOBAL block) {
    const char* p = block ? (const char*)GlobalLock(block) : nullptr;
    if (!p) return {};
    std::string out(p, GlobalSize(block));
    GlobalUnlock(block);
    return out;
}

// ---------------------------------------------------------------- fetching
namespace {

struct PropertyWait {
    ::Window window;
    Atom property;
};

// The property isn't compared, because a refusal comes with property None and has to end the wait
// as well.
bool IsSelectionNotify(const XEvent& ev, void* data) {
    auto* w = (PropertyWait*)data;
    return ev.type == SelectionNotify && ev.xselection.requestor == w->window;
}

// Deleting the property causes notices too. Just those for a new value count, or the reader's own
// deletions would look like pieces.
bool IsNewValue(const XEvent& ev, void* data) {
    auto* w = (PropertyWait*)data;
    return ev.type == PropertyNotify && ev.xproperty.window == w->window && ev.xproperty.atom == w->property &&
           ev.xproperty.state == PropertyNewValue;
}

// Reads and deletes the transfer property; `type` gets its type. Items of
// 32 bits (atoms) come as 4 bytes each.
bool ReadProperty(Conn& c, std::string* bytes, Atom* type) {
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Deleting on reading is part of the protocol: in an incremental transfer it tells the sender
    // to write the next piece.
    if (XGetWindowProperty(c.dpy, c.bridgeX, c.atoms.transfer, 0, LONG_MAX / 4, True, AnyPropertyType, type, &format,
                           &count, &after, &data) != Success)
        return false;
    bytes->clear();
    if (data && format == 8) {
        bytes->assign((const char*)data, count);
    } else if (data && format == 32 && *type != c.atoms.incr) {
        // Xlib hands out 32-bit items as longs, which are 8 bytes on 64-bit systems, so they are
        // narrowed one by one. The value of an INCR property is only a size hint and is left out
        // of `bytes`.
        for (unsigned long i = 0; i < count; ++i) {
            const uint32_t v = (uint32_t)((const unsigned long*)data)[i];
            bytes->append((const char*)&v, 4);
        }
    }
    if (data) XFree(data);
    return *type != None;
}

}  // namespace

// Asks the owner to write the data to a property of the bridge window and collects it. Silent
// means a wait ran out, Refused that the owner declined or left nothing to read; `bytes` and
// `type` are meaningful with Data.
Fetched FetchSelection(Conn& c, Atom selection, Atom target, Time time, std::string* bytes, Atom* type) {
    // A value left by an earlier transfer must not be taken for this one's.
    XDeleteProperty(c.dpy, c.bridgeX, c.atoms.transfer);
    XConvertSelection(c.dpy, selection, target, c.atoms.transfer, c.bridgeX, time);
    XFlush(c.dpy);
    PropertyWait wait{c.bridgeX, c.atoms.transfer};
    XEvent ev;
    if (!WaitForEvent(c, &ev, kTransferWaitMs, IsSelectionNotify, &wait)) return Fetched::Silent;
    if (ev.xselection.property == None) return Fetched::Refused;
    // Notices of the property written so far are old news.
    while (XCheckIfEvent(c.dpy, &ev, [](::Display*, XEvent* e, XPointer arg) -> Bool {
        return IsNewValue(*e, arg) ? True : False;
    }, (XPointer)&wait)) {
    }
    // This read comes after the old notices are dropped, since it deletes the property and so lets
    // an incremental sender start. In the other order the notice of the first piece could be
    // thrown away and the transfer would stall.
    if (!ReadProperty(c, bytes, type)) return Fetched::Refused;
    if (*type != c.atoms.incr) return Fetched::Data;
    // Pieces follow, each announced by a new value; an empty one ends.
    bytes->clear();
    for (;;) {
        if (!WaitForEvent(c, &ev, kTransferWaitMs, IsNewValue, &wait)) return Fetched::Silent;
        std::string piece;
        if (!ReadProperty(c, &piece, type)) continue;  // gone again meanwhile
        if (piece.empty()) return Fetched::Data;
        // Tested before appending. The pieces that follow are still read and deleted, because the
        // sender waits for each deletion before it goes on.
        if (bytes->size() + piece.size() > kMaxTransfer) {
            fprintf(stderr, "taviro: data of another program is larger than %zu bytes; not taken\n", kMaxTransfer);
            // Let the sender finish into the void.
            while (WaitForEvent(c, &ev, kTransferWaitMs, IsNewValue, &wait)) {
                if (ReadProperty(c, &piece, type) && piece.empty()) break;
            }
            return Fetched::TooLarge;
        }
        *bytes += piece;
    }
}

bool FetchTargets(Conn& c, Atom selection, Time time, std::vector<Atom>* targets) {
    std::string bytes;
    Atom type = None;
    // The answer must be of type ATOM; ReadProperty has then packed it as 4 bytes an atom, which
    // the loop below unpacks.
    if (FetchSelection(c, selection, c.atoms.targets, time, &bytes, &type) != Fetched::Data || type != XA_ATOM)
        return false;
    targets->clear();
    // Each target's name may be asked of the server: a list longer than any
    // program offers is cut.
    for (size_t i = 0; i + 4 <= bytes.size() && targets->size() < kMaxTargets; i += 4) {
        uint32_t v;
        memcpy(&v, bytes.data() + i, 4);
        targets->push_back((Atom)v);
    }
    return true;
}

bool PutProperty(Conn& c, ::Window requestor, Atom property, Atom type, const std::string& bytes) {
    // The limit is counted in units of 4 bytes, and the extended one is 0 when the server lacks
    // large requests. 1024 bytes are left for the request's own fields: a limit of 65535 gives
    // 262140 - 1024, so 261116 bytes or more are refused and nothing is written.
    long limit = XExtendedMaxRequestSize(c.dpy);
    if (!limit) limit = XMaxRequestSize(c.dpy);
    if ((long long)bytes.size() >= (long long)limit * 4 - 1024) return false;
    XChangeProperty(c.dpy, requestor, property, type, 8, PropModeReplace, (const unsigned char*)bytes.data(),
                    (int)bytes.size());
    return true;
}

}  // namespace tx11
