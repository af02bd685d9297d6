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
    // Pages, page-tree nodes and the catalog kept in deflated object
    // streams of this many objects each (0: plain objects only), the
    // table a cross-reference stream.
    int objectStreamSize = 0;
};

// The whole file.
std::string Generate(const Options& options);

// The same bytes with the cross-reference table (or stream) overwritten by
// blanks, so that a reader must rebuild it.
std::string BlankXref(std::string pdf);

// A chain of nested page-tree nodes, each holding one page and the next node.
std::string GenerateDeepChain(int depth);

// A file of about the given size made of tiny objects, with a few pages.
std::string GenerateTinyObjects(size_t bytes);

// A file of about the given size made only of the smallest objects, one
// page among them and no table: "null" objects numbered in ascending,
// descending or shuffled order, pages under one node, page-tree nodes under
// one node, or a chain of page-tree nodes each under the one before.
enum BareKind { kBareAscending, kBareDescending, kBareShuffled, kBarePages, kBareNodes, kBareChain };
std::string GenerateBareObjects(size_t bytes, BareKind kind, unsigned seed = 1);

// Writes the bytes to a file; false on failure.
bool WriteFile(const std::string& path, const std::string& bytes);

}  // namespace PdfGen
