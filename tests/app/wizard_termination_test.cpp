// The wizard ended from outside, in a process of its own: a termination
// signal during the engine's pass or the rasteriser's wait stops the run,
// ends the children and removes the work folder before the program ends;
// a kill that cannot be caught still takes the children with it, and the
// next start removes the work folder it left (and nothing else).
#include "app/RepairRun.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/WizardTestSupport.h"
#include "tests/TestPaths.h"
#include "tools/xvfb/XvfbServer.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

using apptest::ReadHostFile;
using apptest::ScratchDir;

namespace {

int MillisecondsTo(std::chrono::steady_clock::time_point end) {
    return (int)std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
}

// The probe program in its run mode with the given environment; its output
// read line by line.
class WizardProcess {
public:
    explicit WizardProcess(const std::map<std::string, std::string>& env,
                           const std::string& program = taviro_test::kWizardProbe) {
        int out[2];
        if (pipe(out) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            int in = open("/dev/null", O_RDONLY);
            dup2(in, 0);
            unsetenv("DISPLAY");
            for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
            execl(program.c_str(), program.c_str(), (char*)nullptr);
            _exit(127);
        }
        close(out[1]);
        m_out = out[0];
    }
    ~WizardProcess() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) close(m_out);
    }
    pid_t Pid() const { return m_pid; }

    // Reads until the line comes (true) or the time is up or the output ends.
    bool WaitFor(const std::string& wanted, int seconds = apptest::kPatienceSeconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            for (; m_seen < m_lines.size(); ++m_seen)
                if (m_lines[m_seen] == wanted) {
                    ++m_seen;
                    return true;
                }
            const int left = MillisecondsTo(end);
            if (left <= 0 || !ReadSome(left)) return false;
        }
    }
    // Waits for the end; every line it wrote. False when it did not end in time.
    bool Finish(int seconds = apptest::kPatienceSeconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            const int left = MillisecondsTo(end);
            if (left <= 0) return false;
            if (!ReadSome(left)) break;
        }
        int status = 0;
        for (int i = 0; i < 2000; ++i) {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                m_status = status;
                return true;
            }
            usleep(5000);
        }
        return false;
    }
    const std::vector<std::string>& Lines() const { return m_lines; }
    int Status() const { return m_status; }
    std::string All() const {
        std::string all;
        for (const auto& l : m_lines) all += l + "\n";
        return all;
    }

private:
    // One read; false at the end of the output or when nothing came in time.
    bool ReadSome(int ms) {
        pollfd pfd{m_out, POLLIN, 0};
        if (poll(&pfd, 1, ms) <= 0) return false;
        char buf[4096];
        const ssize_t n = read(m_out, buf, sizeof buf);
        if (n <= 0) return false;
        m_partial.append(buf, (size_t)n);
        for (size_t nl; (nl = m_partial.find('\n')) != std::string::npos;) {
            m_lines.push_back(m_partial.substr(0, nl));
            m_partial.erase(0, nl + 1);
        }
        return true;
    }
    pid_t m_pid = -1;
    int m_out = -1;
    int m_status = -1;
    std::string m_partial;
    std::vector<std::string> m_lines;
    size_t m_seen = 0;
};

