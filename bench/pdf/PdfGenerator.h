// Writes well-formed test PDF files of any size: every page with its own
// content stream and image, under a page tree of several levels; and
// damaged copies of them.
#pragma once

#include <cstddef>
#include <string>

namespace PdfGen {

struct Options {
    int pages = 10;
    // Bytes of content stream and image data per page (roughly).
    size_t pageBytes = 4000;
    // Kids per page-tree node.
    int fanout = 10;
    unsigned seed = 1;
};

// The whole file.
std::string Generate(const Options& options);

// The same bytes with the cross-reference table overwritten by blanks, so
// that a reader must rebuild it.
std::string BlankXref(std::string pdf);

// Writes the bytes to a file; false on failure.
bool WriteFile(const std::string& path, const std::string& bytes);

}  // namespace PdfGen
