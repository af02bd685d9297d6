// Writes a large test PDF and a copy with its cross-reference table blanked.
//
//   make_test_pdfs out.pdf [--pages N] [--page-bytes B] [--fanout F] [--seed S]
//                  [--object-streams N] [--deep-chain DEPTH] [--tiny-objects MB]
//                  [--bare-objects MB] [--order ascending|descending|shuffled]
//                  [--bare-pages MB] [--bare-nodes MB] [--bare-chain MB]
//
// writes out.pdf and out-blanked.pdf: pages with content and images (objects
// in object streams of N with --object-streams), or a chain of nested nodes,
// or a file of tiny objects; or, without a table (both files alike), a file
// of the smallest objects in the given order of numbers, or of tiny pages,
// of tiny page-tree nodes under one node, or of a chain of them.
#include "PdfGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s out.pdf [--pages N] [--page-bytes B] [--fanout F] [--seed S]\n", argv[0]);
        return 2;
    }
    PdfGen::Options options;
    int deepChain = 0;
    long tinyMegabytes = 0;
    long bareMegabytes = 0;
    PdfGen::BareKind bareKind = PdfGen::kBareAscending;
    options.pages = 4000;
    options.pageBytes = 20000;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--pages") == 0)
            options.pages = atoi(argv[i + 1]);
        else if (strcmp(argv[i], "--page-bytes") == 0)
            options.pageBytes = (size_t)atol(argv[i + 1]);
        else if (strcmp(argv[i], "--fanout") == 0)
            options.fanout = atoi(argv[i + 1]);
        else if (strcmp(argv[i], "--seed") == 0)
            options.seed = (unsigned)atol(argv[i + 1]);
        else if (strcmp(argv[i], "--object-streams") == 0)
            options.objectStreamSize = atoi(argv[i + 1]);
        else if (strcmp(argv[i], "--deep-chain") == 0)
            deepChain = atoi(argv[i + 1]);
        else if (strcmp(argv[i], "--tiny-objects") == 0)
            tinyMegabytes = atol(argv[i + 1]);
        else if (strcmp(argv[i], "--bare-objects") == 0)
            bareMegabytes = atol(argv[i + 1]);
        else if (strcmp(argv[i], "--bare-pages") == 0) {
            bareMegabytes = atol(argv[i + 1]);
            bareKind = PdfGen::kBarePages;
        } else if (strcmp(argv[i], "--bare-nodes") == 0) {
            bareMegabytes = atol(argv[i + 1]);
            bareKind = PdfGen::kBareNodes;
        } else if (strcmp(argv[i], "--bare-chain") == 0) {
            bareMegabytes = atol(argv[i + 1]);
            bareKind = PdfGen::kBareChain;
        } else if (strcmp(argv[i], "--order") == 0 && strcmp(argv[i + 1], "descending") == 0)
            bareKind = PdfGen::kBareDescending;
        else if (strcmp(argv[i], "--order") == 0 && strcmp(argv[i + 1], "shuffled") == 0)
            bareKind = PdfGen::kBareShuffled;
        else if (strcmp(argv[i], "--order") == 0 && strcmp(argv[i + 1], "ascending") == 0)
            bareKind = PdfGen::kBareAscending;
        else {
            fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    const std::string out = argv[1];
    std::string blanked = out;
    const size_t dot = blanked.rfind(".pdf");
    blanked = (dot != std::string::npos ? blanked.substr(0, dot) : blanked) + "-blanked.pdf";

    const std::string bytes =
        deepChain > 0       ? PdfGen::GenerateDeepChain(deepChain)
        : tinyMegabytes > 0 ? PdfGen::GenerateTinyObjects((size_t)tinyMegabytes * 1000000)
        : bareMegabytes > 0 ? PdfGen::GenerateBareObjects((size_t)bareMegabytes * 1000000, bareKind, options.seed)
                            : PdfGen::Generate(options);
    if (!PdfGen::WriteFile(out, bytes) || !PdfGen::WriteFile(blanked, PdfGen::BlankXref(bytes))) {
        fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    printf("%s and %s: %.1f MB\n", out.c_str(), blanked.c_str(), bytes.size() / 1e6);
    return 0;
}
