// Repairs the files given on the command line and prints the speed and the
// peak memory of each run; with --mutool, runs "mutool clean" on the same
// file side by side and prints the ratio of the times.
//
//   bench_pdf_repair [--mutool] [--floor] [--repeat N] [--no-check] file.pdf...
//
// With --floor, a loop that only reads the file, calls the callback at
// every byte, compares bytes and writes the file runs in turn with them.
// Every target a timed run writes is checked with "qpdf --check" (outside
// the time); a target it finds fault with fails the benchmark. The medians
// of the runs (they alternate with mutool's) are printed beside the best.
//
// Each run is a child process of its own, so the peak memory (the child's
// maximum resident set) belongs to that run alone.
#include "bench/pdf/RepairRun.h"

#include <algorithm>
#include <emmintrin.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

BOOLEAN KeepGoing(LPVOID, int) { return 0; }

struct Measure {
    bool ok = false;
    double seconds = 0;     // wall clock
    double cpuSeconds = 0;  // user and system time of the child
    double peakMiB = 0;
};

template <typename Child>
Measure RunChild(Child child) {
    Measure m;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return m;
    if (pid == 0) _exit(child());
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid) return m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                   usage.ru_stime.tv_usec / 1e6;
    m.peakMiB = usage.ru_maxrss / 1024.0;  // kilobytes
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return m;
}

int RepairInChild(const std::string& source, const std::string& target) {
    CString error;
    const BOOL ok = PdfGen::RepairRun(&KeepGoing, NULL)(source, target, error);
    if (!ok) {
        std::string text;
        for (int i = 0; i < error.GetLength(); ++i) text += (char)error[i];
        fprintf(stderr, "repair failed: %s\n", text.c_str());
    }
    return ok ? 0 : 1;
}

// What no repair can go below: the file read in 64 KB blocks, an indirect
// callback called at every byte, the first bytes of the keywords compared at
// every byte, and the file written out again.
BOOLEAN (*volatile g_floorCallback)(LPVOID, int) = &KeepGoing;

int FloorInChild(const std::string& source, const std::string& target) {
    FILE* in = fopen(source.c_str(), "rb");
    FILE* out = fopen(target.c_str(), "wb");
    if (in == nullptr || out == nullptr) return 1;
    std::vector<unsigned char> block(65536 + 16, 0);
    size_t n, hits = 0;
    BOOLEAN (*callback)(LPVOID, int) = g_floorCallback;
    while ((n = fread(block.data(), 1, 65536, in)) > 0) {
        for (size_t i = 0; i < n; ++i)
            if (callback(nullptr, 0) != 0) return 1;
        // Sixteen positions at a time, as the scan compares them.
        const __m128i e = _mm_set1_epi8('e'), nn = _mm_set1_epi8('n'), blank = _mm_set1_epi8(' '),
                      o = _mm_set1_epi8('o'), slash = _mm_set1_epi8('/'), P = _mm_set1_epi8('P'),
                      C = _mm_set1_epi8('C'), E = _mm_set1_epi8('E'), I = _mm_set1_epi8('I');
        for (size_t i = 0; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.data() + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.data() + i + 1));
            const __m128i names = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(next, P), _mm_cmpeq_epi8(next, C)),
                                               _mm_or_si128(_mm_cmpeq_epi8(next, E), _mm_cmpeq_epi8(next, I)));
            const __m128i found = _mm_or_si128(
                _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(v, e), _mm_cmpeq_epi8(next, nn)),
                             _mm_and_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(next, o))),
                _mm_and_si128(_mm_cmpeq_epi8(v, slash), names));
            hits += (size_t)__builtin_popcount((unsigned)_mm_movemask_epi8(found));
        }
        if (fwrite(block.data(), 1, n, out) != n) return 1;
    }
    fclose(in);
    return fclose(out) == 0 && hits != (size_t)-1 ? 0 : 1;
}

int MutoolInChild(const std::string& source, const std::string& target) {
    // Its messages about the damage are of no interest here.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
    }
    execlp("mutool", "mutool", "clean", source.c_str(), target.c_str(), (char*)NULL);
    return 127;
}

