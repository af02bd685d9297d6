// Repairs one file: repair_file source.pdf target.pdf. Prints the error text
// and exits 1 when the run fails.
#include "bench/pdf/RepairRun.h"

#include <cstdio>

namespace {
BOOLEAN KeepGoing(LPVOID, int) { return 0; }
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s source.pdf target.pdf\n", argv[0]);
        return 2;
    }
    PdfGen::RepairRun run(KeepGoing, nullptr);
    CString error;
    if (run(argv[1], argv[2], error)) return 0;
    std::string text;
    for (int i = 0; i < error.GetLength(); ++i) text += (char)error[i];
    fprintf(stderr, "%s\n", text.c_str());
    return 1;
}
