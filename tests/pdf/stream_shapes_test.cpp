// Streams other readers read and the engine must read too: object streams
// of a wrong type with comments in their header, deflated data cut or
// followed by other bytes, encrypted files with a broken "/ID" or with
// their objects in encrypted object streams.
#include "PdfTestSupport.h"
#include "tests/TestPaths.h"

#include <regex>
#include <zlib.h>

using namespace PdfTest;

namespace {

class StreamShapesTest : public TempDir {
public:
    std::string Where(const std::string& name) const { return Path(name); }

protected:
    void SetUp() override {
        TempDir::SetUp();
        ASSERT_TRUE(HaveTool("qpdf") && HaveTool("pdfinfo")) << "qpdf and pdfinfo are needed (tools/deps.sh)";
    }
    static std::string Seed(const std::string& name) {
        const std::string bytes = ReadAll(std::string(taviro_test::kSourceDir) + "/tests/pdf/fuzz/seeds/" + name + ".pdf");
        EXPECT_FALSE(bytes.empty()) << name;
        return bytes;
    }
    // The target as qpdf reads it, decrypted and uncompressed.
    std::string Decrypted() {
        return RunCommand("qpdf --qdf --decrypt --object-streams=disable '" + Path("target.pdf") + "' -").output;
    }
    // Repairs the bytes and checks the result reads cleanly with its pages.
    void ExpectRepaired(const std::string& source, int pages, const std::string& what) {
        const Run run = Repair(source);
        ASSERT_TRUE(run.result) << what << ": " << run.error.GetString();
        EXPECT_TRUE(QpdfClean(Path("target.pdf"))) << what;
        EXPECT_EQ(PdfinfoPages(Path("target.pdf")), pages) << what;
    }
};

// Pages 3 and 4 in an unfiltered object stream of the given type, the
// header's lines as given ("%d" stands for the second object's offset).
std::string CommentedObjectStream(const std::string& type, const std::string& headerForm) {
    const std::string page3 = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>";
    const std::string page4 = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>";
    std::string header = headerForm;
    header.replace(header.find("%d"), 2, std::to_string(page3.size() + 1));
    const std::string data = header + page3 + " " + page4;
    return "%PDF-1.5\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
           "2 0 obj\n<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>\nendobj\n"
           "5 0 obj\n<< " + type + " /N 2 /First " + std::to_string(header.size()) + " /Length " +
           std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream\nendobj\n%%EOF\n";
}

}  // namespace

TEST_F(StreamShapesTest, CommentsInAnObjectStreamsHeaderAreWhiteSpace) {
    const struct {
        const char* type;
        const char* header;
    } cases[] = {
        {"/Type /Potato", "3 0\n% 2\n4 %d\n% 2\n"},
        {"/Type /Potato", "3 0 4 %d\n% 2\n"},
        {"/Type /ObjStm", "3 0 % 2\n4 %d % 2\n"},
    };
    for (const auto& c : cases) ExpectRepaired(CommentedObjectStream(c.type, c.header), 2, std::string(c.type) + " " + c.header);
    // A comment does not make a list of pairs of other bytes.
    const Run run = Repair(CommentedObjectStream("/Type /Potato", "3 0 % 2\n4 X %d\n"));
    EXPECT_FALSE(run.result);
}

namespace {

// The seed of two pages, encrypted by qpdf (with an empty user password
// unless one is given).
std::string EncryptedSeed(StreamShapesTest* test, const std::string& plain, const std::string& cipher,
                          const std::string& objectStreams, const std::string& user = "") {
    const std::string in = test->Where("plain.pdf"), out = test->Where("encrypted.pdf");
    WriteAll(in, plain);
    const Command made = RunCommand("qpdf --allow-weak-crypto --encrypt '" + user + "' owner " + cipher +
                                    " -- --object-streams=" + objectStreams + " '" + in + "' '" + out + "'");
    EXPECT_TRUE(made.status == 0 || made.status == 3) << made.output;  // 3: written, with warnings
    return ReadAll(out);
}

}  // namespace

