// The resource compiler on scripts written here: the preprocessor, and the
// errors it reports for faulty scripts and files.
#include <gtest/gtest.h>
#include "tests/TestPaths.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class Rescomp : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty TMPDIR counts as unset, otherwise the path would begin at the root directory.
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/taviro-rc-XXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs a writable copy with a
        // terminating NUL.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back(0);
        ASSERT_NE(nullptr, mkdtemp(buf.data()));
        dir = buf.data();
    }
    void TearDown() override { EXPECT_EQ(0, std::system(("rm -rf '" + dir + "'").c_str())); }

    void write(const std::string& name, const std::string& text) {
        std::ofstream f(dir + "/" + name, std::ios::binary);
        f << text;
    }
    // Runs rescomp on script.rc; its exit code, with stderr in `errors` and the source in `output`.
    int compile(const std::string& script, std::string* errors = nullptr, std::string* output = nullptr) {
        write("script.rc", script);
        std::string out = dir + "/out.cpp", err = dir + "/err.txt";
        // The single quotes keep paths with spaces whole in the shell; stderr goes to a file so it
        // can be read back after the run.
        std::string cmd = std::string("'") + taviro_test::kRescomp + "' -o '" + out + "' '" + dir + "/script.rc' 2>'" + err + "'";
        int status = std::system(cmd.c_str());
        // A file that cannot be opened reads as an empty string, so a run without output leaves
        // `output` empty.
        auto slurp = [](const std::string& p) {
            std::ifstream f(p);
            std::ostringstream s;
            s << f.rdbuf();
            return s.str();
        };
        if (errors) *errors = slurp(err);
        if (output) *output = slurp(out);
        // The status is the shell's, which passes on the exit code of its command; -1 matches
        // neither the 0 nor the 1 the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string dir;
};

TEST_F(Rescomp, PreprocessorSelectsAndDefines) {
    // The header opens with a UTF-8 byte order mark and a CRLF line, and ends in a C declaration,
    // none of which may disturb the script.
    write("ids.h",
          "\xEF\xBB\xBF#pragma once\r\n"
          "#define BASE 0x100\n"
          "#define IDR_A (BASE + 1) /* a comment */\n"
          "#define MACRO(x) ((x) + 1)\n"
          "int declarations_in_headers_are_skipped;\n");
    std::string out, err;
    ASSERT_EQ(0, compile("#include <winres.h>\n"  // not there: the constants are built in
                         "#include \"ids.h\"\n"
                         "#ifdef BASE\n"
                         "IDR_A RCDATA BEGIN 1 END\n"
                         "#else\n"
                         "IDR_A RCDATA BEGIN 2 END\n"
                         "#endif\n"
                         "#if defined(NOPE) || BASE < 0x80\n"
                         "bad statement\n"
                         "#elif BASE == 256\n"
                         "NAMED RCDATA BEGIN \"x\" END\n"
                         "#endif\n",
                         &err, &out))
        << err;
    // IDR_A is 0x100 + 1 = 257, 10 is RT_RCDATA and 1033 is language 0x0409; the number 1 takes a
    // two-byte word.
    EXPECT_NE(std::string::npos, out.find("{nullptr, 10, nullptr, 257, 1033, kData0, 2}")) << out;
    // The low byte comes first; 0x02 here would mean the #else branch was taken.
    EXPECT_NE(std::string::npos, out.find("kData0[2] = {\n    0x01,0x00,")) << out;
    // BASE is 256, so the #if fails and the #elif holds. The string "x" is one byte, with no NUL
    // added.
    EXPECT_NE(std::string::npos, out.find("{nullptr, 10, L\"NAMED\", 0, 1033, kData1, 1}")) << out;
}

TEST_F(Rescomp, FaultyScriptsAreReportedWithTheirPlace) {
    // The file has to exist, so that the BITMAP and ICON cases get as far as the format check.
    write("text.txt", "not an image");
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"x\", 1, 0, 0, 5, 5, WS_NOSUCH\nEND\n", "script.rc:3: unknown name WS_NOSUCH"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  SPINNER \"x\", 1, 0, 0, 5, 5\nEND\n", "script.rc:3: unknown control statement"},
        {"STRINGTABLE\nBEGIN\n  1 \"open\n END\n", "script.rc:3: string not closed"},
        {"STRINGTABLE\nBEGIN\n  1 \"a\"\n  1 \"b\"\nEND\n", "script.rc:4: string 1 is defined twice"},
        {"1 RCDATA \"missing.bin\"\n", "cannot find missing.bin"},
        {"#include \"missing.h\"\n", "script.rc:1: cannot find missing.h"},
        {"1 BITMAP \"text.txt\"\n", "not a BMP file"},
        {"1 ICON \"text.txt\"\n", "not an icon file"},
        {"1 DIALOG 0, 0, 10, 10\nSTYLE DS_SETFONT\nBEGIN\nEND\n", "DS_SETFONT without a FONT statement"},
        {"1 RCDATA BEGIN 1 END\n1 RCDATA BEGIN 2 END\n", "is defined twice"},
        {"1 MENU\nBEGIN\n  POPUP \"p\"\n  BEGIN\n  END\nEND\n", "a POPUP needs at least one item"},
        {"1 ACCELERATORS\nBEGIN\n  \"ab\", 5\nEND\n", "an accelerator key is one character"},
        {"1 DLGINIT\nBEGIN\n  5, 0x403, \"\xE2\x9C\x93\"\nEND\n", "text not in the ANSI code page"},
        {"1 DLGINIT\nBEGIN\n  5, 0x376, HEX \"ABC\"\nEND\n", "odd number of hex digits"},
        {"1 RCDATA BEGIN 1 / 0 END\n", "division by zero"},
        {"#if 1\n1 RCDATA BEGIN 1 END\n", "#if without #endif"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n", "END missing"},
        {"1 VERSIONINFO\n", "not supported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string err;
        EXPECT_EQ(1, compile(c.script, &err));
        // The message need only occur somewhere in stderr, so the directory before script.rc does
        // not matter.
        EXPECT_NE(std::string::npos, err.find(c.message)) << err;
        // The cases share one directory, so output left by one would fail the later ones too.
        EXPECT_NE(0, access((dir + "/out.cpp").c_str(), F_OK));  // no half-written output left
    }
}

}  // namespace
