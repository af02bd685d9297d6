// Fuzz target: RepairFile on arbitrary bytes. Some inputs also ask the run
// to stop at a point derived from their bytes, so that the stop paths are
// covered as well.
#include "bench/pdf/RepairRun.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

struct Stop {
    unsigned long calls = 0;
    unsigned long at = 0;  // 0: never
};

BOOLEAN Callback(LPVOID user, int) {
    Stop* stop = static_cast<Stop*>(user);
    ++stop->calls;
    return stop->at != 0 && stop->calls >= stop->at ? 1 : 0;
}

// The run's scratch folder, removed with what it holds when the run ends.
char g_folder[] = "/tmp/taviro-fuzz-XXXXXX";

void RemoveFolder() {
    unlink((std::string(g_folder) + "/source.pdf").c_str());
    unlink((std::string(g_folder) + "/target.pdf").c_str());
    rmdir(g_folder);
}

const std::string& Folder() {
    static const std::string folder = [] {
        if (mkdtemp(g_folder) == nullptr) abort();
        std::atexit(RemoveFolder);
        return std::string(g_folder);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source = Folder() + "/source.pdf";
    const std::string target = Folder() + "/target.pdf";
    FILE* f = fopen(source.c_str(), "wb");
    if (f == nullptr) abort();
    if (size > 0 && fwrite(data, 1, size, f) != size) abort();
    fclose(f);

    Stop stop;
    unsigned long hash = 5381;
    for (size_t i = 0; i < size; ++i) hash = hash * 33 + data[i];
    if ((hash & 7) == 0) stop.at = 1 + (hash >> 3) % (size * 2 + 64);

    CString error;
    const BOOL ok = PdfGen::RepairRun(&Callback, &stop)(source, target, error);

    // A run that fails leaves no target; one that succeeds leaves one.
    const bool exists = access(target.c_str(), F_OK) == 0;
    if (ok != (exists ? TRUE : FALSE)) abort();
    unlink(target.c_str());
    return 0;
}
