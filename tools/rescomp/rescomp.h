// The resource compiler's model: resources in the binary layouts that the
// program reads at run time.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rescomp {

using Bytes = std::vector<uint8_t>;

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A type or name: a 16-bit id or an upper-case string.
struct ResId {
    bool isId = true;
    uint16_t id = 0;
    std::u32string name;
    bool operator<(const ResId& o) const {
        if (isId != o.isId) return isId;
        return isId ? id < o.id : name < o.name;
    }
    bool operator==(const ResId& o) const { return isId == o.isId && (isId ? id == o.id : name == o.name); }
};

struct Resource {
    ResId type;
    ResId name;
    uint16_t language = 0x0409;
    Bytes data;
    std::string where;  // file:line of its statement, for messages
};

// Builds the little-endian binary forms.
class Writer {
public:
    Bytes bytes;
    void u8(uint32_t v) { bytes.push_back((uint8_t)v); }
    void u16(uint32_t v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void raw(const Bytes& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
    // UTF-16LE with a terminating NUL.
    void sz(const std::u32string& s);
    // 0xFFFF and the id, or the string.
    void szOrOrd(const ResId& r);
    void align4() {
        while (bytes.size() % 4) u8(0);
    }
    size_t size() const { return bytes.size(); }
};

// UTF-16 code units of a text.
std::u16string toUtf16(const std::u32string& s);
std::u32string fromUtf8(const std::string& s);
std::string toUtf8(const std::u32string& s);
std::u32string upper(const std::u32string& s);

// The values of the platform's named constants (styles, ids, virtual keys).
const std::map<std::string, int64_t>& builtinConstants();

struct Options {
    std::vector<std::string> includeDirs;
    std::vector<std::pair<std::string, std::string>> defines;
};

// Reads the scripts; every file read goes into `dependencies`.
std::vector<Resource> compileScripts(const std::vector<std::string>& scripts, const Options& options,
                                     std::vector<std::string>& dependencies);

// Layouts of file-based resources.
Bytes bitmapResource(const Bytes& file, const std::string& path);
// Icons and cursors: the images (RT_ICON/RT_CURSOR data, in order) and the group directory.
struct IconSet {
    std::vector<Bytes> images;
    Bytes group(uint16_t firstId) const;
    bool cursor = false;
    struct Entry {
        uint16_t width, height, planes, bitCount, hotX, hotY;
        uint8_t colorCount;
    };
    std::vector<Entry> entries;
};
IconSet readIconFile(const Bytes& file, bool cursor, const std::string& path);

// The generated C++ source.
std::string emitSource(const std::vector<Resource>& resources, const std::vector<std::string>& scripts);

}  // namespace rescomp
