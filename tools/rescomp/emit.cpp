// Text conversions, the layouts of file-based resources, and the generated
// C++ source.
#include "rescomp.h"

#include "core/unicode.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <tuple>

namespace rescomp {

std::u16string toUtf16(const std::u32string& s) {
    std::u16string out;
    for (char32_t c : s) {
        if (c > 0x10FFFF) c = 0xFFFD;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += (char16_t)(0xD800 | (c >> 10));
            out += (char16_t)(0xDC00 | (c & 0x3FF));
        } else {
            out += (char16_t)c;
        }
    }
    return out;
}

std::u32string fromUtf8(const std::string& s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = (unsigned char)s[i];
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) throw Error("text is not UTF-8");
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < len; ++k) {
            unsigned char n = (unsigned char)s[i + k];
            if ((n & 0xC0) != 0x80) throw Error("text is not UTF-8");
            c = (c << 6) | (n & 0x3F);
        }
        out += c;
        i += len;
    }
    return out;
}

std::string toUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) TavAppendUtf8(out, (uint32_t)c);
    return out;
}

// Resource names are upper-cased in ASCII; other characters stay.
std::u32string upper(const std::u32string& s) {
    std::u32string out(s);
    for (auto& c : out)
        if (c >= U'a' && c <= U'z') c -= 32;
    return out;
}

void Writer::sz(const std::u32string& s) {
    for (char16_t u : toUtf16(s)) u16(u);
    u16(0);
}

void Writer::szOrOrd(const ResId& r) {
    if (r.isId) {
        u16(0xFFFF);
        u16(r.id);
    } else {
        sz(r.name);
    }
}

namespace {
uint32_t le16(const Bytes& b, size_t at) { return (uint32_t)b[at] | ((uint32_t)b[at + 1] << 8); }
uint32_t le32(const Bytes& b, size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }
}  // namespace

// A bitmap resource is the file without its 14-byte BITMAPFILEHEADER.
Bytes bitmapResource(const Bytes& file, const std::string& path) {
    if (file.size() < 14 + 12 || file[0] != 'B' || file[1] != 'M') throw Error(path + ": not a BMP file");
    uint32_t header = le32(file, 14);
    if (header < 12 || 14 + header > file.size()) throw Error(path + ": damaged BMP header");
    return Bytes(file.begin() + 14, file.end());
}

IconSet readIconFile(const Bytes& file, bool cursor, const std::string& path) {
    if (file.size() < 6 || le16(file, 0) != 0 || le16(file, 2) != (cursor ? 2u : 1u))
        throw Error(path + (cursor ? ": not a cursor file" : ": not an icon file"));
    uint32_t count = le16(file, 4);
    if (count == 0 || 6 + 16 * (size_t)count > file.size()) throw Error(path + ": damaged directory");
    IconSet set;
    set.cursor = cursor;
    for (uint32_t i = 0; i < count; ++i) {
        size_t e = 6 + 16 * (size_t)i;
        uint32_t size = le32(file, e + 8), offset = le32(file, e + 12);
        if (size == 0 || offset > file.size() || size > file.size() - offset) throw Error(path + ": damaged image entry");
        Bytes image(file.begin() + offset, file.begin() + offset + size);
        IconSet::Entry en{};
        en.width = file[e] ? file[e] : 256;
        en.height = file[e + 1] ? file[e + 1] : 256;
        en.colorCount = file[e + 2];
        bool png = image.size() >= 8 && image[0] == 0x89 && image[1] == 'P' && image[2] == 'N' && image[3] == 'G';
        // Planes and bit count from the image's own header where the directory has none.
        uint16_t dibPlanes = 1, dibBits = 32;
        if (!png && image.size() >= 16) {
            dibPlanes = (uint16_t)le16(image, 12);
            dibBits = (uint16_t)le16(image, 14);
        }
        if (cursor) {
            en.hotX = (uint16_t)le16(file, e + 4);
            en.hotY = (uint16_t)le16(file, e + 6);
            en.planes = dibPlanes;
            en.bitCount = dibBits;
            Writer w;
            w.u16(en.hotX);
            w.u16(en.hotY);
            w.raw(image);
            image = w.bytes;
        } else {
            en.planes = (uint16_t)le16(file, e + 4);
            en.bitCount = (uint16_t)le16(file, e + 6);
            if (!en.planes) en.planes = dibPlanes;
            if (!en.bitCount) en.bitCount = dibBits;
        }
        set.entries.push_back(en);
        set.images.push_back(std::move(image));
    }
    return set;
}

// GRPICONDIR / the cursor directory, with 14-byte entries naming the image ids.
Bytes IconSet::group(uint16_t firstId) const {
    Writer w;
    w.u16(0);
    w.u16(cursor ? 2 : 1);
    w.u16((uint32_t)images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const Entry& e = entries[i];
        if (cursor) {
            w.u16(e.width);
            w.u16(e.height * 2);  // the image and its mask
        } else {
            w.u8(e.width >= 256 ? 0 : e.width);
            w.u8(e.height >= 256 ? 0 : e.height);
            w.u8(e.colorCount);
            w.u8(0);
        }
        w.u16(e.planes);
        w.u16(e.bitCount);
        w.u32((uint32_t)images[i].size());
        w.u16((uint32_t)(firstId + i));
    }
    return w.bytes;
}

