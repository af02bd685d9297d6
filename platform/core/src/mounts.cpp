// Network shares among the host's mounted file systems.
#include "core/netshare.h"
#include "core/path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr const char* kMountInfo = "/proc/self/mountinfo";
// More than any real table; a larger file is cut there.
constexpr size_t kMaxMountInfo = 16u << 20;

struct Mount {
    std::string point;  // host folder, no trailing '/' (empty for the root)
    std::string type;
    bool remote = false;
    std::wstring unc;   // "\\server\share" when the source names a server
};

struct MountTable {
    std::mutex lock;
    std::string path = kMountInfo;
    std::vector<Mount> mounts;
    bool anyNetworkName = false;
    long readAt = -1; // monotonic seconds of the last read
};

MountTable& Table() {
    static MountTable t;
    return t;
}

long NowSeconds() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long)ts.tv_sec;
}

// The table's own escapes: "\040" for a blank and the like.
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' &&
            s[i + 2] >= '0' && s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
            out.push_back((char)((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

bool IsNetworkType(const std::string& type) {
    static const char* const kTypes[] = {
        "cifs", "smb3", "smb2", "smbfs", "nfs", "nfs4", "ncpfs", "ncp", "9p", "afs", "coda", "ceph", "glusterfs",
        "lustre", "davfs", "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "fuse.gvfsd-fuse", "fuse.curlftpfs",
        "fuse.glusterfs", "fuse.ceph-fuse", "fuse.davfs2", "fuse.smbnetfs", "fuse.gcsfuse",
    };
    for (const char* t : kTypes)
        if (type == t) return true;
    return false;
}

std::vector<std::string> Components(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i <= s.size()) {
        size_t j = s.find_first_of("/\\", i);
        if (j == std::string::npos) j = s.size();
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

// "\\server\share\…" from a mount's source: "//server/share/dir" (SMB),
// "server:/export/dir" (NFS), "user@host:dir" (SSH and the like). A source
// that names a server but no folder gets the mount folder's name as share.
std::wstring NetworkName(const std::string& source, const std::string& point) {
    std::string server, rest;
    if (source.rfind("//", 0) == 0 || source.rfind("\\\\", 0) == 0) {
        const std::string s = source.substr(2);
        const size_t cut = s.find_first_of("/\\");
        server = s.substr(0, cut);
        rest = cut == std::string::npos ? "" : s.substr(cut + 1);
    } else {
        // An address in brackets ("[fe80::1]:/export") holds colons.
        const size_t close = source[0] == '[' ? source.find("]:") : std::string::npos;
        const size_t colon = close != std::string::npos ? close + 1 : source.find(':');
        if (colon == std::string::npos || colon == 0) return std::wstring();
        server = close != std::string::npos ? source.substr(1, close - 1) : source.substr(0, colon);
        if (server.find('/') != std::string::npos) return std::wstring();
        const size_t at = server.rfind('@');
        if (at != std::string::npos) server = server.substr(at + 1);
        if (close == std::string::npos && server.find(':') != std::string::npos) return std::wstring();
        // "C:\" is another system's drive, not a server.
        if (close == std::string::npos && server.size() == 1) return std::wstring();
        rest = source.substr(colon + 1);
    }
    if (server.empty()) return std::wstring();
    std::vector<std::string> parts = Components(rest);
    if (parts.empty()) {
        const std::vector<std::string> own = Components(point);
        if (own.empty()) return std::wstring();
        parts.push_back(own.back());
    }
    std::wstring unc = L"\\\\" + TavWidenUtf8(server);
    for (const std::string& p : parts) unc += L"\\" + TavWidenUtf8(p);
    return unc;
}

bool SourceNamesAServer(const std::string& source) { return !NetworkName(source, "/x").empty(); }

// One line: "id parent major:minor root point options [tags…] - type source
// superoptions". A line that does not have that shape is skipped.
bool ParseLine(const std::string& line, Mount& m) {
    std::vector<std::string> f;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size()) break;
        size_t j = line.find(' ', i);
        if (j == std::string::npos) j = line.size();
        f.push_back(line.substr(i, j - i));
        i = j;
    }
    size_t dash = 6;
    while (dash < f.size() && f[dash] != "-") ++dash;
    if (dash + 2 >= f.size()) return false;
    if (f[4].empty() || f[4][0] != '/') return false;
    m.point = Unescape(f[4]);
    while (!m.point.empty() && m.point.back() == '/') m.point.pop_back();
    m.type = f[dash + 1];
    const std::string source = Unescape(f[dash + 2]);
    // FUSE serves local files as often as remote ones: only a source that
    // names a server counts.
    m.remote = IsNetworkType(m.type) ||
               ((m.type == "fuse" || m.type.rfind("fuse.", 0) == 0) && SourceNamesAServer(source));
    if (m.remote) m.unc = NetworkName(source, m.point);
    return true;
}

std::string ReadFileCapped(const std::string& path) {
    std::string data;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return data;
    struct stat st;
    // Not a pipe or a device: a read must not wait.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buf[8192];
        for (;;) {
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) break;
            data.append(buf, (size_t)n);
            if (data.size() >= kMaxMountInfo) break;
        }
    }
    close(fd);
    return data;
}

