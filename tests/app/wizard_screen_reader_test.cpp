// The wizard as a screen reader sees it: on a virtual X server with a
// session bus of the test's own, where the desktop's accessibility bus is
// started on demand (at-spi-bus-launcher and its registry), a small AT-SPI
// client (atspi_client.py) reads the wizard's tree, hears the focus move as
// keys are typed, presses a menu bar button through its action, hears the
// file grid's cells change while the files are repaired and hears the cell
// a click selects.
#include "bench/pdf/PdfGenerator.h"
#include "tests/app/AppTestSupport.h"
#include "tests/SessionBus.h"
#include "tests/TestPaths.h"
#include "tools/xvfb/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace taviro_test {
extern const char kAtspiClient[];  // the AT-SPI client (a script of the checkout)
}  // namespace taviro_test

namespace screenreader {

constexpr char kPython[] = "/usr/bin/python3";
constexpr char kBusLauncher[] = "/usr/libexec/at-spi-bus-launcher";

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof(buffer), pipe) != nullptr) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

template <typename Condition>
bool WaitUntil(Condition condition) {
    return apptest::WaitPatiently(condition);
}

std::string WaitForWindow(const std::string& name) {
    return Output(apptest::PatientTimeout() + "xdotool search --sync --onlyvisible --name '^" + name +
                  "$' 2>/dev/null | head -1");
}

std::vector<int> WindowBox(const std::string& id) {
    std::vector<int> box;
    const std::string text = Output("xdotool getwindowgeometry --shell " + id);
    for (const char* key : {"X=", "Y=", "WIDTH=", "HEIGHT="}) {
        const size_t at = text.find(key);
        box.push_back(at == std::string::npos ? -1 : atoi(text.c_str() + at + strlen(key)));
    }
    return box;
}

