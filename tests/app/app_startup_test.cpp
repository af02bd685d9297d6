// Start-up in processes of their own: a second instance is refused while
// the first runs and starts once it has ended; the look chosen from the menu
// is the look of the next start.
#include "AppTestSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// The probe program in a mode (and with a look to choose), in a runtime
// folder and a registry of the test's own, without a display.
class Probe {
public:
    Probe(const apptest::ScratchDir& dir, const char* mode, const char* look = nullptr) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            setenv("XDG_RUNTIME_DIR", dir.Host().c_str(), 1);
            setenv("TAVIRO_REGISTRY", dir.Host("registry.db").c_str(), 1);
            unsetenv("DISPLAY");
            setenv("WIZARD_PROBE", mode, 1);
            if (look != nullptr)
                setenv("WIZARD_PROBE_LOOK", look, 1);
            else
                unsetenv("WIZARD_PROBE_LOOK");
            execl(taviro_test::kWizardProbe, taviro_test::kWizardProbe, (char*)nullptr);
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~Probe() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_in >= 0)
            close(m_in);
        if (m_out >= 0)
            close(m_out);
    }

    // One line of output, without its line feed ("" at the end).
    std::string Line() {
        std::string line;
        char c;
        while (read(m_out, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    // Ends its input and waits for it; every line it wrote.
    std::vector<std::string> Finish() {
        close(m_in);
        m_in = -1;
        std::vector<std::string> lines;
        for (std::string line = Line(); !line.empty(); line = Line())
            lines.push_back(line);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        m_status = status;
        return lines;
    }
    bool ExitedCleanly() const { return WIFEXITED(m_status) && WEXITSTATUS(m_status) == 0; }

private:
    pid_t m_pid = -1;
    int m_in = -1, m_out = -1;
    int m_status = -1;
};

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line)
            return true;
    return false;
}

}  // namespace

TEST(WizardStartup, SecondInstanceIsRefusedUntilTheFirstEnds) {
    apptest::ScratchDir dir("instance");
    Probe first(dir, "hold");
    ASSERT_EQ(first.Line(), "holding 1");

    Probe second(dir, "start");
    const std::vector<std::string> refused = second.Finish();
    EXPECT_TRUE(second.ExitedCleanly());
    const std::vector<std::string> wantRefused = {"box Another Instance of Taviro for PDF Repair is running ",
                                                  "started 0", "windows 0"};
    EXPECT_EQ(refused, wantRefused);

    first.Finish();
    Probe third(dir, "start");
    const std::vector<std::string> started = third.Finish();
    EXPECT_TRUE(Has(started, "started 1"));
    EXPECT_TRUE(Has(started, "windows 1"));
    for (const std::string& line : started)
        EXPECT_EQ(line.find("Another Instance"), std::string::npos) << line;
}

TEST(WizardStartup, ChosenLookIsTheLookOfTheNextStart) {
    apptest::ScratchDir dir("look");
    // A fresh installation starts with the 2007 blue look.
    Probe first(dir, "start", "211");
    const std::vector<std::string> chosen = first.Finish();
    EXPECT_TRUE(Has(chosen, "look 215"));
    EXPECT_TRUE(Has(chosen, "manager CMFCVisualManagerOffice2007"));
    EXPECT_TRUE(Has(chosen, "stored 211"));
    EXPECT_TRUE(Has(chosen, "manager CMFCVisualManagerOfficeXP"));

    Probe second(dir, "start", "216");
    const std::vector<std::string> black = second.Finish();
    EXPECT_TRUE(Has(black, "look 211"));
    EXPECT_TRUE(Has(black, "stored 216"));
    EXPECT_TRUE(Has(black, "manager CMFCVisualManagerOffice2007"));

    Probe third(dir, "start");
    const std::vector<std::string> restarted = third.Finish();
    EXPECT_TRUE(Has(restarted, "look 216"));
    EXPECT_TRUE(Has(restarted, "manager CMFCVisualManagerOffice2007"));
}
