// Halvex.exe: writes one PNG image per page of a PDF file into a folder,
// named so that the names sort in page order ("page-1.png" ... or
// "page-01.png" ... when there are ten pages or more).
//
//   Halvex.exe [ostrelposter] "input.pdf" "output folder"
//
// Paths may be in Windows form (drive Z: is the root) or POSIX form. The
// folder is created when it does not exist. Pages are rendered by poppler's
// pdftoppm at 150 dots per inch. Exit status 0 on success; otherwise 1 and a
// message on standard error.
#include "core/path.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <dirent.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "Halvex: %s\n", message.c_str());
    return 1;
}

std::string HostPath(const char* arg) {
    return TavPathToPosix(TavWidenUtf8(arg).c_str());
}

int CountImages(const std::string& folder) {
    int count = 0;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name.size() > 4 && name.compare(0, 5, "page-") == 0 && name.size() > 4 &&
                name.compare(name.size() - 4, 4, ".png") == 0)
                ++count;
        }
        closedir(d);
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "ostrelposter") == 0) first = 2;
    if (argc - first != 2) return Fail("usage: Halvex.exe [ostrelposter] \"input.pdf\" \"output folder\"");

    std::string input = HostPath(argv[first]);
    std::string output = HostPath(argv[first + 1]);
    if (input.empty()) return Fail(std::string("bad input path: ") + argv[first]);
    if (output.empty()) return Fail(std::string("bad output path: ") + argv[first + 1]);

    struct stat st;
    if (stat(input.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Fail("cannot read the input file " + input);
    if (stat(output.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) return Fail("the output path is not a folder: " + output);
    } else if (mkdir(output.c_str(), 0777) != 0) {
        return Fail("cannot create the output folder " + output + ": " + std::strerror(errno));
    }

    std::string prefix = output + "/page";
    std::vector<std::string> args = {"pdftoppm", "-q", "-r", "150", "-png", input, prefix};
    std::vector<char*> cargs;
    for (auto& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);

    pid_t pid;
    int rc = posix_spawnp(&pid, "pdftoppm", nullptr, nullptr, cargs.data(), environ);
    if (rc != 0) return Fail(std::string("cannot start pdftoppm: ") + std::strerror(rc));
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return Fail("lost the pdftoppm process");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Fail("pdftoppm could not render " + input + " (exit status " +
                    std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
    if (CountImages(output) == 0) return Fail("no page image was written for " + input);
    return 0;
}
