// The wizard keeps its terminal quiet: the page rasteriser's messages are
// read by the program, and the framework's notes and a file the rasteriser
// could not read go to the trace log, and only when it is switched on.
#include "tests/app/WizardViewFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

using namespace apptest;

namespace {

// A stand-in rasteriser that talks as the real one does: the tools it runs
// relayed under its name on standard error, noise on standard output; its
// first call writes two page images, its second cannot read its input.
std::string TalkativeRasteriser(const std::string& callsFile) {
    return "#!/bin/sh\n"
           "echo call >> '" + callsFile + "'\n"
           "i=0; while [ $i -lt 300 ]; do\n"
           "  echo \"Halvex: pdftoppm: Syntax Error (12$i): Illegal character '>'\" >&2\n"
           "  echo 'rendering noise'; i=$((i+1)); done\n"
           "if [ $(wc -l < '" + callsFile + "') -ge 2 ]; then\n"
           "  echo \"Halvex: pdfinfo: Syntax Error: Couldn't read xref table\" >&2\n"
           "  echo \"Halvex: could not render $2 (not a readable PDF file)\" >&2\n"
           "  exit 1\n"
           "fi\n"
           "out=$(printf '%s' \"$3\" | sed 's/^[Zz]://; s#\\\\#/#g')\n"
           "mkdir -p \"$out\"\n"
           "printf 'P6\\n2 2\\n255\\n\\377\\0\\0\\0\\377\\0\\0\\0\\377\\377\\377\\377' > \"$out/page-1.ppm\"\n"
           "cp \"$out/page-1.ppm\" \"$out/page-2.ppm\"\n";
}

class WizardQuietTerminalTest : public WizardViewFixture {};

TEST_F(WizardQuietTerminalTest, RasteriserAndTracesStayOffTheTerminal) {
    WriteDamagedPdf(dir.Host("noisy.pdf"), 2);
    dir.Write("Halvex.exe", TalkativeRasteriser(dir.Host("calls")));
    chmod(dir.Host("Halvex.exe").c_str(), 0755);
    view->SetRasteriserPath(dir.Win("Halvex.exe"));
    const std::string log = dir.Host("trace.log");
    for (const bool tracing : {false, true}) {
        SCOPED_TRACE(tracing ? "tracing on" : "tracing off");
        ::unlink(dir.Host("calls").c_str());
        if (tracing) setenv("TAVIRO_TRACE", log.c_str(), 1);
        else unsetenv("TAVIRO_TRACE");
        testing::internal::CaptureStderr();
        Repair({(LPCWSTR)dir.Win("noisy.pdf")});
        const std::string terminal = testing::internal::GetCapturedStderr();
        unsetenv("TAVIRO_TRACE");
        EXPECT_EQ(terminal, "");
        EXPECT_EQ(ReadHostFile(dir.Host("calls")), "call\ncall\n");  // both copies were tried
        const std::vector<RowView> rows = ReadRows(*view);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].status, L"Done");
        const std::string said = ReadHostFile(log);
        if (!tracing) {
            EXPECT_EQ(access(log.c_str(), F_OK), -1);  // no log unless asked for
        } else {
            // The image component's dialog: its initialisation data noted.
            EXPECT_NE(said.find("Dialog initialisation data for control 1012 skipped"), std::string::npos) << said;
            // The file the rasteriser could not read, once, with its verdict;
            // none of the relayed chatter.
            const std::string repaired = TavNarrowUtf8(rows[0].link + L"\\noisy.pdf");
            const std::string line = repaired + "_Rep2.pdf not written: the page rasteriser could not read " +
                                     repaired + " (could not render ";
            EXPECT_NE(said.find(line), std::string::npos) << said;
            EXPECT_EQ(said.find(line), said.rfind(line)) << said;
            EXPECT_EQ(said.find("Syntax Error"), std::string::npos) << said;
            EXPECT_EQ(said.find("rendering noise"), std::string::npos) << said;
        }
        Command(CQuillonView::kBackId);
        view->GetFileList().DeleteAllItems();
    }
}

}  // namespace
