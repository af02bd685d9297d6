// Halvex.exe: writes one PNG image per page of a PDF file into a folder,
// named so that the names sort in page order ("page-1.png" ... or
// "page-01.png" ... when there are ten pages or more).
//
//   Halvex.exe [ostrelposter] "input.pdf" "output folder"
//
// Paths may be in Windows form (drive Z: is the root) or POSIX form. The
// folder is created when it does not exist; a folder that already holds
// files is refused. Pages are rendered by poppler's pdftoppm at 150 dots per
// inch, or less for a page whose image would exceed the pixel budget. Exit
// status 0 on success; otherwise 1 and messages on standard error, each
// starting "Halvex: ", and the folder is removed when Halvex created it.
#include "core/path.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

const double kResolution = 150;
// Pixels an image may have: the image component refuses more than 65,500 a
// side (the JPEG limit) and holds every pixel in memory.
const double kMaxPixels = 40e6;
const double kMaxSide = 65500;

void Say(const std::string& message) { std::fprintf(stderr, "Halvex: %s\n", message.c_str()); }

int Fail(const std::string& message) {
    Say(message);
    return 1;
}

std::string HostPath(const char* arg) { return TavPathToPosix(TavWidenUtf8(arg).c_str()); }

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(d);
    }
    return names;
}

// Runs a program with its output and errors taken; its status (-1 when it
// could not be started).
int Run(const std::vector<std::string>& args, std::string& output) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> copy = args;
    std::vector<char*> cargs;
    for (auto& a : copy) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    pid_t pid;
    const int rc = posix_spawnp(&pid, cargs[0], &actions, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        output = std::strerror(rc);
        return -1;
    }
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) output.append(buffer, (size_t)n);
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Passes a tool's messages on, each line under the program's name.
void Relay(const std::string& tool, const std::string& output) {
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        if (end > start) Say(tool + ": " + output.substr(start, end - start));
        start = end + 1;
    }
}

struct PageSize {
    double width = 0, height = 0;  // points
};

// The size of every page, from poppler's pdfinfo; false when it cannot read
// the file.
bool PageSizes(const std::string& input, std::vector<PageSize>& pages, std::string& output) {
    if (Run({"pdfinfo", "-f", "1", "-l", "2147483647", input}, output) != 0) return false;
    const size_t at = output.find("\nPages:");
    if (at == std::string::npos) return false;
    const long count = std::strtol(output.c_str() + at + 7, nullptr, 10);
    if (count < 1) return false;
    pages.assign((size_t)count, PageSize());
    for (size_t p = output.find("\nPage "); p != std::string::npos; p = output.find("\nPage ", p + 1)) {
        long number = 0;
        double w = 0, h = 0;
        if (std::sscanf(output.c_str() + p, "\nPage %ld size: %lf x %lf", &number, &w, &h) == 3 && number >= 1 &&
            number <= count)
            pages[(size_t)number - 1] = {w, h};
    }
    return true;
}

// The resolution that keeps a page's image within the budget.
double ResolutionFor(const PageSize& page) {
    double dpi = kResolution;
    const double w = page.width / 72, h = page.height / 72;  // inches
    if (w > 0 && h > 0) {
        dpi = std::min(dpi, std::sqrt(kMaxPixels / (w * h)));
        dpi = std::min(dpi, (kMaxSide - 1) / std::max(w, h));
        // Rounding up of the sides may not take the image past the budget.
        if (dpi < kResolution) dpi *= 0.999;
    }
    return dpi;
}

// Width and height of a PNG file; false when it is none.
bool PngSize(const std::string& path, long& width, long& height) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    unsigned char head[24];
    const bool ok = std::fread(head, 1, sizeof head, f) == sizeof head && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0;
    std::fclose(f);
    if (!ok) return false;
    width = (long)head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19];
    height = (long)head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23];
    return true;
}

std::string PageName(size_t page, size_t count) {
    std::string number = std::to_string(page);
    const std::string last = std::to_string(count);
    if (count >= 10) number.insert(0, last.size() - number.size(), '0');
    return "page-" + number + ".png";
}

// Renders the pages into the folder; an empty text on success, else why not.
std::string Render(const std::string& input, const std::string& output) {
    std::vector<PageSize> pages;
    std::string info;
    if (!PageSizes(input, pages, info)) {
        Relay("pdfinfo", info);
        return "could not render " + input + " (not a readable PDF file)";
    }
    // Runs of pages at one resolution go to pdftoppm together; it names the
    // files by page number, padded to the digits of the page count.
    for (size_t first = 0; first < pages.size();) {
        const double dpi = ResolutionFor(pages[first]);
        size_t last = first;
        while (last + 1 < pages.size() && ResolutionFor(pages[last + 1]) == dpi) ++last;
        char resolution[32];
        std::snprintf(resolution, sizeof resolution, "%.4f", dpi);
        std::string messages;
        const int status = Run({"pdftoppm", "-f", std::to_string(first + 1), "-l", std::to_string(last + 1), "-r",
                                resolution, "-png", input, output + "/page"},
                               messages);
        Relay("pdftoppm", messages);
        if (status != 0)
            return "pdftoppm could not render " + input + " (exit status " + std::to_string(status) + ")";
        for (size_t p = first; p <= last; ++p) {
            // A page that poppler could not render comes out tiny, or not
            // at all.
            long width = 0, height = 0;
            const std::string name = PageName(p + 1, pages.size());
            const double wantWidth = pages[p].width / 72 * dpi, wantHeight = pages[p].height / 72 * dpi;
            if (!PngSize(output + "/" + name, width, height))
                return "page " + std::to_string(p + 1) + " of " + input + " could not be rendered";
            // (A rotated page swaps the sides.)
            const double wantLong = std::max(wantWidth, wantHeight), wantShort = std::min(wantWidth, wantHeight);
            if ((wantLong >= 4 && std::max(width, height) < wantLong / 2) ||
                (wantShort >= 4 && std::min(width, height) < wantShort / 2))
                return "page " + std::to_string(p + 1) + " of " + input + " could not be rendered at " +
                       std::to_string((long)wantWidth) + " x " + std::to_string((long)wantHeight) + " pixels";
        }
        first = last + 1;
    }
    return std::string();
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
    bool created = false;
    if (stat(output.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) return Fail("the output path is not a folder: " + output);
        // The caller takes every file of the folder: pages of another
        // document must not join them.
        if (!Entries(output).empty()) return Fail("the output folder is not empty: " + output);
    } else if (mkdir(output.c_str(), 0777) != 0) {
        return Fail("cannot create the output folder " + output + ": " + std::strerror(errno));
    } else {
        created = true;
    }

    std::string failure = Render(input, output);
    if (failure.empty() && Entries(output).empty()) failure = "no page image was written for " + input;
    if (failure.empty()) return 0;
    // Nothing half-done stays: what was written goes, and the folder too when
    // it was made here.
    for (const std::string& name : Entries(output)) unlink((output + "/" + name).c_str());
    if (created) rmdir(output.c_str());
    return Fail(failure);
}
