/*
 * Builds PDF files as byte strings in memory: a document with a balanced page tree, a page tree
 * that is one deep chain, a mass of tiny objects, and bare objects with no cross-reference at all.
 * All but the last go through a writer that notes where each object starts and closes the file
 * with a matching cross-reference, so its finishing step must come last. A finished file can then
 * have its cross-reference blanked without any other byte moving. Random content comes from
 * generators seeded by the caller, so a file can be made again.
 */
#include "PdfGenerator.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <zlib.h>
#include <random>
#include <vector>

namespace PdfGen {

namespace {

// Compresses to zlib format. size goes in as the worst-case room and comes back as the bytes
// really used, to which the string is then cut.
std::string Deflate(const std::string& bytes) {
    uLongf size = compressBound((uLong)bytes.size());
    std::string out(size, '\0');
    if (compress2((Bytef*)&out[0], &size, (const Bytef*)bytes.data(), (uLong)bytes.size(), 6) != Z_OK) return bytes;
    out.resize(size);
    return out;
}

// Collects the file in out. An object is recorded in one of two places: in offsets if it stands in
// the file itself, or in compressed if it sits inside an object stream. Finish turns both into the
// cross-reference.
struct Writer {
    std::string out;
    std::vector<size_t> offsets;  // by object number; 0 = unused
    // Objects kept in object streams: number -> (stream, index).
    std::map<int, std::pair<int, int>> compressed;
    // 0 writes every dictionary as a plain object; otherwise this many dictionaries go into each
    // object stream.
    int streamSize = 0;
    // Has to start above every number the caller uses, since FlushStream and Finish count on from
    // it without checking.
    int nextNumber = 0;  // numbers for the object streams
    std::vector<std::pair<int, std::string>> pending;

    void Begin(int number) {
        if ((size_t)number >= offsets.size()) offsets.resize((size_t)number + 1, 0);
        // Noted before the header is written, so it points at the first digit of the number.
        // Numbers skipped by the resize stay 0, which can mean unused because every file starts
        // with its %PDF line and no object can be at 0.
        offsets[(size_t)number] = out.size();
        out += std::to_string(number) + " 0 obj\n";
    }
    void End() { out += "endobj\n"; }

    // A dictionary object: plain, or into the current object stream.
    void Dict(int number, const std::string& dict) {
        if (streamSize == 0) {
            Begin(number);
            out += dict;
            End();
            return;
        }
        pending.emplace_back(number, dict);
        if ((int)pending.size() >= streamSize) FlushStream();
    }
    void FlushStream() {
        if (pending.empty()) return;
        const int number = nextNumber++;
        std::string header, body;
        for (size_t i = 0; i < pending.size(); ++i) {
            // The position is taken before the body grows, so it counts from the start of the
            // body. Objects 5 and 6, with 5 holding the five bytes of "null" and a newline, give
            // "5 0 6 5 ".
            header += std::to_string(pending[i].first) + " " + std::to_string(body.size()) + " ";
            body += pending[i].second;
            compressed[pending[i].first] = std::make_pair(number, (int)i);
        }
        header += "\n";
        const std::string data = Deflate(header + body);
        Begin(number);
        // /First is the header's length with its newline, which is where the body begins once
        // inflated; /Length is the compressed size.
        out += "<< /Type /ObjStm /N " + std::to_string(pending.size()) + " /First " + std::to_string(header.size()) +
               " /Filter /FlateDecode /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
               "\nendstream\n";
        End();
        pending.clear();
    }

