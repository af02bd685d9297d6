// rescomp: compiles resource scripts into a C++ source of byte tables that
// registers itself with the program's resource lookup.
//
//   rescomp [-I dir]... [-D NAME[=VALUE]]... -o out.cpp [-d out.d] script...
#include "rescomp.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Reads the command line, compiles the scripts to resources, turns them into C++ source and writes
// it, with a make-style dependency file on request. Both outputs go through writeIfChanged, and
// paths in the dependency file through depEscape. Wrong usage returns 2, a failed compilation or
// write 1.
std::string depEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == ' ' || c == '#') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

// Writes only when the text changed, so that nothing rebuilds needlessly.
bool writeIfChanged(const std::string& path, const std::string& text) {
    // A file that cannot be opened counts as changed. Binary mode keeps the comparison exact to
    // the byte.
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::ostringstream old;
        old << in.rdbuf();
        if (old.str() == text) return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return (bool)out;
}

int usage() {
    std::cerr << "usage: rescomp [-I dir]... [-D NAME[=VALUE]]... -o out.cpp [-d out.d] script...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    rescomp::Options options;
    std::string output, depfile;
    std::vector<std::string> scripts;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Accepts both "-Idir" and "-I dir". The second form advances i, so the loop does not take
        // the value for a script.
        auto value = [&](const char* flag) -> std::string {
            if (a.size() > std::strlen(flag)) return a.substr(std::strlen(flag));
            if (i + 1 >= argc) throw rescomp::Error(std::string(flag) + " needs a value");
            return argv[++i];
        };
        try {
            if (a.rfind("-I", 0) == 0) options.includeDirs.push_back(value("-I"));
            else if (a.rfind("-D", 0) == 0) {
                std::string d = value("-D");
                size_t eq = d.find('=');
                // Splits at the first '=': "A=b=c" defines A as "b=c", and "A" alone gets an empty
                // value.
                options.defines.push_back({d.substr(0, eq), eq == std::string::npos ? "" : d.substr(eq + 1)});
            } else if (a.rfind("-o", 0) == 0) output = value("-o");
            else if (a.rfind("-d", 0) == 0) depfile = value("-d");
            else if (!a.empty() && a[0] == '-') return usage();
            else scripts.push_back(a);
        } catch (const rescomp::Error& e) {
            std::cerr << "rescomp: " << e.what() << "\n";
            return usage();
        }
    }
    if (output.empty() || scripts.empty()) return usage();
    try {
        std::vector<std::string> deps;
        std::vector<rescomp::Resource> resources = rescomp::compileScripts(scripts, options, deps);
        std::string source = rescomp::emitSource(resources, scripts);
        if (!writeIfChanged(output, source)) throw rescomp::Error("cannot write " + output);
        if (!depfile.empty()) {
            std::string d = depEscape(output) + ":";
            // Each dependency goes on a continued line of its own, after the output as the rule's
            // target.
            for (const auto& f : deps) d += " \\\n  " + depEscape(f);
            if (!writeIfChanged(depfile, d + "\n")) throw rescomp::Error("cannot write " + depfile);
        }
    } catch (const rescomp::Error& e) {
        std::cerr << "rescomp: " << e.what() << "\n";
        // Removes the output even when only the dependency file failed, so a later build cannot
        // take an old source for a current one.
        std::remove(output.c_str());
        return 1;
    }
    return 0;
}