void Keys(const std::string& keys) {
    Shell("xdotool key --delay 60 " + keys);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void Click(int x, int y) {
    Shell("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An environment variable set for the test's life (children inherit it).
struct EnvFor {
    std::string name;
    EnvFor(const char* n, const std::string& value) : name(n) { setenv(n, value.c_str(), 1); }
    ~EnvFor() { unsetenv(name.c_str()); }
};

// A process group of the test's own (the bus and what it starts, the
// client, the wizard), killed at the end.
struct Group {
    pid_t pid = -1;
    ~Group() {
        if (pid > 0) {
            kill(-pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// A private session bus: its address, or "" when it did not start.
std::string StartBus(Group& group) {
    std::string address;
    group.pid = testbus::Start(address);
    return address;
}

// A program in a group of its own with its output in a file.
pid_t Start(Group& group, const std::vector<std::string>& args, const std::string& output,
            const std::string& folder = "") {
    group.pid = fork();
    if (group.pid == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The file dialog first opens in the home folder: the folder given.
        if (!folder.empty() && (chdir(folder.c_str()) != 0 || setenv("HOME", folder.c_str(), 1) != 0)) _exit(126);
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return group.pid;
}

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// Whether the reader's tools are installed: the virtual X server, the bus
// and its accessibility launcher, the client's library, xdotool when asked.
bool ReaderToolsInstalled(bool withXdotool) {
    return XvfbServer::Installed("Xvfb") && (!withXdotool || XvfbServer::Installed("xdotool")) &&
           XvfbServer::Installed("dbus-daemon") && access(kBusLauncher, X_OK) == 0 &&
           Shell(std::string(kPython) + " -c 'import pyatspi' 2>/dev/null");
}

// The wizard on a virtual X server of its own with a private session bus
// (the accessibility bus's launcher keeps its socket in the runtime folder,
// the scratch folder), the damaged files given in its home folder "in", its
// registry and temporary folder in the scratch folder, its output in
// wizard.log there.
class ReaderWizard {
public:
    explicit ReaderWizard(const char* scratch) : dir(scratch) {}

    // The wizard's process id, or -1 when a step failed.
    pid_t Start(const std::vector<std::string>& files, int pages) {
        if (!m_server.Start("1280x1024x24")) return -1;
        m_display.emplace("DISPLAY", m_server.Name());
        dir.MakeFolder("in");
        dir.MakeFolder("out");
        dir.MakeFolder("tmp");
        PdfGen::Options options;
        options.pages = pages;
        const std::string damaged = PdfGen::BlankXref(PdfGen::Generate(options));
        for (const std::string& file : files)
            if (!PdfGen::WriteFile(dir.Host("in/" + file), damaged)) return -1;
        m_runtime.emplace("XDG_RUNTIME_DIR", dir.Host());
        const std::string address = StartBus(m_bus);
        if (address.empty()) return -1;
        m_session.emplace("DBUS_SESSION_BUS_ADDRESS", address);
        m_registry.emplace("TAVIRO_REGISTRY", dir.Host("registry.db"));
        m_temp.emplace("TMPDIR", dir.Host("tmp"));
        return screenreader::Start(m_wizard, {taviro_test::kWizardProgram}, dir.Host("wizard.log"), dir.Host("in"));
    }

    apptest::ScratchDir dir;

private:
    // Made in this order, undone in the other: the wizard ends first.
    XvfbServer m_server;
    std::optional<EnvFor> m_display, m_runtime, m_session, m_registry, m_temp;
    Group m_bus, m_wizard;
};

// The processor time of what a program started (its children and theirs,
// running or ended), in clock ticks.
unsigned long long ChildrenWork(pid_t pid) {
    std::vector<std::pair<pid_t, pid_t>> parents;  // (process, its parent)
    std::vector<unsigned long long> work;
    unsigned long long ended = 0;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* e = readdir(proc)) {
            if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
            const std::string stat = ReadFile(std::string("/proc/") + e->d_name + "/stat");
            const size_t close = stat.rfind(')');
            if (close == std::string::npos) continue;
            // After the name: state, parent, then 10 more fields to the
            // process's own time and the time of its ended children.
            std::istringstream fields(stat.substr(close + 2));
            std::string state;
            long long parent = 0;
            unsigned long long skip = 0, user = 0, system = 0, childUser = 0, childSystem = 0;
            fields >> state >> parent;
            for (int i = 0; i < 9; ++i) fields >> skip;
            fields >> user >> system >> childUser >> childSystem;
            const pid_t self = atoi(e->d_name);
            if (self == pid) ended = childUser + childSystem;
            parents.emplace_back(self, (pid_t)parent);
            work.push_back(user + system);
        }
        closedir(proc);
    }
    unsigned long long total = ended;
    std::vector<pid_t> below{pid};
    for (size_t i = 0; i < below.size(); ++i)
        for (size_t k = 0; k < parents.size(); ++k)
            if (parents[k].second == below[i]) {
                below.push_back(parents[k].first);
                total += work[k];
            }
    return total;
}

// A window that comes at the end of a long run (the completion message):
// waited for while the run is seen going on, so that a slow machine is no
// failure: the reader hears it, or what the wizard started (the page
// rasteriser, which runs long while no cell changes) works. A span of the
// test's patience in which neither happens is a failure.
std::string WaitForWindowWhileHeard(const std::string& name, const std::string& events, pid_t wizard) {
    size_t heard = ReadFile(events).size();
    unsigned long long work = ChildrenWork(wizard);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(apptest::kPatienceSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string id = Output("xdotool search --onlyvisible --name '^" + name + "$' 2>/dev/null | head -1");
        if (!id.empty()) return id;
        const size_t now = ReadFile(events).size();
        const unsigned long long worked = ChildrenWork(wizard);
        if (now != heard || worked != work) {
            heard = now;
            work = worked;
            deadline = std::chrono::steady_clock::now() + std::chrono::seconds(apptest::kPatienceSeconds);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return "";
}

}  // namespace screenreader

using namespace screenreader;

TEST(WizardScreenReader, TreeFocusActionsAndTheGridOnTheAccessibilityBus) {
    if (!ReaderToolsInstalled(true))
        GTEST_SKIP() << "Xvfb, xdotool, dbus-daemon, at-spi2-core or python3-pyatspi is not installed";
    ReaderWizard reader("screen-reader");
    const pid_t pid = reader.Start({"first.pdf", "second.pdf"}, 3);
    ASSERT_GT(pid, 0);
    const apptest::ScratchDir& dir = reader.dir;
    const std::string client = taviro_test::kAtspiClient;
    const std::string spid = std::to_string(pid);
    auto tree = [&] { return Output(std::string(kPython) + " -W ignore '" + client + "' tree " + spid + " 2>&1"); };

    // The file selection: its controls as a reader reads them.
    const std::string selection = WaitForWindow("Select file\\(s\\) to repair");
    ASSERT_NE(selection, "");
    std::string seen;
    EXPECT_TRUE(WaitUntil([&] { return Has(seen = tree(), "1\tdialog\tSelect file(s) to repair"); })) << seen;
    EXPECT_TRUE(Has(seen, "2\tpush button\tCancel\t")) << seen;
    EXPECT_TRUE(Has(seen, "2\tlabel\tFile name:\t")) << seen;

    // Focus moves as keys are typed: each Tab is heard, and the object
    // heard holds the focus in the tree.
    Group listener;
    const std::string events = dir.Host("events.txt");
    ASSERT_GT(Start(listener, {kPython, "-W", "ignore", client, "events", spid, "3600"}, events), 0);
    ASSERT_TRUE(WaitUntil([&] { return Has(ReadFile(events), "ready"); })) << ReadFile(events);
    const std::string selectionBox = selection;
    for (int tab = 0; tab < 3; ++tab) {
        const size_t before = ReadFile(events).size();
        Keys("Tab");
        std::string heard;
        ASSERT_TRUE(WaitUntil([&] {
            heard = ReadFile(events).substr(before);
            return Has(heard, "focus:\t");
        })) << "no focus event after Tab " << tab << ":\n" << ReadFile(events);
        // The focus event's role and name, then the same object focused.
        const size_t at = heard.find("focus:\t");
        const size_t end = heard.find('\n', at);
        std::string fields = heard.substr(at + 9, end - at - 9);  // role, name, value
        fields = fields.substr(0, fields.rfind('\t'));
        EXPECT_TRUE(WaitUntil([&] { return Has(seen = tree(), fields + "\t\tfocused"); }))
            << "focus heard on " << fields << "; the tree:\n" << seen;
    }

    // The files chosen: the wizard's window, its menu bar and buttons.
    const std::vector<int> sel = WindowBox(selectionBox);
    Click(sel[0] + 40, sel[1] + 67);
    Keys("shift+End");
    Keys("Return");
    const std::string frame = WaitForWindow("Taviro for PDF Repair - Ver 15.01");
    ASSERT_NE(frame, "");
    EXPECT_TRUE(WaitUntil([&] { return Has(seen = tree(), "1\tframe\tTaviro for PDF Repair - Ver 15.01\t"); }))
        << seen;
    // Only the item that holds the focus says so; hidden bars are no default
    // and not showing.
    for (const char* line : {"3\tpanel\tMenu Bar\t", "4\tmenu item\tFile\t\tshowing,enabled\n",
                             "4\tmenu item\tView\t\tshowing,enabled\n", "4\tmenu item\tHelp\t\tshowing,enabled\n",
                             "2\ttool bar\t\t\tenabled\n", "3\tpush button\tRepair\t\tshowing,enabled",
                             "3\tpush button\tSelect File(s)\t\tshowing,enabled",
                             "3\tpush button\tRemove File(s)\t\tshowing,enabled", "2\ttool bar\tReady\t",
                             "3\ttable\tGridControl\t\tenabled"})
        EXPECT_TRUE(Has(seen, line)) << "missing: " << line << "\n" << seen;
    // The files chosen are the file list's items, each named by its path.
    for (const char* file : {"in\\first.pdf", "in\\second.pdf"}) {
        const std::string item = "\tlist item\t" + std::string((LPCSTR)CStringA(dir.Win(file))) + "\t";
        EXPECT_TRUE(Has(seen, item)) << "missing: " << item << "\n" << seen;
    }

    // A menu bar button pressed through its action opens its menu.
    EXPECT_EQ(Output(std::string(kPython) + " -W ignore '" + client + "' press " + spid + " 'menu item' File 2>&1"),
              "Open\tTrue");
    EXPECT_TRUE(WaitUntil([&] { return Has(seen = tree(), "1\tmenu\tFile\t"); })) << seen;
    EXPECT_TRUE(Has(seen, "menu item\tRepair Ctrl+R\t")) << seen;
    Keys("Escape");
    Keys("Escape");
    EXPECT_TRUE(WaitUntil([&] { return !Has(seen = tree(), "1\tmenu\tFile\t"); })) << seen;

    // The repair: the grid's rows and cells, their status heard as values.
    const std::vector<int> box = WindowBox(frame);
    Click(box[0] + box[2] / 2, box[1] + box[3] / 2);
    Keys("ctrl+r");
    const std::string browser = WaitForWindow("Browse For Folder");
    ASSERT_NE(browser, "");
    const std::vector<int> b = WindowBox(browser);
    Click(b[0] + 200, b[1] + 257);
    Keys("End shift+Home");
    Shell("xdotool type --delay 20 '" + std::string((LPCSTR)CStringA(dir.Win("out"))) + "'");
    Keys("Return");
    ASSERT_NE(WaitForWindowWhileHeard("Taviro for PDF Repair", events, pid), "") << ReadFile(events);
    // Each row's status cell is heard turning "Done", its value read while
    // the run goes on.
    for (const char* cell : {"Row 1, Column 2", "Row 2, Column 2"}) {
        const std::string line =
            std::string("object:property-change:accessible-value\t0\ttable cell\t") + cell + "\tDone\n";
        EXPECT_TRUE(WaitUntil([&] { return Has(ReadFile(events), line); })) << cell << "\n" << ReadFile(events);
    }
    // The last "Done" is heard as it is set, before the completion message
    // shows.
    EXPECT_TRUE(WaitUntil([&] { return Has(seen = tree(), "1\tdialog\tTaviro for PDF Repair\t"); })) << seen;
    EXPECT_TRUE(Has(seen, "4\ttable row\tRow 1\t")) << seen;
    EXPECT_TRUE(Has(seen, "4\ttable row\tRow 2\t")) << seen;
    EXPECT_TRUE(Has(seen, "5\ttable cell\tRow 1, Column 2\tDone\tshowing,enabled")) << seen;
    EXPECT_TRUE(Has(seen, "5\ttable cell\tRow 2, Column 2\tDone\tshowing,enabled")) << seen;
    // The progress cell reads what it shows.
    EXPECT_TRUE(Has(seen, "5\ttable cell\tRow 1, Column 3\tDone\tshowing,enabled")) << seen;
    // The grid as a table: rows and named columns, a row selected by the
    // reader.
    const std::string table =
        Output(std::string(kPython) + " -W ignore '" + client + "' table " + spid + " GridControl 2>&1");
    for (const char* line : {"size\t2\t4\n", "row 2 of 2, column Progress status: Done\n", "select\tTrue\n",
                             "selected\t1\t1"})
        EXPECT_TRUE(Has(table, line)) << "missing: " << line << "\n" << table;
    // The row's value reads its cells: the source and the status.
    const std::string source = std::string((LPCSTR)CStringA(dir.Win("in\\first.pdf")));
    EXPECT_TRUE(Has(seen, "4\ttable row\tRow 1\t" + source + ", Done, ")) << seen;

    // A click on the second row's status: the grid names its focus by the
    // cell's place on the screen, and the reader hears that cell.
    Keys("Return");
    ASSERT_TRUE(WaitUntil([&] { return !Has(seen = tree(), "1\tdialog\tTaviro for PDF Repair\t"); })) << seen;
    const size_t before = ReadFile(events).size();
    Click(box[0] + 344, box[1] + 231);
    EXPECT_TRUE(WaitUntil([&] {
        const std::string heard = ReadFile(events).substr(before);
        return Has(heard, "focus:\t0\ttable cell\tRow 2, Column 2\tDone\n") ||
               Has(heard, "focus:\t0\ttext\tRow 2, Column 2\tDone\n");
    })) << ReadFile(events).substr(before);
}

// A reader alone repairs a file: no pointer and no key reaches the wizard.
// The client types the file into the file dialog's field that the "File
// name:" label names, presses Open, Repair and OK by their actions, types
// the folder into the folder dialog's "Folder:" field, then reads each
// cell of the grid by its row and column name and the completion message.
TEST(WizardScreenReader, AFileIsRepairedThroughTheReaderAlone) {
    if (!ReaderToolsInstalled(false))
        GTEST_SKIP() << "Xvfb, dbus-daemon, at-spi2-core or python3-pyatspi is not installed";
    ReaderWizard reader("screen-reader-repair");
    const pid_t pid = reader.Start({"broken.pdf"}, 2);
    ASSERT_GT(pid, 0);
    const apptest::ScratchDir& dir = reader.dir;

    const std::string folder = std::string((LPCSTR)CStringA(dir.Win("out")));
    const std::string heard = Output(std::string(kPython) + " -W ignore '" + taviro_test::kAtspiClient +
                                     "' repair " + std::to_string(pid) + " broken.pdf '" + folder + "' 2>&1");
    const std::string source = std::string((LPCSTR)CStringA(dir.Win("in\\broken.pdf")));
    for (const std::string& step :
         {std::string("type\tFile name:\tTrue\n"), std::string("press\tOpen\tPress\tTrue\n"),
          std::string("press\tRepair\tPress\tTrue\n"), std::string("type\tFolder:\tTrue\n"),
          std::string("press\tOK\tPress\tTrue\n"), "row 1 of 1, column Source file location: " + source + "\n",
          std::string("row 1 of 1, column Progress status: Done\n"),
          std::string("row 1 of 1, column Progress indicator: Done\n"),
          std::string("message\tFile repair process is completed. Repaired file(s) have been saved to the "
                      "following location:\n"),
          "message\t" + folder + "\\\n"})
        EXPECT_TRUE(Has(heard, step)) << "missing: " << step << "\n" << heard;
    // The repair wrote its files where the reader asked.
    EXPECT_EQ(access(dir.Host("out/BROKEN.PDF/broken.pdf").c_str(), R_OK), 0) << heard;
}

// What a reader needs beyond typing paths: the folder tree of Browse For
// Folder as items that the arrow keys move the focus over, the default push
// button of each dialog said to be the default, and every entry of a menu
// named, the show-all entry of a shortened menu too.
TEST(WizardScreenReader, TheFolderTreeTheDefaultButtonsAndTheShowAllEntryAreRead) {
    if (!ReaderToolsInstalled(true))
        GTEST_SKIP() << "Xvfb, xdotool, dbus-daemon, at-spi2-core or python3-pyatspi is not installed";
    ReaderWizard reader("screen-reader-tree");
    const pid_t pid = reader.Start({"broken.pdf"}, 1);
    ASSERT_GT(pid, 0);
    const apptest::ScratchDir& dir = reader.dir;
    const std::string client = std::string(kPython) + " -W ignore '" + taviro_test::kAtspiClient + "' ";
    const std::string spid = std::to_string(pid);
    auto tree = [&] { return Output(client + "tree " + spid + " 2>&1"); };
    std::string seen;

    // The file dialog's Open is its default button.
    ASSERT_NE(WaitForWindow("Select file\\(s\\) to repair"), "");
    EXPECT_TRUE(WaitUntil([&] { return Has(seen = tree(), "\tpush button\tOpen\t\tshowing,enabled,default\n"); }))
        << seen;
    ASSERT_EQ(Output(client + "type " + spid + " 'File name:' broken.pdf 2>&1"), "type\tFile name:\tTrue");
    ASSERT_EQ(Output(client + "press " + spid + " 'push button' Open 2>&1"), "Press\tTrue");
    ASSERT_NE(WaitForWindow("Taviro for PDF Repair - Ver 15.01"), "");

    // The Help menu shows its basic command and the entry that shows the
    // rest, named as its tooltip reads.
    EXPECT_TRUE(WaitUntil([&] { return Has(seen = tree(), "\tpush button\tRepair\t"); })) << seen;
    EXPECT_EQ(Output(client + "press " + spid + " 'menu item' Help 2>&1"), "Open\tTrue");
    EXPECT_TRUE(WaitUntil([&] { return Has(seen = tree(), "1\tmenu\tHelp\t"); })) << seen;
    EXPECT_TRUE(Has(seen, "\tmenu item\tExpand (Ctrl+Down)\t")) << seen;
    Keys("Escape");
    Keys("Escape");
    EXPECT_TRUE(WaitUntil([&] { return !Has(seen = tree(), "1\tmenu\tHelp\t"); })) << seen;
    // Closed, the menu is the menu bar's item again.
    EXPECT_TRUE(WaitUntil([&] { return Has(seen = tree(), "4\tmenu item\tHelp\t\tshowing,enabled\n"); })) << seen;

    // Browse For Folder: the folders are the tree's items, the start folder
    // holding the focus; OK is the default button.
    EXPECT_EQ(Output(client + "press " + spid + " 'push button' Repair 2>&1"), "Press\tTrue");
    const std::string browser = WaitForWindow("Browse For Folder");
    ASSERT_NE(browser, "");
    EXPECT_TRUE(WaitUntil([&] { return Has(seen = tree(), "\ttree item\tin\t"); })) << seen;
    for (const char* line : {"\ttree\tPlease select the location to save the repaired file(s).\t",
                             "\ttree item\tout\t", "\tpush button\tOK\t\tshowing,enabled,default\n"})
        EXPECT_TRUE(Has(seen, line)) << "missing: " << line << "\n" << seen;

    // Each arrow key is heard as the focus on the next folder, and the tree
    // says which item holds it.
    Group listener;
    const std::string events = dir.Host("events.txt");
    ASSERT_GT(Start(listener, {kPython, "-W", "ignore", taviro_test::kAtspiClient, "events", spid, "120"}, events), 0);
    ASSERT_TRUE(WaitUntil([&] { return Has(ReadFile(events), "ready"); })) << ReadFile(events);
    Shell("xdotool windowfocus --sync " + browser);
    for (const char* key : {"Down", "Up"}) {
        const size_t before = ReadFile(events).size();
        Keys(key);
        std::string heard;
        ASSERT_TRUE(WaitUntil([&] {
            heard = ReadFile(events).substr(before);
            return Has(heard, "focus:\t0\ttree item\t");
        })) << "no focus on a folder after " << key << ":\n" << ReadFile(events);
        const size_t at = heard.find("focus:\t0\ttree item\t") + strlen("focus:\t0\ttree item\t");
        const std::string name = heard.substr(at, heard.find('\t', at) - at);
        EXPECT_TRUE(WaitUntil([&] { return Has(seen = tree(), "\ttree item\t" + name + "\t"); })) << seen;
        EXPECT_TRUE(Has(seen, "\ttree item\t" + name + "\t\tfocused,selected,")) << name << "\n" << seen;
    }
}
