// Encodes an A4 page at 300 dpi (2480 x 3508 RGB) to JPEG at quality 100
// through the image component (load the PPM, save the JPEG), and runs
// cjpeg on the same PPM with the same quality; prints the median times of
// both and their ratio.
//
//   bench_jpeg_page [runs]        (default 7)
#include "core/path.h"
#include "ole/imagecomponent.h"
#include "pdf/imagepdf/Aximagectrl1.h"
#include "../BenchTiming.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// Builds one synthetic page, writes it once to a temporary folder as a PPM, and in each round
// times the image component and then a spawned cjpeg process on that same file. One control serves
// all the rounds, and creating it is not timed. Both JPEGs are overwritten in every round, so the
// sizes printed at the end are those of the last one and must be read before the folder is
// removed.
extern char** environ;

namespace {

using benchtiming::Clock;
using benchtiming::Median;
using benchtiming::Seconds;

// A page: white paper, rows of dark "words", a colour picture with noise.
void WritePage(const std::string& path, int w, int h) {
    std::vector<unsigned char> px((size_t)w * h * 3, 255);
    // The fixed seed and the plain modulo below give the same page in every run, so timings of
    // separate runs compare the same pixels.
    std::mt19937 rng(7);
    auto set = [&](int x, int y, int r, int g, int b) {
        unsigned char* p = &px[((size_t)y * w + x) * 3];
        p[0] = (unsigned char)r, p[1] = (unsigned char)g, p[2] = (unsigned char)b;
    };
    for (int line = 0; line < 90; ++line) {
        int y0 = 200 + line * 36;
        if (y0 > 1400 && y0 < 2600) continue;  // the picture's place
        for (int x = 250; x < w - 250;) {
            int word = 40 + (int)(rng() % 160);
            for (int y = y0; y < y0 + 24 && y < h; ++y)
                for (int xx = x; xx < x + word && xx < w - 250; ++xx)
                    if ((rng() & 3) != 0) set(xx, y, 20, 20, 30);
            x += word + 24;
        }
    }
    for (int y = 1420; y < 2580; ++y)
        for (int x = 300; x < w - 300; ++x) {
            // Noise of 0 to 23 on top of smooth gradients. Only blue can pass 255: at x 2179, y
            // 2579 it is 4758 / 20 + 23 = 260, which the mask wraps to 4.
            int n = (int)(rng() % 24);
            set(x, y, (x * 255 / w + n) & 255, (y * 255 / h + n) & 255, ((x + y) / 20 + n) & 255);
        }
    std::ofstream f(path, std::ios::binary);
    f << "P6\n" << w << " " << h << "\n255\n";
    f.write((const char*)px.data(), (std::streamsize)px.size());
}

bool RunCjpeg(const std::string& in, const std::string& out) {
    std::vector<std::string> args = {"cjpeg", "-quality", "100", "-outfile", out, in};
    std::vector<char*> a;
    // The pointers lead into the strings of args, so args must stay alive and unchanged until the
    // spawn returns.
    for (auto& s : args) a.push_back(s.data());
    a.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "cjpeg", nullptr, nullptr, a.data(), environ) != 0) return false;
    int st = 0;
    if (waitpid(pid, &st, 0) < 0) return false;
    // A child ended by a signal counts as a failure, like a nonzero exit code.
    return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    char tmpl[] = "/tmp/taviro-jpegbench-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::string ppm = dir + "/page.ppm", ours = dir + "/ours.jpeg", theirs = dir + "/cjpeg.jpeg";
    const int W = 2480, H = 3508;
    WritePage(ppm, W, H);

    TavRegisterImageComponent();
    CAximagectrl1 ctl;
    if (!ctl.CreateControl()) {
        std::fprintf(stderr, "no image component\n");
        return 1;
    }
    std::wstring winPpm = TavPathFromPosix(ppm), winOurs = TavPathFromPosix(ours);
    std::vector<double> total, saveOnly, cj;
    for (int i = 0; i < runs; ++i) {
        auto t0 = Clock::now();
        if (!ctl.LoadFromFile(winPpm.c_str(), ctl.GetFormatCode(L"png"))) return 1;
        ctl.SetJpegQuality(100);
        auto t1 = Clock::now();
        if (!ctl.SaveToFile(winOurs.c_str(), ctl.GetFormatCode(L"jpeg"))) return 1;
        auto t2 = Clock::now();
        total.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
        saveOnly.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());

        auto c0 = Clock::now();
        if (!RunCjpeg(ppm, theirs)) {
            std::fprintf(stderr, "cjpeg failed\n");
            return 1;
        }
        // This time includes starting the process, reading the PPM and writing the JPEG, so the
        // ratio sets it against load plus save, not the save alone.
        cj.push_back(std::chrono::duration<double, std::milli>(Clock::now() - c0).count());
    }
    double mt = Median(total), ms = Median(saveOnly), mc = Median(cj);
    std::printf("page %dx%d RGB, quality 100, %d runs (medians)\n", W, H, runs);
    std::printf("component load+save: %8.1f ms  (save alone %.1f ms)  %ju bytes\n", mt, ms,
                (uintmax_t)std::filesystem::file_size(ours));
    std::printf("cjpeg process:       %8.1f ms  %ju bytes\n", mc, (uintmax_t)std::filesystem::file_size(theirs));
    std::printf("ratio component/cjpeg: %.2f\n", mt / mc);
    std::filesystem::remove_all(dir);
    return 0;
}
