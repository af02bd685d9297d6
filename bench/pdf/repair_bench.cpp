// Repairs the files given on the command line and prints the speed and the
// peak memory of each run; with --mutool, runs "mutool clean" on the same
// file side by side and prints the ratio of the times.
//
//   bench_pdf_repair [--mutool] [--repeat N] file.pdf...
//
// Each run is a child process of its own, so the peak memory (the child's
// maximum resident set) belongs to that run alone.
#include "bench/pdf/RepairRun.h"

#include <algorithm>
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
    int repeat = 3;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--mutool") == 0) {
            mutool = true;
        } else if (strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
            repeat = atoi(argv[++i]);
            if (repeat < 1) repeat = 1;
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.empty()) {
        fprintf(stderr, "usage: %s [--mutool] [--repeat N] file.pdf...\n", argv[0]);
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
        std::vector<Measure> engineRuns, mutoolRuns;
        for (int r = 0; r < repeat; ++r) {
            // Alternate the two so that both see the same cache state; each
            // writes a new file, as a repair normally does.
            unlink(target.c_str());
            engineRuns.push_back(RunChild([&] { return RepairInChild(file, target); }));
            if (mutool) {
                unlink(mutoolTarget.c_str());
                mutoolRuns.push_back(RunChild([&] { return MutoolInChild(file, mutoolTarget); }));
            }
        }
        const Measure engine = Best(engineRuns);
        if (!engine.ok) {
            fprintf(stderr, "%s: the repair failed\n", file.c_str());
            ++failures;
            continue;
        }
        printf("%s: %.1f MB, RepairFile %.3f s (cpu %.3f s), %.1f MB/s, peak %.1f MiB", file.c_str(), bytes / 1e6,
               engine.seconds, engine.cpuSeconds, bytes / 1e6 / engine.seconds, engine.peakMiB);
        if (mutool) {
            const Measure other = Best(mutoolRuns);
            if (other.ok)
                printf("; mutool clean %.3f s (cpu %.3f s), peak %.1f MiB; ratio RepairFile/mutool %.2f (cpu %.2f)",
                       other.seconds, other.cpuSeconds, other.peakMiB, engine.seconds / other.seconds,
                       engine.cpuSeconds / other.cpuSeconds);
            else
                printf("; mutool clean failed or is missing");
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