    // The classic table, or a cross-reference stream when objects are
    // compressed.
    void Finish() {
        // The last group is usually not full. It must be written before the position of the
        // cross-reference is taken, or its objects would be lost.
        FlushStream();
        const size_t xref = out.size();
        // The classic table can only give byte positions, so it serves only when no object sits
        // inside an object stream.
        if (compressed.empty()) {
            out += "xref\n0 " + std::to_string(offsets.size()) + "\n";
            out += "0000000000 65535 f \n";
            char entry[32];
            for (size_t n = 1; n < offsets.size(); ++n) {
                if (offsets[n] == 0) {
                    out += "0000000000 65535 f \n";
                } else {
                    // Each entry must be exactly 20 bytes, as readers find one by multiplying: ten
                    // digits, five digits, the letter, the separators, a space and the newline.
                    snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets[n]);
                    out += entry;
                }
            }
            out += "trailer\n<< /Size " + std::to_string(offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
                   std::to_string(xref) + "\n%%EOF\n";
            return;
        }
        // The cross-reference stream is an object too and lists itself. Begin comes before the
        // size is read, so that the table has grown to include it; as the highest number, it also
        // puts all compressed objects within the loop.
        const int self = nextNumber;
        Begin(self);
        const size_t size = offsets.size();
        std::string entries;
        // Appends one 7-byte entry, high byte first, matching the widths 1, 4 and 2 declared
        // below. Type 1 at position 300 becomes 01 00 00 01 2C 00 00.
        auto put = [&entries](int type, unsigned long long a, unsigned b) {
            entries += (char)type;
            for (int k = 3; k >= 0; --k) entries += (char)((a >> (8 * k)) & 0xFF);
            entries += (char)((b >> 8) & 0xFF);
            entries += (char)(b & 0xFF);
        };
        for (size_t n = 0; n < size; ++n) {
            auto c = compressed.find((int)n);
            // Type 2 gives the holding stream and the index in it, type 1 a byte position, and
            // type 0 an unused number.
            if (c != compressed.end())
                put(2, (unsigned long long)c->second.first, (unsigned)c->second.second);
            else if (offsets[n] != 0 || n == (size_t)self)
                put(1, offsets[n], 0);
            else
                put(0, 0, n == 0 ? 65535 : 0);
        }
        const std::string data = Deflate(entries);
        out += "<< /Type /XRef /Size " + std::to_string(size) + " /W [1 4 2] /Root 1 0 R /Filter /FlateDecode /Length " +
               std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream\n";
        End();
        out += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
    }
};

}  // namespace

std::string Generate(const Options& o) {
    const int pages = o.pages < 1 ? 1 : o.pages;
    // At least 2, because with 1 a level would be as large as the one below and the loop would
    // never reach a root.
    const int fanout = o.fanout < 2 ? 2 : o.fanout;
    std::mt19937 rng(o.seed);

    // Levels of the tree, bottom up: each level holds the nodes above the
    // one below, until a single root remains.
    int count = pages;
    std::vector<int> levelSizes;
    // Each level is the one below divided by fanout, rounded up: 100 pages at fanout 8 give 13, 2
    // and 1. The test for an empty list gives a single page its node as well.
    while (count > 1 || levelSizes.empty()) {
        count = (count + fanout - 1) / fanout;
        levelSizes.push_back(count);
        if (count == 1) break;
    }

    // Numbering: 1 catalog, 2 font, then nodes (root first), then per page:
    // page, content, image.
    int next = 3;
    std::vector<int> firstOfLevel(levelSizes.size());
    // Counts down from the root level. In the example the root is 3, the next level starts at 4,
    // the lowest at 6, and the pages at 19.
    for (size_t l = levelSizes.size(); l-- > 0;) {
        firstOfLevel[l] = next;
        next += levelSizes[l];
    }
    const int firstPage = next;
    // Page i takes three numbers in a row, so in the example the second page is 22, its content 23
    // and its image 24.
    auto pageNumber = [&](int i) { return firstPage + 3 * i; };

    Writer w;
    w.streamSize = o.objectStreamSize;
    w.nextNumber = firstPage + 3 * pages;
    w.out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    w.Dict(1, "<< /Type /Catalog /Pages " + std::to_string(firstOfLevel.back()) + " 0 R >>\n");
    w.Dict(2, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\n");

    // Nodes of each level: node j of level l has kids fanout*j .. of the
    // level below (pages for level 0).
    for (size_t l = levelSizes.size(); l-- > 0;) {
        const int belowCount = l == 0 ? pages : levelSizes[l - 1];
        for (int j = 0; j < levelSizes[l]; ++j) {
            const int number = firstOfLevel[l] + j;
            std::string dict = "<< /Type /Pages /Kids [";
            // The last node of a level may have fewer kids: node 12 of the example stops at page
            // 99 and has four.
            for (int k = j * fanout; k < (j + 1) * fanout && k < belowCount; ++k) {
                const int kid = l == 0 ? pageNumber(k) : firstOfLevel[l - 1] + k;
                dict += " " + std::to_string(kid) + " 0 R";
            }
            // Leaves below node j of level l.
            long long span = 1;
            // A full node at level l has fanout to the power l + 1 pages under it, and /Count is
            // that range cut at the last page. At level 1 of the example the span is 64, so node 1
            // covers 64 to 99 and counts 36.
            for (size_t m = 0; m <= l; ++m) span *= fanout;
            const long long lo = (long long)j * span;
            const long long hi = lo + span < pages ? lo + span : pages;
            dict += " ] /Count " + std::to_string(hi - lo);
            // The root is the one node without a parent.
            if (l + 1 < levelSizes.size()) dict += " /Parent " + std::to_string(firstOfLevel[l + 1] + j / fanout) + " 0 R";
            w.Dict(number, dict + " >>\n");
        }
    }

    // About a quarter of the page's bytes go to text and the rest to the image, in whole rows of
    // 16. For 4000 bytes that is 1064 of text and 2936 of image, rounded up to 184 rows or 2944
    // bytes.
    const size_t contentBytes = o.pageBytes / 4 + 64;
    const size_t imageBytes = o.pageBytes > contentBytes ? o.pageBytes - contentBytes : 64;
    const int imageSide = 16;
    const size_t imageRows = (imageBytes + imageSide - 1) / imageSide;
    for (int i = 0; i < pages; ++i) {
        const int page = pageNumber(i);
        const int parent = firstOfLevel[0] + i / fanout;
        w.Dict(page, "<< /Type /Page /Parent " + std::to_string(parent) + " 0 R /MediaBox [0 0 612 792] /Contents " +
                         std::to_string(page + 1) + " 0 R /Resources << /Font << /F1 2 0 R >> /XObject << /Im1 " +
                         std::to_string(page + 2) + " 0 R >> >> >>\n");

        // The text holds the bytes of keywords: "obj" in words, a comment
        // and a string, and page names.
        std::string content = "% Original object ID: " + std::to_string(page + 1) +
                              " 0\nq 200 0 0 200 72 400 cm /Im1 Do Q\nBT /F1 12 Tf 72 720 Td (Page " +
                              std::to_string(i + 1) + " of the /Pages, one /Page) Tj ET\n";
        // Text is added in whole lines, so it can pass the target by part of a line.
        while (content.size() < contentBytes) {
            // Drawn one by one, last number first: the files stay those
            // the generator has always written, whatever the compiler.
            const auto number = rng() % 1000;
            const auto text = rng() % 100000;
            const int y = 60 + (int)(rng() % 600);
            const int x = 72 + (int)(rng() % 400);
            // The string is broken so that its second line starts with a number and "0 obj", just
            // like a real object. A reader that searches for objects has to tell the two apart.
            content += "BT /F1 9 Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (Line of text " +
                       std::to_string(text) + ", an obj or\n" + std::to_string(number) +
                       " 0 obj << >> in it) Tj ET\n";
        }
        // Written directly even when object streams are in use, because an object with a stream of
        // its own may not be placed in one.
        w.Begin(page + 1);
        w.out += "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream\n";
        w.End();

        std::string pixels(imageRows * imageSide, '\0');
        // Random bytes, one for each pixel, so the data fills width times height exactly.
        for (char& c : pixels) c = (char)(rng() & 0xFF);
        w.Begin(page + 2);
        w.out += "<< /Type /XObject /Subtype /Image /Width " + std::to_string(imageSide) + " /Height " +
                 std::to_string(imageRows) + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Length " +
                 std::to_string(pixels.size()) + " >>\nstream\n" + pixels + "\nendstream\n";
        w.End();
    }

    w.Finish();
    return w.out;
}

// A page tree in which each node holds one page and the next node, so it is as deep as it has
// pages. For depth 3 the nodes are 10, 12 and 14, the pages 11, 13 and 15, and the counts 3, 2 and
// 1. Numbers 2 to 9 stay unused and become free entries.
std::string GenerateDeepChain(int depth) {
    Writer w;
    w.out = "%PDF-1.4\n";
    w.Dict(1, "<< /Type /Catalog /Pages 10 0 R >>\n");
    for (int i = 0; i < depth; ++i) {
        const int node = 10 + 2 * i, page = node + 1;
        std::string dict = "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R";
        if (i + 1 < depth) dict += " " + std::to_string(node + 2) + " 0 R";
        dict += "] /Count " + std::to_string(depth - i);
        if (i > 0) dict += " /Parent " + std::to_string(node - 2) + " 0 R";
        w.Dict(node, dict + " >>\n");
        w.Dict(page, "<< /Type /Page /Parent " + std::to_string(node) + " 0 R /MediaBox [0 0 612 792] >>\n");
    }
    w.Finish();
    return w.out;
}

std::string GenerateTinyObjects(size_t bytes) {
    Writer w;
    w.out = "%PDF-1.4\n";
    w.Dict(1, "<< /Type /Catalog /Pages 2 0 R >>\n");
    std::string kids;
    int pages = 0;
    int number = 3;
    // The table takes 20 bytes an object.
    while (w.out.size() + 20 * (size_t)number < bytes) {
        // Objects 3, 50003, 100003 and so on are pages and all the others are null. As 3 is the
        // first number tried, there is a page whenever the loop runs at all.
        if (number % 50000 == 3) {
            w.Dict(number, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>\n");
            kids += " " + std::to_string(number) + " 0 R";
            ++pages;
        } else {
            w.Dict(number, "null\n");
        }
        ++number;
    }
    // Written last, as its kids are known only now; the writer files positions by number, so
    // objects may come in any order.
    w.Dict(2, "<< /Type /Pages /Kids [" + kids + " ] /Count " + std::to_string(pages) + " >>\n");
    w.Finish();
    return w.out;
}

// Writes objects with neither a cross-reference nor a startxref line, so a reader can find them
// only by searching. The result stays within the given size unless that is too small for the three
// fixed objects and the trailer.
std::string GenerateBareObjects(size_t bytes, BareKind kind, unsigned seed) {
    std::string out = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                      "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
                      "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>\nendobj\n";
    const std::string tail = "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
    const char* body = kind == kBarePages ? "<</Type/Page/Parent 2 0 R>>"
                       : kind == kBareNodes ? "<</Type/Pages/Parent 2 0 R>>"
                                            : "null";
    // Numbers enough for the size (no object is shorter than 20 bytes).
    const size_t room = bytes > out.size() + tail.size() ? bytes - out.size() - tail.size() : 0;
    std::vector<unsigned> numbers;
    // Numbers 1 to 3 are taken. The shortest object, "4 0 obj", null and endobj with their
    // newlines, is exactly 20 bytes, so this lists at least as many numbers as can fit, up to the
    // fixed limit.
    for (unsigned n = 4; n < 4 + room / 20 && n <= 8388607; ++n) numbers.push_back(n);
    if (kind == kBareDescending) {
        std::reverse(numbers.begin(), numbers.end());
    } else if (kind == kBareShuffled) {
        std::mt19937 random(seed);
        std::shuffle(numbers.begin(), numbers.end(), random);
    }
    for (unsigned n : numbers) {
        // In a chain each node's parent is the one before (the first's, 2).
        const std::string object =
            kind == kBareChain ? std::to_string(n) + " 0 obj\n<</Type/Pages/Parent " + std::to_string(n > 4 ? n - 1 : 2) +
                                     " 0 R>>\nendobj\n"
                               : std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
        // Stops at the first object that does not fit. With descending numbers, it is the lowest
        // ones that are left out.
        if (out.size() + object.size() + tail.size() > bytes) break;
        out += object;
    }
    return out + tail;
}

// Overwrites the cross-reference with spaces instead of removing it, so every other byte keeps its
// place and startxref still points to the same spot. A file without one comes back unchanged.
std::string BlankXref(std::string pdf) {
    const size_t stream = pdf.rfind("/Type /XRef");
    if (stream != std::string::npos) {
        // Only the data between the stream keywords is blanked, and 7 is the length of "stream"
        // with its newline. The dictionary stays readable.
        const size_t data = pdf.find("stream\n", stream);
        const size_t end = pdf.find("\nendstream", data);
        if (data != std::string::npos && end != std::string::npos)
            for (size_t i = data + 7; i < end; ++i) pdf[i] = ' ';
        return pdf;
    }
    const size_t start = pdf.rfind("\nxref\n");
    if (start == std::string::npos) return pdf;
    const size_t end = pdf.find("trailer", start);
    // Starts after the leading newline, so the xref keyword is blanked too, and keeps the line
    // breaks and the trailer. If no trailer is found, the size check ends the loop.
    for (size_t i = start + 1; i < end && i < pdf.size(); ++i)
        if (pdf[i] != '\n') pdf[i] = ' ';
    return pdf;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode, as text mode on Windows would turn newlines into two bytes and shift every
    // recorded position.
    FILE* f = fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so the file is closed even after a short write. Its own result counts as
    // well, because buffered bytes may reach the disk only then.
    return fclose(f) == 0 && ok;
}

}  // namespace PdfGen