// Gone, or a zombie nobody reaps yet.
bool ProcessGone(pid_t pid) {
    if (kill(pid, 0) != 0 && errno == ESRCH) return true;
    const std::string stat = ReadHostFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

bool GoneWithin(pid_t pid) {
    return apptest::WaitPatiently([&] { return ProcessGone(pid); });
}

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

pid_t PidIn(const std::string& file) {
    std::string text;
    if (!apptest::WaitPatiently([&] { return !(text = ReadHostFile(file)).empty() && text.back() == '\n'; }))
        return 0;
    return (pid_t)std::stol(text);
}

class WizardTerminationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A stand-in rasteriser that records its process and a child of its
        // own, then waits for that child for a minute.
        rasteriser = in.Host("Halvex.exe");
        in.Write("Halvex.exe", "#!/bin/sh\necho $$ > '" + in.Host("rasteriser.pid") + "'\nsleep 60 &\necho $! > '" +
                                   in.Host("child.pid") + "'\nwait\n");
        chmod(rasteriser.c_str(), 0755);
        // The program in a folder of its own: its work folder is made in
        // "Temp" there.
        programPath = program.Host("wizard");
        if (link(taviro_test::kWizardProbe, programPath.c_str()) != 0)
            ASSERT_EQ(std::system(("cp '" + std::string(taviro_test::kWizardProbe) + "' '" + programPath + "'").c_str()),
                      0);
    }
    // The program's "Temp" (gone when no work folder is left in it).
    std::vector<std::string> Work() const { return Entries(program.Host("Temp")); }
    std::map<std::string, std::string> Environment(const std::string& source, bool holdInEngine) const {
        return {{"WIZARD_PROBE", "run"},
                {"WIZARD_PROBE_FILES", source},
                {"WIZARD_PROBE_TARGET", out.Host()},
                {"WIZARD_PROBE_RASTERISER", rasteriser},
                {"WIZARD_PROBE_HOLD", holdInEngine ? "engine" : ""},
                {"TMPDIR", temp.Host()},
                {"XDG_RUNTIME_DIR", runtime.Host()},
                {"TAVIRO_REGISTRY", runtime.Host("registry.db")}};
    }
    ScratchDir in{"term-in"}, out{"term-out"}, temp{"term-temp"}, runtime{"term-run"}, program{"term-program"};
    std::string rasteriser, programPath;
};

TEST_F(WizardTerminationTest, SignalsDuringTheEngineStopTheRunAndLeaveNothing) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        apptest::WriteDamagedPdf(in.Host("big.pdf"), 4000, 3000);
        const std::string before = ReadHostFile(in.Host("big.pdf"));
        WizardProcess wizard(Environment(in.Host("big.pdf"), true), programPath);
        ASSERT_TRUE(wizard.WaitFor("engine")) << wizard.All();
        ASSERT_EQ(kill(wizard.Pid(), sig), 0);
        ASSERT_TRUE(wizard.Finish()) << wizard.All();
        // It ended by itself, after the run: the file in hand says it was
        // stopped and no completion message came.
        EXPECT_TRUE(WIFEXITED(wizard.Status())) << wizard.All();
        EXPECT_EQ(wizard.Lines().back(), "exit " + std::to_string(128 + sig));
        EXPECT_NE(wizard.All().find("row Stopped\n"), std::string::npos) << wizard.All();
        EXPECT_EQ(wizard.All().find("completion"), std::string::npos);
        EXPECT_EQ(ReadHostFile(in.Host("big.pdf")), before);
        EXPECT_TRUE(Entries(out.Host()).empty());  // no partial target, no empty folder
        EXPECT_TRUE(Entries(temp.Host()).empty());
        EXPECT_TRUE(Work().empty());
        EXPECT_EQ(access(in.Host("rasteriser.pid").c_str(), F_OK), -1);
    }
}

TEST_F(WizardTerminationTest, SignalDuringTheImageStepEndsTheRasteriserAndItsChildren) {
    apptest::WriteDamagedPdf(in.Host("a.pdf"), 3);
    const std::string before = ReadHostFile(in.Host("a.pdf"));
    WizardProcess wizard(Environment(in.Host("a.pdf"), false), programPath);
    const pid_t rasteriserPid = PidIn(in.Host("rasteriser.pid")), childPid = PidIn(in.Host("child.pid"));
    ASSERT_GT(rasteriserPid, 0) << wizard.All();
    ASSERT_GT(childPid, 0);
    // The work folder holds the copy the rasteriser works on.
    ASSERT_EQ(Work().size(), 1u);
    ASSERT_EQ(kill(wizard.Pid(), SIGTERM), 0);
    ASSERT_TRUE(wizard.Finish()) << wizard.All();
    EXPECT_TRUE(WIFEXITED(wizard.Status()));
    EXPECT_EQ(wizard.Lines().back(), "exit 143");
    EXPECT_TRUE(GoneWithin(rasteriserPid));
    EXPECT_TRUE(GoneWithin(childPid));
    EXPECT_TRUE(Entries(temp.Host()).empty());
    EXPECT_EQ(Entries(program.Host()), std::vector<std::string>{"wizard"});
    EXPECT_EQ(ReadHostFile(in.Host("a.pdf")), before);
    // The repaired file was whole before the image step; no copy was begun.
    EXPECT_EQ(Entries(out.Host("A.PDF")), std::vector<std::string>{"a.pdf"});
    const std::string repaired = ReadHostFile(out.Host("A.PDF/a.pdf"));
    EXPECT_NE(repaired.rfind("%%EOF"), std::string::npos);
}