namespace {

std::string wideLiteral(const std::u32string& s) {
    std::string out = "L\"";
    for (char32_t c : s) {
        if (c == U'"' || c == U'\\') {
            out += '\\';
            out += (char)c;
        } else if (c >= 0x20 && c < 0x7F) {
            out += (char)c;
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\U%08X", (unsigned)c);
            out += buf;
        }
    }
    return out + "\"";
}

std::string describe(const ResId& r) { return r.isId ? std::to_string(r.id) : toUtf8(r.name); }

// Data up to this size is written as a list of bytes; longer data as a string
// literal, which the compiler reads several times faster than a list of
// numbers (a program's images and style texts are megabytes).
constexpr size_t kLiteralFrom = 256;

// `d` as adjacent string literals of about 100 characters a line: printable
// characters as they are, the rest as octal escapes (three digits where an
// octal digit follows, which would otherwise extend the escape).
void appendLiteral(std::string& o, const Bytes& d) {
    static const char kOct[] = "01234567";
    o += "\n    \"";
    size_t lineStart = o.size();
    for (size_t k = 0; k < d.size(); ++k) {
        const unsigned b = d[k];
        if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\' && b != '?') {
            o += (char)b;
        } else {
            const bool digitNext = k + 1 < d.size() && d[k + 1] >= '0' && d[k + 1] <= '7';
            o += '\\';
            if (digitNext || b >= 64) o += kOct[b >> 6];
            if (digitNext || b >= 8) o += kOct[(b >> 3) & 7];
            o += kOct[b & 7];
        }
        if (o.size() - lineStart >= 100 && k + 1 < d.size()) {
            o += "\"\n    \"";
            lineStart = o.size();
        }
    }
    o += '"';
}

void appendBytes(std::string& o, const Bytes& d) {
    static const char kHex[] = "0123456789abcdef";
    o += " {";
    for (size_t k = 0; k < d.size(); ++k) {
        if (k % 16 == 0) o += "\n    ";
        o += "0x";
        o += kHex[d[k] >> 4];
        o += kHex[d[k] & 15];
        o += ',';
    }
    if (d.empty()) o += '0';
    o += "\n}";
}

}  // namespace

std::string emitSource(const std::vector<Resource>& resources, const std::vector<std::string>& scripts) {
    std::set<std::tuple<ResId, ResId, uint16_t>> seen;
    for (const auto& r : resources) {
        if (!seen.insert({r.type, r.name, r.language}).second)
            throw Error(r.where + ": resource " + describe(r.name) + " of type " + describe(r.type) +
                        " is defined twice");
    }
    std::ostringstream o;
    // The scripts by file name only: the source must read the same in any
    // checkout, or the compiler cache of another folder misses it.
    o << "// Generated by rescomp from";
    for (const auto& s : scripts) o << ' ' << std::filesystem::path(s).filename().string();
    o << "; do not edit.\n#include \"resources/resources.h\"\n\nnamespace {\n\n";
    std::string data;
    for (size_t i = 0; i < resources.size(); ++i) {
        const Bytes& d = resources[i].data;
        data.clear();
        // A literal brings its terminating zero, beyond the resource's size.
        const bool literal = d.size() >= kLiteralFrom;
        data.reserve(d.size() * (literal ? 2 : 5) + 64);
        data += "alignas(4) const BYTE kData" + std::to_string(i) + "[" +
                std::to_string(literal ? d.size() + 1 : d.empty() ? 1 : d.size()) + "] =";
        if (literal)
            appendLiteral(data, d);
        else
            appendBytes(data, d);
        data += ";\n";
        o << data;
    }
    o << "\nconst TavResourceEntry kEntries[] = {\n";
    for (size_t i = 0; i < resources.size(); ++i) {
        const Resource& r = resources[i];
        o << "    {" << (r.type.isId ? std::string("nullptr") : wideLiteral(r.type.name)) << ", "
          << (r.type.isId ? r.type.id : 0) << ", " << (r.name.isId ? std::string("nullptr") : wideLiteral(r.name.name))
          << ", " << (r.name.isId ? r.name.id : 0) << ", " << r.language << ", kData" << i << ", " << r.data.size()
          << "},\n";
    }
    if (resources.empty()) o << "    {nullptr, 0, nullptr, 0, 0, nullptr, 0},\n";
    o << "};\n\n"
         "struct Registrar {\n"
         "    Registrar() { TavRegisterResources(kEntries, "
      << resources.size()
      << "); }\n"
         "};\n"
         "// Before the ordinary static initialisers, which may load resources already.\n"
         "__attribute__((init_priority(101))) Registrar registrar;\n\n"
         "}  // namespace\n";
    return o.str();
}

}  // namespace rescomp
