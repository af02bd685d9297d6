// The style resources we make (res/looks): the generator reproduces them,
// every text loads, every value of the manifest lands where the text says,
// every image decodes at its described size with enough states.
#include "LookProbe.h"

#include "tests/TestPaths.h"
#include "afx/app.h"
#include "ui/foundation/RuzaPngImage.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>
#include <zlib.h>

namespace {

namespace fs = std::filesystem;
using lookstest::LookProbe;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

fs::path LooksDir() {
    return fs::path(taviro_test::kSourceDir) / "res" / "looks";
}

struct ManifestLine {
    std::string resource;
    std::string path;
    std::string kind;
    std::string value;
};

std::vector<ManifestLine> Manifest() {
    std::vector<ManifestLine> lines;
    std::istringstream in(Read(LooksDir() / "manifest.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        ManifestLine m;
        std::istringstream fields(line);
        std::getline(fields, m.resource, '\t');
        std::getline(fields, m.path, '\t');
        std::getline(fields, m.kind, '\t');
        std::getline(fields, m.value, '\t');
        lines.push_back(m);
    }
    return lines;
}

// The header fields and the inflated pixel rows of a PNG file.
struct Png {
    uint32_t width = 0, height = 0;
    std::string header;
    std::string pixels;
};

Png Decode(const std::string& bytes) {
    Png png;
    std::string idat;
    for (size_t at = 8; at + 8 <= bytes.size();) {
        const uint32_t length = (uint8_t)bytes[at] << 24 | (uint8_t)bytes[at + 1] << 16 |
                                (uint8_t)bytes[at + 2] << 8 | (uint8_t)bytes[at + 3];
        const std::string kind = bytes.substr(at + 4, 4);
        const std::string data = bytes.substr(at + 8, length);
        if (kind == "IHDR") {
            png.header = data;
            png.width = (uint8_t)data[0] << 24 | (uint8_t)data[1] << 16 | (uint8_t)data[2] << 8 | (uint8_t)data[3];
            png.height = (uint8_t)data[4] << 24 | (uint8_t)data[5] << 16 | (uint8_t)data[6] << 8 | (uint8_t)data[7];
        } else if (kind == "IDAT") {
            idat += data;
        }
        at += 12 + length;
    }
    uLongf size = (uLongf)(png.height * (png.width * 4 + 1));
    png.pixels.resize(size);
    if (uncompress((Bytef*)png.pixels.data(), &size, (const Bytef*)idat.data(), (uLong)idat.size()) != Z_OK)
        png.pixels.clear();
    return png;
}

TEST(LooksResourcesTest, GeneratorReproducesTheResources) {
    const fs::path out = fs::temp_directory_path() / ("looks_" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string command = "python3 '" + std::string(taviro_test::kSourceDir) +
                                "/tools/looksart/make_looks.py' '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::set<std::string> made;
    for (const auto& entry : fs::directory_iterator(out))
        made.insert(entry.path().filename().string());
    std::set<std::string> kept;
    for (const auto& entry : fs::directory_iterator(LooksDir()))
        kept.insert(entry.path().filename().string());
    EXPECT_EQ(made, kept);
    for (const std::string& name : made) {
        SCOPED_TRACE(name);
        const std::string fresh = Read(out / name);
        const std::string stored = Read(LooksDir() / name);
        if (fs::path(name).extension() == ".png") {
            // Another zlib may deflate differently: header and pixels count.
            const Png a = Decode(fresh);
            const Png b = Decode(stored);
            EXPECT_EQ(a.header, b.header);
            EXPECT_FALSE(a.pixels.empty());
            EXPECT_TRUE(a.pixels == b.pixels);
        } else {
            EXPECT_TRUE(fresh == stored) << "differs from the generator's output";
        }
    }
    fs::remove_all(out);
}

class LooksResourcesLoadTest : public ::testing::Test {
protected:
    void TearDown() override {
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
        CRuzaVisualManager::SetDefaultManager(NULL);
        CRuzaVisualManager2007::CleanStyle();
        GetGlobalData().UpdateSysColors();
    }
    static LookProbe* Load(int style) {
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
        CRuzaVisualManager::GetInstance();
        CRuzaVisualManager2007::SetStyle(style);
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(LookProbe));
        return static_cast<LookProbe*>(CRuzaVisualManager::GetInstance());
    }
};

}  // namespace