// A kill in the middle of the engine's pass leaves neither an empty target
// nor the engine's work file in the user's folder: the work file lies in the
// run's work folder, which the next start removes with the empty output
// folder.
TEST_F(WizardTerminationTest, AKillDuringTheEngineLeavesNoDebrisAfterTheNextStart) {
    apptest::WriteDamagedPdf(in.Host("big.pdf"), 4000, 3000);
    WizardProcess wizard(Environment(in.Host("big.pdf"), true), programPath);
    ASSERT_TRUE(wizard.WaitFor("engine")) << wizard.All();
    ASSERT_EQ(kill(wizard.Pid(), SIGKILL), 0);
    wizard.Finish();
    // Nothing under the target's name, nothing of the engine's beside it.
    EXPECT_EQ(Entries(out.Host()), std::vector<std::string>{"BIG.PDF"});
    EXPECT_TRUE(Entries(out.Host("BIG.PDF")).empty());
    const std::vector<std::string> work = Work();
    ASSERT_EQ(work.size(), 1u);
    EXPECT_FALSE(Entries(program.Host("Temp/" + work[0])).empty());  // the work file and its notes

    WizardProcess next({{"WIZARD_PROBE", "start"},
                        {"TMPDIR", temp.Host()},
                        {"XDG_RUNTIME_DIR", runtime.Host()},
                        {"TAVIRO_REGISTRY", runtime.Host("registry.db")}},
                       programPath);
    ASSERT_TRUE(next.Finish()) << next.All();
    EXPECT_TRUE(next.WaitFor("started 1")) << next.All();
    EXPECT_EQ(Entries(program.Host()), std::vector<std::string>{"wizard"});
    EXPECT_TRUE(Entries(temp.Host()).empty());
    EXPECT_TRUE(Entries(out.Host()).empty());
}

