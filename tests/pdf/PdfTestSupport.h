// Fixtures of the engine's tests: temporary folders, byte files and runs.
#pragma once

#include "bench/pdf/RepairRun.h"
#include "pdf/BrevantPdfParser.h"
#include "ui/grid/RuzaGridItem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace PdfTest {

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

inline bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

using PdfGen::Wide;

// Counts callback calls and asks to stop from a given call on (0: never).
struct StopAfter {
    long calls = 0;
    long stopAt = 0;
    static BOOLEAN Callback(LPVOID user, int value) {
        StopAfter* self = static_cast<StopAfter*>(user);
        ++self->calls;
        return self->stopAt != 0 && self->calls >= self->stopAt ? 1 : 0;
    }
};

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/taviro-pdf-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(m_dir, error);
        if (error) ADD_FAILURE() << "cannot remove " << m_dir << ": " << error.message();
    }
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    struct Run {
        BOOL result = FALSE;
        CString error;
        std::string target;  // the target's bytes; empty when it is missing
        bool targetExists = false;
    };

    // Repairs the bytes with fresh grid items (an empty status item and an
    // integer progress item).
    // A target left by an earlier run is removed first.
    Run Repair(const std::string& source, StopAfter* stop = nullptr) {
        WriteAll(Path("source.pdf"), source);
        unlink(Path("target.pdf").c_str());
        return RepairPath(Path("source.pdf"), Path("target.pdf"), stop);
    }

    Run RepairPath(const std::string& source, const std::string& target, StopAfter* stop = nullptr) {
        StopAfter never;
        Run run;
        run.result = PdfGen::RepairRun(&StopAfter::Callback, stop != nullptr ? stop : &never)(source, target, run.error);
        run.targetExists = Exists(target);
        if (run.targetExists) run.target = ReadAll(target);
        return run;
    }

    std::string m_dir;
};

// A parser with its source open on the given bytes and its target created,
// for driving single steps.
struct OpenParser {
    CBrevantPdfParser parser;
    OpenParser(const std::string& dir, const std::string& source) {
        WriteAll(dir + "/step-source.pdf", source);
        EXPECT_TRUE(parser.m_fileSource.Open(Wide(dir + "/step-source.pdf"), CFile::modeRead | CFile::typeBinary));
        EXPECT_TRUE(parser.m_fileTarget.Open(Wide(dir + "/step-target.pdf"),
                                             CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
        parser.m_nSourceLength = (DWORD)source.size();
        targetPath = dir + "/step-target.pdf";
    }
    std::string Target() {
        parser.FlushTarget();
        parser.m_fileTarget.Flush();
        return ReadAll(targetPath);
    }
    std::string targetPath;
};

struct Command {
    int status = -1;
    std::string output;
};

inline Command RunCommand(const std::string& command) {
    Command c;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return c;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) c.output.append(buffer, n);
    const int status = pclose(pipe);
    c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return c;
}

inline bool HaveTool(const char* name) { return RunCommand(std::string("command -v ") + name).status == 0; }

// The page count poppler reads; -1 when it cannot read the file.
inline int PdfinfoPages(const std::string& path) {
    const Command c = RunCommand("pdfinfo '" + path + "'");
    const size_t at = c.output.find("Pages:");
    if (c.status != 0 || at == std::string::npos) return -1;
    return std::atoi(c.output.c_str() + at + 6);
}

// Whether qpdf finds the file free of errors and warnings; its report
// otherwise.
inline ::testing::AssertionResult QpdfClean(const std::string& path) {
    const Command c = RunCommand("qpdf --check '" + path + "'");
    if (c.status == 0 && c.output.find("No syntax or stream encoding errors") != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << c.output;
}

inline std::vector<DWORD> Values(const CDWordList& list) {
    std::vector<DWORD> out;
    POSITION pos = list.GetHeadPosition();
    while (pos != NULL) out.push_back(list.GetNext(pos));
    return out;
}

}  // namespace PdfTest
