#include "core/cstring.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

// Where traces go: TAVIRO_TRACE names a log file (a value with a slash,
// appended to), any other value sends them to standard error; unset or empty,
// they go nowhere.
struct TraceLog {
    std::mutex lock;
    std::string path;  // the file open in fd, when one is
    int fd = -1;
};

TraceLog& Log() {
    static TraceLog* log = new TraceLog;  // used by destructors at exit too
    return *log;
}

void WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += (size_t)n;
    }
}

}  // namespace

bool TavTraceEnabled() {
    const char* value = std::getenv("TAVIRO_TRACE");
    return value != nullptr && *value != 0;
}

void TavTraceText(const std::wstring& text) {
    const char* value = std::getenv("TAVIRO_TRACE");
    if (value == nullptr || *value == 0) return;
    std::string bytes;
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    if (n > 0) {
        bytes.resize((size_t)n);
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), bytes.data(), n, nullptr, nullptr);
    }
    const std::string target = value;
    TraceLog& log = Log();
    std::lock_guard<std::mutex> guard(log.lock);
    if (target.find('/') == std::string::npos) {
        WriteAll(2, bytes);
        return;
    }
    if (log.fd < 0 || log.path != target) {
        if (log.fd >= 0) ::close(log.fd);
        log.path = target;
        log.fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0600);
    }
    // A log that cannot be written loses the trace, never the program.
    if (log.fd >= 0) WriteAll(log.fd, bytes);
}

void AfxTrace(LPCTSTR format, ...) {
    if (!TavTraceEnabled()) return;
    va_list ap;
    va_start(ap, format);
    std::wstring text = TavFmt::FormatWV(format, ap);
    va_end(ap);
    TavTraceText(text);
}
