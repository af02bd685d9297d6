#include "PdfGenerator.h"

#include <cstdio>
#include <random>
#include <vector>

namespace PdfGen {

namespace {

struct Writer {
    std::string out;
    std::vector<size_t> offsets;  // by object number; 0 = unused

    void Begin(int number) {
        if ((size_t)number >= offsets.size()) offsets.resize((size_t)number + 1, 0);
        offsets[(size_t)number] = out.size();
        out += std::to_string(number) + " 0 obj\n";
    }
    void End() { out += "endobj\n"; }
};

}  // namespace

std::string Generate(const Options& o) {
    const int pages = o.pages < 1 ? 1 : o.pages;
    const int fanout = o.fanout < 2 ? 2 : o.fanout;
    std::mt19937 rng(o.seed);

    // Levels of the tree, bottom up: each level holds the nodes above the
    // one below, until a single root remains.
    int count = pages;
    std::vector<int> levelSizes;
    while (count > 1 || levelSizes.empty()) {
        count = (count + fanout - 1) / fanout;
        levelSizes.push_back(count);
        if (count == 1) break;
    }

    // Numbering: 1 catalog, 2 font, then nodes (root first), then per page:
    // page, content, image.
    int next = 3;
    std::vector<int> firstOfLevel(levelSizes.size());
    for (size_t l = levelSizes.size(); l-- > 0;) {
        firstOfLevel[l] = next;
        next += levelSizes[l];
    }
    const int firstPage = next;
    auto pageNumber = [&](int i) { return firstPage + 3 * i; };

    Writer w;
    w.out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    w.Begin(1);
    w.out += "<< /Type /Catalog /Pages " + std::to_string(firstOfLevel.back()) + " 0 R >>\n";
    w.End();
    w.Begin(2);
    w.out += "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\n";
    w.End();

    // Nodes of each level: node j of level l has kids fanout*j .. of the
    // level below (pages for level 0).
    for (size_t l = levelSizes.size(); l-- > 0;) {
        const int belowCount = l == 0 ? pages : levelSizes[l - 1];
        for (int j = 0; j < levelSizes[l]; ++j) {
            const int number = firstOfLevel[l] + j;
            w.Begin(number);
            w.out += "<< /Type /Pages /Kids [";
            for (int k = j * fanout; k < (j + 1) * fanout && k < belowCount; ++k) {
                const int kid = l == 0 ? pageNumber(k) : firstOfLevel[l - 1] + k;
                w.out += " " + std::to_string(kid) + " 0 R";
            }
            // Leaves below node j of level l.
            long long span = 1;
            for (size_t m = 0; m <= l; ++m) span *= fanout;
            const long long lo = (long long)j * span;
            const long long hi = lo + span < pages ? lo + span : pages;
            w.out += " ] /Count " + std::to_string(hi - lo);
            if (l + 1 < levelSizes.size())
                w.out += " /Parent " + std::to_string(firstOfLevel[l + 1] + j / fanout) + " 0 R";
            w.out += " >>\n";
            w.End();
        }
    }

    const size_t contentBytes = o.pageBytes / 4 + 64;
    const size_t imageBytes = o.pageBytes > contentBytes ? o.pageBytes - contentBytes : 64;
    const int imageSide = 16;
    const size_t imageRows = (imageBytes + imageSide - 1) / imageSide;
    for (int i = 0; i < pages; ++i) {
        const int page = pageNumber(i);
        const int parent = firstOfLevel[0] + i / fanout;
        w.Begin(page);
        w.out += "<< /Type /Page /Parent " + std::to_string(parent) + " 0 R /MediaBox [0 0 612 792] /Contents " +
                 std::to_string(page + 1) + " 0 R /Resources << /Font << /F1 2 0 R >> /XObject << /Im1 " +
                 std::to_string(page + 2) + " 0 R >> >> >>\n";
        w.End();

        std::string content = "q 200 0 0 200 72 400 cm /Im1 Do Q\nBT /F1 12 Tf 72 720 Td (Page " +
                              std::to_string(i + 1) + ") Tj ET\n";
        while (content.size() < contentBytes) {
            content += "BT /F1 9 Tf " + std::to_string(72 + (int)(rng() % 400)) + " " +
                       std::to_string(60 + (int)(rng() % 600)) + " Td (Line of text " +
                       std::to_string(rng() % 100000) + ") Tj ET\n";
        }
        w.Begin(page + 1);
        w.out += "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream\n";
        w.End();

        std::string pixels(imageRows * imageSide, '\0');
        for (char& c : pixels) c = (char)(rng() & 0xFF);
        w.Begin(page + 2);
        w.out += "<< /Type /XObject /Subtype /Image /Width " + std::to_string(imageSide) + " /Height " +
                 std::to_string(imageRows) + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Length " +
                 std::to_string(pixels.size()) + " >>\nstream\n" + pixels + "\nendstream\n";
        w.End();
    }

    const size_t xref = w.out.size();
    w.out += "xref\n0 " + std::to_string(w.offsets.size()) + "\n";
    w.out += "0000000000 65535 f \n";
    char entry[32];
    for (size_t n = 1; n < w.offsets.size(); ++n) {
        if (w.offsets[n] == 0) {
            w.out += "0000000000 65535 f \n";
        } else {
            snprintf(entry, sizeof entry, "%010zu 00000 n \n", w.offsets[n]);
            w.out += entry;
        }
    }
    w.out += "trailer\n<< /Size " + std::to_string(w.offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
             std::to_string(xref) + "\n%%EOF\n";
    return w.out;
}

std::string BlankXref(std::string pdf) {
    const size_t start = pdf.rfind("\nxref\n");
    if (start == std::string::npos) return pdf;
    const size_t end = pdf.find("trailer", start);
    for (size_t i = start + 1; i < end && i < pdf.size(); ++i)
        if (pdf[i] != '\n') pdf[i] = ' ';
    return pdf;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

}  // namespace PdfGen
