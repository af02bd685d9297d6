// A second process for the core tests: opens files with share modes, creates
// named mutexes, records its arguments and exits with a given code.
//   core_helper open <path> <access r|w|rw|-> <share r|w|d combination or -> <hold ms>
//   core_helper mutex <name> <hold ms> [own]
//   core_helper args <out file, Windows form> <args...>
//   core_helper exit <code> [sleep ms]
//   core_helper temp <path>        (opened delete-on-close, left open at exit)
#include "core/fs.h"
#include "core/path.h"
#include "core/process.h"
#include "core/sync.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::wstring Wide(const char* s) { return TavWidenUtf8(s); }

DWORD Flags(const char* s, DWORD r, DWORD w, DWORD d) {
    DWORD f = 0;
    for (; *s; ++s) f |= *s == 'r' ? r : *s == 'w' ? w : *s == 'd' ? d : 0;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 100;
    std::string mode = argv[1];
    if (mode == "open" && argc >= 6) {
        HANDLE h = CreateFileW(Wide(argv[2]).c_str(), Flags(argv[3], GENERIC_READ, GENERIC_WRITE, DELETE),
                               Flags(argv[4], FILE_SHARE_READ, FILE_SHARE_WRITE, FILE_SHARE_DELETE), nullptr,
                               OPEN_ALWAYS, 0, nullptr);
        std::printf("%lu\n", h == INVALID_HANDLE_VALUE ? (unsigned long)GetLastError() : 0ul);
        std::fflush(stdout);
        Sleep((DWORD)std::atoi(argv[5]));
        return 0;
    }
    if (mode == "mutex" && argc >= 4) {
        HANDLE h = CreateMutexW(nullptr, FALSE, Wide(argv[2]).c_str());
        DWORD err = GetLastError();
        DWORD wait = argc >= 5 ? WaitForSingleObject(h, 0) : 0;
        std::printf("%lu %lu\n", h ? (unsigned long)err : 9999ul, (unsigned long)wait);
        std::fflush(stdout);
        Sleep((DWORD)std::atoi(argv[3]));
        return 0;
    }
    if (mode == "args" && argc >= 3) {
        FILE* f = std::fopen(TavPathToPosix(Wide(argv[2]).c_str()).c_str(), "w");
        if (!f) return 101;
        for (int i = 3; i < argc; ++i) std::fprintf(f, "[%s]\n", argv[i]);
        std::fclose(f);
        return 0;
    }
    if (mode == "temp" && argc >= 3) {
        HANDLE h = CreateFileW(Wide(argv[2]).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                               FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        return h == INVALID_HANDLE_VALUE ? 102 : 0;
    }
    if (mode == "exit" && argc >= 3) {
        if (argc >= 4) Sleep((DWORD)std::atoi(argv[3]));
        return std::atoi(argv[2]);
    }
    return 100;
}