// Whether "qpdf --check" finds the file free of errors and warnings.
bool QpdfClean(const std::string& path) {
    const std::string command = "qpdf --check '" + path + "' >/dev/null 2>&1";
    const int status = system(command.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The least wall-clock time and, apart, the least processor time of the
// runs (on a loaded machine the two need not come from the same run).
Measure Best(const std::vector<Measure>& runs) {
    Measure best;
    for (const Measure& m : runs) {
        if (!m.ok) continue;
        if (!best.ok) {
            best = m;
            continue;
        }
        best.seconds = std::min(best.seconds, m.seconds);
        best.cpuSeconds = std::min(best.cpuSeconds, m.cpuSeconds);
        best.peakMiB = std::max(best.peakMiB, m.peakMiB);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    bool mutool = false;
    bool floor = false;
    bool check = true;
    int repeat = 3;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--mutool") == 0) {
            mutool = true;
        } else if (strcmp(argv[i], "--floor") == 0) {
            floor = true;
        } else if (strcmp(argv[i], "--no-check") == 0) {
            check = false;
        } else if (strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
            repeat = atoi(argv[++i]);
            if (repeat < 1) repeat = 1;
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.empty()) {
        fprintf(stderr, "usage: %s [--mutool] [--floor] [--repeat N] [--no-check] file.pdf...\n", argv[0]);
        return 2;
    }

    char folder[] = "/tmp/taviro-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    const std::string target = std::string(folder) + "/target.pdf";
    const std::string mutoolTarget = std::string(folder) + "/mutool.pdf";

    int failures = 0;
    double previousSeconds = 0, previousCpu = 0, previousBytes = 0;
    for (const std::string& file : files) {
        struct stat st;
        if (stat(file.c_str(), &st) != 0) {
            fprintf(stderr, "%s: cannot read\n", file.c_str());
            ++failures;
            continue;
        }
        const double bytes = (double)st.st_size;
        std::vector<Measure> engineRuns, mutoolRuns, floorRuns;
        for (int r = 0; r < repeat; ++r) {
            // Alternate the two so that both see the same cache state; each
            // writes a new file, as a repair normally does.
            unlink(target.c_str());
            engineRuns.push_back(RunChild([&] { return RepairInChild(file, target); }));
            if (check && engineRuns.back().ok && !QpdfClean(target)) {
                fprintf(stderr, "%s: qpdf --check finds fault with the repaired file (run %d)\n", file.c_str(), r + 1);
                engineRuns.back().ok = false;
                break;
            }
            if (mutool) {
                unlink(mutoolTarget.c_str());
                mutoolRuns.push_back(RunChild([&] { return MutoolInChild(file, mutoolTarget); }));
            }
            if (floor) {
                unlink(mutoolTarget.c_str());
                floorRuns.push_back(RunChild([&] { return FloorInChild(file, mutoolTarget); }));
            }
        }
        const Measure engine = Best(engineRuns);
        bool allOk = !engineRuns.empty();
        for (const Measure& m : engineRuns) allOk = allOk && m.ok;
        if (!engine.ok || !allOk) {
            fprintf(stderr, "%s: the repair failed\n", file.c_str());
            ++failures;
            continue;
        }
        printf("%s: %.1f MB, RepairFile %.3f s (cpu %.3f s), %.1f MB/s, peak %.1f MiB", file.c_str(), bytes / 1e6,
               engine.seconds, engine.cpuSeconds, bytes / 1e6 / engine.seconds, engine.peakMiB);
        if (mutool) {
            const Measure other = Best(mutoolRuns);
            if (other.ok) {
                printf("; mutool clean %.3f s (cpu %.3f s), peak %.1f MiB; ratio RepairFile/mutool %.2f (cpu %.2f)",
                       other.seconds, other.cpuSeconds, other.peakMiB, engine.seconds / other.seconds,
                       engine.cpuSeconds / other.cpuSeconds);
                std::vector<double> es, ms, pairs;
                for (size_t r = 0; r < engineRuns.size() && r < mutoolRuns.size(); ++r) {
                    es.push_back(engineRuns[r].seconds);
                    ms.push_back(mutoolRuns[r].seconds);
                    pairs.push_back(engineRuns[r].seconds / mutoolRuns[r].seconds);
                }
                printf("; medians %.3f s / %.3f s, ratio %.2f (median of the %zu pairs' ratios %.2f)", Median(es),
                       Median(ms), Median(es) / Median(ms), pairs.size(), Median(pairs));
            }
            else
                printf("; mutool clean failed or is missing");
        }
        if (floor && !floorRuns.empty()) {
            std::vector<double> es, fs, ecpu, fcpu;
            for (const Measure& m : engineRuns) {
                es.push_back(m.seconds);
                ecpu.push_back(m.cpuSeconds);
            }
            for (const Measure& m : floorRuns) {
                fs.push_back(m.seconds);
                fcpu.push_back(m.cpuSeconds);
            }
            printf("; floor median %.3f s (cpu %.3f s), RepairFile/floor %.2f (cpu %.2f)", Median(fs), Median(fcpu),
                   Median(es) / Median(fs), Median(ecpu) / Median(fcpu));
        }
        if (previousBytes > 0)
            printf("; time x%.2f (cpu x%.2f) for size x%.2f", engine.seconds / previousSeconds,
                   engine.cpuSeconds / previousCpu, bytes / previousBytes);
        printf("\n");
        previousSeconds = engine.seconds;
        previousCpu = engine.cpuSeconds;
        previousBytes = bytes;
    }
    unlink(target.c_str());
    unlink(mutoolTarget.c_str());
    rmdir(folder);
    return failures == 0 ? 0 : 1;
}
