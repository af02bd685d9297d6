// Fixtures for the image component and writer tests: image files written
// byte by byte, a scratch folder, JPEG inspection and running tools.
#pragma once

#include "core/path.h"

#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace imgtest {

// A scratch folder, removed with everything in it.
struct ScratchDir {
    std::string posix;
    ScratchDir() {
        char tmpl[] = "/tmp/taviro-imgtest-XXXXXX";
        // mkdtemp fills in the XXXXXX in place, so the template has to be a writable array and not
        // a literal.
        posix = mkdtemp(tmpl);
    }
    ~ScratchDir() { std::filesystem::remove_all(posix); }
    std::string Posix(const std::string& name) const { return posix + "/" + name; }
    std::wstring Win(const std::string& name) const { return TavPathFromPosix(Posix(name)); }
};

// A file that can't be opened gives an empty vector, the same as an empty file.
inline std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& b) {
    std::ofstream f(path, std::ios::binary);
    f.write((const char*)b.data(), (std::streamsize)b.size());
}

// Pixel value of channel c at (x, y): smooth ramps, different per channel
// (images up to 64 by 64).
inline unsigned char Sample(int x, int y, int c) { return (unsigned char)(20 + x + y + c * 40); }

inline void WritePng(const std::string& path, int w, int h, int channels) {
    png_image img;
    // libpng's simplified API needs the structure zeroed before use, with the version set.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = (png_uint_32)w;
    img.height = (png_uint_32)h;
    // Any count other than 1 or 3 is written as RGBA, so callers pass 4 for that.
    img.format = channels == 1 ? PNG_FORMAT_GRAY : channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    std::vector<unsigned char> px((size_t)w * h * channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) px[((size_t)y * w + x) * channels + c] = Sample(x, y, c);
    // A row stride of 0 tells libpng that the rows are packed without padding, as px is.
    png_image_write_to_file(&img, path.c_str(), 0, px.data(), 0, nullptr);
}

// Binary PGM (1 channel) or PPM (3 channels).
inline void WritePnm(const std::string& path, int w, int h, int channels) {
    // The comment line makes a reader prove that it skips comments in the header.
    std::string head = (channels == 1 ? "P5\n" : "P6\n") + std::string("# test\n") + std::to_string(w) + " " +
                       std::to_string(h) + "\n255\n";
    std::vector<unsigned char> b(head.begin(), head.end());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) b.push_back(Sample(x, y, c));
    WriteBytes(path, b);
}

// Low byte first, as BMP stores its numbers: 0x1234 becomes 34 12. Higher bits are dropped.
inline void Put16(std::vector<unsigned char>& b, unsigned v) {
    b.push_back((unsigned char)v);
    b.push_back((unsigned char)(v >> 8));
}
inline void Put32(std::vector<unsigned char>& b, unsigned v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Bottom-up BMP: 24 bits, or 8 bits with a grey ramp palette.
inline void WriteBmp(const std::string& path, int w, int h, int bpp) {
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes, and (120 + 31)
    // / 32 * 4 gives 16.
    int stride = ((w * bpp + 31) / 32) * 4;
    unsigned palette = bpp == 8 ? 256 * 4 : 0;
    // Pixels start after both headers and the palette: at 54 for 24 bits, at 1078 for 8 bits.
    unsigned off = 14 + 40 + palette;
    std::vector<unsigned char> b = {'B', 'M'};
    Put32(b, off + (unsigned)stride * h);
    Put32(b, 0);
    Put32(b, off);
    Put32(b, 40);
    Put32(b, (unsigned)w);
    // A positive height means that the bottom row comes first, so the pixel loop runs from h - 1
    // down.
    Put32(b, (unsigned)h);
    Put16(b, 1);
    Put16(b, (unsigned)bpp);
    // Compression, image size, two resolutions and two colour counts; zero means uncompressed with
    // a full palette.
    for (int i = 0; i < 6; ++i) Put32(b, 0);
    // Entry i is grey level i, so an 8-bit pixel can store its sample directly as the index.
    for (unsigned i = 0; i < palette / 4; ++i) b.insert(b.end(), {(unsigned char)i, (unsigned char)i, (unsigned char)i, 0});
    for (int y = h - 1; y >= 0; --y) {
        // Padding is counted from the row's start, because the 54 or 1078 bytes before the pixels
        // are not a multiple of 4.
        size_t start = b.size();
        for (int x = 0; x < w; ++x) {
            if (bpp == 8) {
                b.push_back(Sample(x, y, 0));
            } else {
                // BMP stores blue, green, red.
                b.push_back(Sample(x, y, 2));
                b.push_back(Sample(x, y, 1));
                b.push_back(Sample(x, y, 0));
            }
        }
        while (b.size() - start < (size_t)stride) b.push_back(0);
    }
    WriteBytes(path, b);
}

// What a JPEG file's frame header says.
struct JpegFrame {
    bool found = false;
    int marker = 0;  // 0xC0 baseline, 0xC1, 0xC2 ...
    int precision = 0, width = 0, height = 0, components = 0;
};

inline JpegFrame ReadJpegFrame(const std::vector<unsigned char>& b) {
    JpegFrame f;
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return f;
    size_t i = 2;
    while (i + 4 <= b.size() && b[i] == 0xFF) {
        int m = b[i + 1];
        size_t len = (size_t)b[i + 2] << 8 | b[i + 3];
        // C4, C8 and CC lie in the same range but are not frame headers.
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            // A header cut short leaves found false.
            if (i + 10 > b.size()) return f;
            f.found = true;
            f.marker = m;
            f.precision = b[i + 4];
            // Height comes before width, both high byte first.
            f.height = b[i + 5] << 8 | b[i + 6];
            f.width = b[i + 7] << 8 | b[i + 8];
            f.components = b[i + 9];
            return f;
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // leads to 20.
        i += 2 + len;
    }
    return f;
}

struct RunResult {
    int status = -1;
    std::string output;
};

// Runs a shell command, taking its standard output and error.
inline RunResult RunCommand(const std::string& command) {
    RunResult r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int st = pclose(p);
    // A command ended by a signal gives -1, as does a failed popen.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    // A quote inside closes the string, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace imgtest