TEST_F(StreamShapesTest, ObjectsInEncryptedObjectStreamsAreReadWithTheEmptyPasswordsKey) {
    std::string plain = Seed("damaged-values");
    plain.replace(plain.find("/Direction /L2R"), 15, "/Direction /L2R /Title (Two pages)");
    for (const char* cipher : {"128 --use-aes=y", "256", "128 --use-aes=n", "40"}) {
        const std::string source = EncryptedSeed(this, plain, cipher, "generate");
        ASSERT_NE(source.find("/ObjStm"), std::string::npos) << cipher;
        ExpectRepaired(source, 2, cipher);
        // The strings of an object from a stream, and of the catalog
        // written under a new number, read as they were.
        const std::string decrypted = Decrypted();
        EXPECT_NE(decrypted.find("/Title (Two pages)"), std::string::npos) << cipher;
        EXPECT_NE(decrypted.find("/Lang (en-GB)"), std::string::npos) << cipher;
    }
}

TEST_F(StreamShapesTest, TheIdTheKeyWasMadeWithIsKept) {
    std::string plain = Seed("damaged-values");
    plain.replace(plain.find("/Direction /L2R"), 15, "/Direction /L2R /Title (Two pages)");
    for (const char* cipher : {"128 --use-aes=n", "128 --use-aes=y"}) {
        const std::string encrypted = EncryptedSeed(this, plain, cipher, "disable");
        std::smatch id;
        ASSERT_TRUE(std::regex_search(encrypted, id, std::regex("/ID \\[(<[0-9a-f]+>)(<[0-9a-f]+>)\\]")));
        std::string first = id.str(1).substr(1, id.str(1).size() - 2);
        for (char& c : first) c = (char)toupper((unsigned char)c);
        // The array in an object of its own; on a line of its own; lost,
        // with an earlier trailer's array before it.
        const std::string broken[] = {"/ID 99 0 R", "/ID\n" + id.str(0).substr(4), "/ID (none)"};
        for (const std::string& value : broken) {
            std::string source = encrypted;
            source.replace((size_t)id.position(0), (size_t)id.length(0), value);
            if (value == "/ID 99 0 R")
                source.insert(source.rfind("\nxref\n") + 1, "99 0 obj\n[" + id.str(1) + id.str(2) + "]\nendobj\n");
            if (value == "/ID (none)")
                source.insert(source.find("1 0 obj"), "% trailer << /ID [" + id.str(1) + id.str(2) + "] >>\n");
            const std::string what = std::string(cipher) + " " + value;
            ExpectRepaired(source, 2, what);
            const Run run = Repair(source);
            EXPECT_NE(run.target.find("/ID [<" + first + ">"), std::string::npos) << what;
            const std::string decrypted = Decrypted();
            EXPECT_NE(decrypted.find("/Title (Two pages)"), std::string::npos) << what;
            EXPECT_NE(decrypted.find("/Lang (en-GB)"), std::string::npos) << what;
        }
    }
    {
        // With a user password the key is not known: the object the value
        // names still gives the "/ID".
        std::string source = EncryptedSeed(this, plain, "128 --use-aes=y", "disable", "user");
        std::smatch id;
        ASSERT_TRUE(std::regex_search(source, id, std::regex("/ID \\[(<[0-9a-f]+>)(<[0-9a-f]+>)\\]")));
        const std::string array = "[" + id.str(1) + id.str(2) + "]";
        std::string first = id.str(1);
        for (char& c : first) c = (char)toupper((unsigned char)c);
        source.replace((size_t)id.position(0), (size_t)id.length(0), "/ID 99 0 R");
        source.insert(source.rfind("\nxref\n") + 1, "99 0 obj\n" + array + "\nendobj\n");
        const Run run = Repair(source);
        ASSERT_TRUE(run.result);
        EXPECT_NE(run.target.find("/ID [" + first), std::string::npos);
        const Command check = RunCommand("qpdf --password=user --check '" + Path("target.pdf") + "'");
        EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos) << check.output;
    }
}

namespace {

std::string DeflateForShapes(const std::string& text) {
    uLongf size = compressBound((uLong)text.size());
    std::string out(size, '\0');
    compress2((Bytef*)&out[0], &size, (const Bytef*)text.data(), (uLong)text.size(), 9);
    out.resize(size);
    return out;
}

std::string InflateForShapes(const std::string& data) {
    std::string out(1 << 20, '\0');
    uLongf size = (uLongf)out.size();
    uncompress((Bytef*)&out[0], &size, (const Bytef*)data.data(), (uLong)data.size());
    out.resize(size);
    return out;
}

}  // namespace