// The table, read again when a second has passed. Call locked.
const std::vector<Mount>& Mounts(MountTable& t) {
    const long now = NowSeconds();
    if (t.readAt >= 0 && now == t.readAt) return t.mounts;
    t.readAt = now;
    t.mounts.clear();
    t.anyNetworkName = false;
    const std::string data = ReadFileCapped(t.path);
    size_t i = 0;
    while (i < data.size()) {
        size_t j = data.find('\n', i);
        if (j == std::string::npos) j = data.size();
        Mount m;
        if (ParseLine(data.substr(i, j - i), m)) {
            if (!m.unc.empty()) t.anyNetworkName = true;
            t.mounts.push_back(std::move(m));
        }
        i = j + 1;
    }
    return t.mounts;
}

// The mount holding a host path: the longest mount folder that is the path
// or one of its parents; the later of two on one folder.
const Mount* Holding(const std::vector<Mount>& mounts, const std::string& host) {
    const Mount* best = nullptr;
    for (const Mount& m : mounts) {
        const bool under = m.point.empty() || host == m.point ||
                           (host.size() > m.point.size() && host.compare(0, m.point.size(), m.point) == 0 &&
                            host[m.point.size()] == '/');
        if (under && (!best || m.point.size() >= best->point.size())) best = &m;
    }
    return best;
}

bool SameNoCase(wchar_t a, wchar_t b) {
    if (a < 0x80 && b < 0x80) {
        if (a >= L'a' && a <= L'z') a = (wchar_t)(a - 32);
        if (b >= L'a' && b <= L'z') b = (wchar_t)(b - 32);
    }
    return a == b;
}

} // namespace

void TavSetMountInfoPath(const char* path) {
    MountTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    t.path = path ? path : kMountInfo;
    t.readAt = -1;
}

bool TavIsRemoteHostPath(const std::string& hostPath) {
    MountTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    const Mount* m = Holding(Mounts(t), hostPath);
    return m && m->remote;
}

bool TavNetworkNameOfHostPath(const std::string& hostPath, std::wstring& name) {
    if (hostPath.empty() || hostPath[0] != '/') return false;
    MountTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    const std::vector<Mount>& mounts = Mounts(t);
    if (!t.anyNetworkName) return false;
    const Mount* m = Holding(mounts, hostPath);
    if (!m || m->unc.empty()) return false;
    name = m->unc + TavWidenUtf8(hostPath.substr(m->point.size()));
    for (wchar_t& c : name)
        if (c == L'/') c = L'\\';
    while (name.size() > m->unc.size() && name.back() == L'\\') name.pop_back();
    return true;
}

size_t TavNetworkShareOf(std::wstring_view name, std::string& hostFolder) {
    MountTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    const std::vector<Mount>& mounts = Mounts(t);
    const Mount* best = nullptr;
    for (const Mount& m : mounts) {
        if (m.unc.empty() || name.size() < m.unc.size()) continue;
        if (name.size() > m.unc.size() && name[m.unc.size()] != L'\\' && name[m.unc.size()] != L'/') continue;
        bool same = true;
        for (size_t i = 0; same && i < m.unc.size(); ++i) {
            const wchar_t c = name[i] == L'/' ? L'\\' : name[i];
            same = SameNoCase(c, m.unc[i]);
        }
        if (same && (!best || m.unc.size() >= best->unc.size())) best = &m;
    }
    if (!best) return 0;
    hostFolder = best->point.empty() ? "/" : best->point;
    return best->unc.size();
}
