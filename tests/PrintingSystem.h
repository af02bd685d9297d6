// A printing system of the test's own: the machine's cupsd with a private
// configuration in a fresh folder, answering on a socket in that folder, with
// two printers described by the Debian virtual PDF printer's description
// file. Their device is a file in the folder (the PostScript the printer's
// filters make), which ToPdf turns into PDF as the virtual printer itself
// does. "Office" is the default with A4 paper; "Draft" has letter paper.
#pragma once

#include <cups/cups.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace printtest {

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kDescription = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

inline bool Write(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return (bool)out;
}

inline std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool CanConnect(const std::string& socketPath) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", socketPath.c_str());
    const bool ok = ::connect(fd, (sockaddr*)&a, sizeof a) == 0;
    ::close(fd);
    return ok;
}

class Server {
public:
    std::string dir, socket, error;
    pid_t pid = -1;

    // Starts the server; false with the reason in error. The test program's
    // printing setting (the page printer) is put aside until Stop.
    bool Start() {
        Keep("HOME", m_home);
        Keep("TAVIRO_PRINTING", m_printing);
        ::unsetenv("TAVIRO_PRINTING");
        if (::access(kCupsd, X_OK) != 0) return Fail("cupsd is not installed (tools/deps.sh installs it)");
        if (::access(kDescription, R_OK) != 0) return Fail("the virtual PDF printer's description is not installed");
        std::string tmpl = "/tmp/taviro-cups-XXXXXX";
        if (!mkdtemp(tmpl.data())) return Fail("no scratch folder");
        dir = tmpl;
        // The printer's filters run as another user: they read the
        // configuration and write their temporary files here.
        ::chmod(dir.c_str(), 0755);
        for (const char* sub : {"/conf", "/conf/ppd", "/log", "/out", "/tmp"}) ::mkdir((dir + sub).c_str(), 0755);
        ::chmod((dir + "/tmp").c_str(), 01777);
        socket = dir + "/cups.sock";
        const std::string ppd = Read(kDescription);
        std::string letter = ppd;
        const std::string def = "*DefaultPageSize: A4";
        if (const size_t at = letter.find(def); at != std::string::npos)
            letter.replace(at, def.size(), "*DefaultPageSize: Letter");
        const std::string cupsd = "Listen " + socket +
                                  "\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                                  "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                  "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n";
        const std::string files = "ServerRoot " + dir + "/conf\nRequestRoot " + dir + "/spool\nCacheDir " + dir +
                                  "/cache\nStateDir " + dir + "/state\nTempDir " + dir + "/tmp\nAccessLog " + dir +
                                  "/log/access_log\nErrorLog " + dir + "/log/error_log\nPageLog " + dir +
                                  "/log/page_log\nSandboxing Relaxed\nFileDevice Yes\n";
        auto printer = [&](const char* tag, const std::string& name) {
            return std::string("<") + tag + " " + name + ">\nInfo " + name + "\nDeviceURI file://" + dir + "/out/" +
                   name + ".ps\nState Idle\nAccepting Yes\nShared No\nJobSheets none none\n</" + tag + ">\n";
        };
        if (!Write(dir + "/conf/cupsd.conf", cupsd) || !Write(dir + "/conf/cups-files.conf", files) ||
            !Write(dir + "/conf/printers.conf", printer("DefaultPrinter", "Office") + printer("Printer", "Draft")) ||
            !Write(dir + "/conf/ppd/Office.ppd", ppd) || !Write(dir + "/conf/ppd/Draft.ppd", letter))
            return Fail("the configuration could not be written");
        pid = ::fork();
        if (pid == 0) {
            const std::string conf = dir + "/conf/cupsd.conf", filesConf = dir + "/conf/cups-files.conf";
            const std::string out = dir + "/log/cupsd.out";
            FILE* f = std::freopen(out.c_str(), "w", stdout);
            f = std::freopen(out.c_str(), "a", stderr);
            (void)f;
            ::execl(kCupsd, "cupsd", "-f", "-c", conf.c_str(), "-s", filesConf.c_str(), (char*)nullptr);
            ::_exit(127);
        }
        if (pid < 0) return Fail("cupsd could not be started");
        for (int i = 0; i < 200; ++i) {
            if (CanConnect(socket)) return Point();
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return Fail("cupsd stopped: " + Read(dir + "/log/cupsd.out") + Read(dir + "/log/error_log"));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return Fail("cupsd did not answer within 10 s");
    }

    // The library asks this server from now on, with no default printer of
    // the user's own (the user's CUPS settings live under HOME).
    bool Point() {
        ::setenv("CUPS_SERVER", socket.c_str(), 1);
        ::setenv("HOME", dir.c_str(), 1);
        ::unsetenv("LPDEST");
        ::unsetenv("PRINTER");
        cupsSetServer(nullptr);  // read again from the environment
        return true;
    }

    // The library asks a server that is not there.
    void PointNowhere() {
        ::setenv("CUPS_SERVER", (dir + "/nobody.sock").c_str(), 1);
        cupsSetServer(nullptr);
    }

    // Waits until the printer has no job left; false after the timeout.
    bool WaitIdle(const char* printer, int seconds = 60) {
        for (int i = 0; i < seconds * 10; ++i) {
            cups_job_t* jobs = nullptr;
            const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer, 0, CUPS_WHICHJOBS_ACTIVE);
            cupsFreeJobs(n, jobs);
            if (n == 0 && cupsLastError() <= IPP_STATUS_OK_CONFLICTING) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // The PostScript a printer wrote turned into PDF, as the virtual PDF
    // printer does it; "" when there is none.
    std::string ToPdf(const std::string& printer) {
        const std::string ps = dir + "/out/" + printer + ".ps", pdf = dir + "/out/" + printer + ".pdf";
        if (::access(ps.c_str(), R_OK) != 0) return "";
        const std::string cmd = "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite -sOutputFile='" + pdf + "' '" +
                                ps + "' >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0 ? pdf : "";
    }

    std::string Log() { return Read(dir + "/log/error_log"); }

    void Stop() {
        Restore("HOME", m_home);
        Restore("TAVIRO_PRINTING", m_printing);
        ::unsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            int status = 0;
            for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) != pid; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (::waitpid(pid, &status, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
            }
            pid = -1;
        }
        if (!dir.empty()) {
            const std::string cmd = "rm -rf '" + dir + "'";
            if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir.c_str());
            dir.clear();
        }
    }

    ~Server() { Stop(); }

private:
    struct Saved {
        bool kept = false, set = false;
        std::string value;
    };
    Saved m_home, m_printing;
    static void Keep(const char* name, Saved& saved) {
        const char* v = std::getenv(name);
        saved = {true, v != nullptr, v ? v : ""};
    }
    static void Restore(const char* name, Saved& saved) {
        if (!saved.kept) return;
        if (saved.set)
            ::setenv(name, saved.value.c_str(), 1);
        else
            ::unsetenv(name);
        saved.kept = false;
    }
    bool Fail(const std::string& why) {
        error = why;
        return false;
    }
};

}  // namespace printtest