TEST_F(StreamShapesTest, DeflatedContentsThatAreCutAreWrittenAsWhatInflates) {
    // Page 3's deflated contents (object 5): their text cut inside a string
    // and deflated whole (kept whole); their data cut at half, with other bytes after
    // them or without; "/Length" right each time.
    const std::string fixture = Seed("deflate-cut");
    const size_t data = fixture.find("stream\n", fixture.find("5 0 obj")) + 7;
    const size_t length = fixture.find("\nendstream", data) - data;
    const std::string raw = fixture.substr(data, length);
    const std::string text = InflateForShapes(raw);
    const size_t line3 = text.find("(Line 3");
    ASSERT_NE(line3, std::string::npos);
    const std::string filler = std::string(length, '%').replace(0, 24, "% bytes of another file\n");
    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"text cut in a string", DeflateForShapes(text.substr(0, line3 + 4))},
        {"data cut, other bytes after", raw.substr(0, length / 2) + filler.substr(0, length - length / 2)},
        {"data cut", raw.substr(0, length / 2)},
    };
    for (const auto& c : cases) {
        std::string source = fixture;
        source.replace(data, length, c.data);
        const size_t key = source.find("/Length 362");
        ASSERT_NE(key, std::string::npos);
        source.replace(key, 11, "/Length " + std::to_string(c.data.size()));
        const bool whole = c.data.size() != length / 2 && c.data.size() != length;
        if (whole) {
            // Data that inflate to their end are whole: their text may go
            // on in the page's next stream, so it is kept as it is (readers
            // report the open string, as they do in the source).
            const Run run = Repair(source);
            ASSERT_TRUE(run.result) << c.what;
            EXPECT_EQ(PdfinfoPages(Path("target.pdf")), 2) << c.what;
        } else {
            ExpectRepaired(source, 2, c.what);
        }
        const std::string decoded =
            RunCommand("qpdf --show-object=5 --filtered-stream-data '" + Path("target.pdf") + "'").output;
        EXPECT_GT(decoded.size(), 40u) << c.what;
        EXPECT_EQ(text.substr(0, decoded.size()), decoded) << c.what;
        if (whole) EXPECT_EQ(decoded, text.substr(0, line3 + 4)) << c.what;
    }
}

TEST_F(StreamShapesTest, EncryptedDeflatedContentsThatAreCutAreWrittenAsWhatInflates) {
    // The contents of "deflate-cut" (as repaired) encrypted (RC4, AES):
    // page 3's data cut at half (a whole number of blocks), "/Length"
    // right; or the rest of them text of another file.
    const Run repaired = Repair(Seed("deflate-cut"));
    ASSERT_TRUE(repaired.result);
    for (const char* cipher : {"128 --use-aes=n", "128 --use-aes=y", "256"}) {
        const std::string encrypted = EncryptedSeed(this, repaired.target, cipher, "disable");
        for (const bool tail : {false, true}) {
            const std::regex head("\n(\\d+) 0 obj\n<< /Filter /FlateDecode /Length (\\d+) >>\nstream\n");
            std::string source, text;
            for (std::sregex_iterator m(encrypted.begin(), encrypted.end(), head), e; m != e && source.empty(); ++m) {
                text = RunCommand("qpdf --show-object=" + (*m)[1].str() + " --filtered-stream-data '" +
                                  Where("encrypted.pdf") + "'").output;
                if (text.find("(Line 40 of") == std::string::npos) continue;
                const size_t length = std::stoul((*m)[2]);
                const size_t cut = length / 2 / 16 * 16;
                source = encrypted;
                const size_t data = (size_t)(m->position(0) + m->length(0));
                std::string other = encrypted.substr(data, cut);
                if (tail) other += std::string(length - cut, '%').replace(0, 24, "% bytes of another file\n");
                source.replace(data, length, other);
                const size_t key = source.find("/Length " + (*m)[2].str(), (size_t)m->position(0));
                source.replace(key, 8 + (*m)[2].length(), "/Length " + std::to_string(other.size()));
            }
            const std::string what = std::string(cipher) + (tail ? ", bytes after" : "");
            ASSERT_FALSE(source.empty()) << what;
            ExpectRepaired(source, 2, what);
            // What inflates, up to its last whole token.
            const std::string decoded = Decrypted();
            const size_t line0 = decoded.find("BT /F1 12 Tf 20 10 Td (Line 0");
            ASSERT_NE(line0, std::string::npos) << what;
            const size_t end = decoded.find("endstream", line0);
            ASSERT_NE(end, std::string::npos) << what;
            const std::string kept = decoded.substr(line0, end - line0);
            EXPECT_GT(kept.size(), 100u) << what;
            EXPECT_LT(kept.size(), text.size()) << what;
            EXPECT_EQ(text.substr(0, kept.size() - 1), kept.substr(0, kept.size() - 1)) << what;
        }
    }
}