// Standard output of a command line; trailing line feeds cut.
std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Every click on the caption's close button while a run keeps the program
// busy reaches the frame, which refuses to close: clicks through X on a
// display of the test's own, at one spot (no move between them).
TEST_F(WizardTerminationTest, EveryCloseClickWhileBusyIsAnswered) {
    if (!XvfbServer::Installed("Xvfb") || !XvfbServer::Installed("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    XvfbServer server;
    ASSERT_TRUE(server.Start("1024x768x24"));
    // One file listed many times (links), for a run of several seconds.
    apptest::WriteDamagedPdf(in.Host("big.pdf"), 4000, 3000);
    std::string files = in.Host("big.pdf");
    for (int i = 1; i < 30; ++i) {
        const std::string link = in.Host("big" + std::to_string(i) + ".pdf");
        ASSERT_EQ(::link(in.Host("big.pdf").c_str(), link.c_str()), 0);
        files += "\n" + link;
    }
    std::map<std::string, std::string> env = Environment(files, false);
    env["WIZARD_PROBE_DISPLAY"] = "1";
    env["DISPLAY"] = server.Name();
    WizardProcess wizard(env);
    ASSERT_TRUE(wizard.WaitFor("engine")) << wizard.All();
    const std::string xdotool = "DISPLAY=" + server.Name() + " " + apptest::PatientTimeout() + "xdotool ";
    const std::string frame =
        CommandOutput(xdotool + "search --sync --onlyvisible --name '^Taviro for PDF Repair - Ver' | head -1");
    ASSERT_NE(frame, "");
    const std::string geometry = CommandOutput(xdotool + "getwindowgeometry --shell " + frame);
    const auto value = [&](const char* key) {
        const size_t at = geometry.find(key);
        return at == std::string::npos ? -1 : atoi(geometry.c_str() + at + strlen(key));
    };
    const int x = value("X="), y = value("Y="), width = value("WIDTH=");
    ASSERT_GT(width, 100) << geometry;
    // The close button: the caption's last button, at its right end.
    const std::string at = std::to_string(x + width - 15) + " " + std::to_string(y + 10);
    const int kClicks = 6;
    ASSERT_EQ(std::system((xdotool + "mousemove " + at).c_str()), 0);
    for (int i = 0; i < kClicks; ++i) {
        ASSERT_EQ(std::system((xdotool + "click 1").c_str()), 0);
        usleep(400 * 1000);
    }
    int answered = 0;
    while (answered < kClicks && wizard.WaitFor("box Please stop current process")) ++answered;
    EXPECT_EQ(answered, kClicks) << wizard.All();
    EXPECT_EQ(wizard.All().find("completion"), std::string::npos);  // all while busy
    ASSERT_EQ(kill(wizard.Pid(), SIGTERM), 0);
    EXPECT_TRUE(wizard.Finish()) << wizard.All();
}

TEST_F(WizardTerminationTest, AKillTakesTheChildrenAndTheNextStartRemovesTheWorkFolder) {
    apptest::WriteDamagedPdf(in.Host("a.pdf"), 3);
    // Folders of similar names that are not a dead run's work folder stay.
    const std::string guid = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string deadName = "Taviro-" + std::to_string(dead) + "-";
    const std::string liveName = "Taviro-" + std::to_string(getpid()) + "-" + guid;
    const std::vector<std::string> foreign = {
        liveName,                                             // its process runs
        "Taviro-" + guid,                                     // no process id
        deadName + "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}",  // lower-case digits
        deadName + guid + "x",
        "taviro-" + std::to_string(dead) + "-" + guid,
        "Taviro-0-" + guid,
        deadName + "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F}",
    };
    for (const auto& name : foreign) {
        temp.MakeFolder(name);
        temp.Write(name + "/keep.txt", "keep");
    }
    // A file and a link of a dead run's exact name stay as well.
    const std::string fileName = deadName + "{11111111-2222-3333-4444-555555555555}";
    temp.Write(fileName, "file");
    in.MakeFolder("linked");
    in.Write("linked/keep.txt", "keep");
    const std::string linkName = deadName + "{22222222-2222-3333-4444-555555555555}";
    ASSERT_EQ(symlink(in.Host("linked").c_str(), temp.Host(linkName).c_str()), 0);

    WizardProcess wizard(Environment(in.Host("a.pdf"), false), programPath);
    const pid_t rasteriserPid = PidIn(in.Host("rasteriser.pid")), childPid = PidIn(in.Host("child.pid"));
    ASSERT_GT(rasteriserPid, 0) << wizard.All();
    ASSERT_GT(childPid, 0);
    ASSERT_EQ(kill(wizard.Pid(), SIGKILL), 0);
    wizard.Finish();
    EXPECT_TRUE(GoneWithin(rasteriserPid));
    EXPECT_TRUE(GoneWithin(childPid));
    std::vector<std::string> left = Entries(temp.Host());
    ASSERT_EQ(left.size(), foreign.size() + 2);
    ASSERT_EQ(Work().size(), 1u);  // the killed run's folder

    WizardProcess next({{"WIZARD_PROBE", "start"},
                        {"TMPDIR", temp.Host()},
                        {"XDG_RUNTIME_DIR", runtime.Host()},
                        {"TAVIRO_REGISTRY", runtime.Host("registry.db")}},
                       programPath);
    ASSERT_TRUE(next.Finish()) << next.All();
    EXPECT_TRUE(next.WaitFor("started 1")) << next.All();
    EXPECT_EQ(Entries(program.Host()), std::vector<std::string>{"wizard"});
    left = Entries(temp.Host());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = foreign;
    expected.push_back(fileName);
    expected.push_back(linkName);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    for (const auto& name : foreign) EXPECT_EQ(ReadHostFile(temp.Host(name + "/keep.txt")), "keep") << name;
    EXPECT_EQ(ReadHostFile(in.Host("linked/keep.txt")), "keep");
}

}  // namespace
