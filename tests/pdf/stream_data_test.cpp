// A stream's bytes are never lost: data that inflate only in part are
// written again only when they were cut short; encrypted data and data
// under another filter are copied as they are, with their true length.
#include "PdfTestSupport.h"
#include "bench/pdf/PdfGenerator.h"
#include "tests/TestPaths.h"

#include <regex>
#include <zlib.h>

using namespace PdfTest;

namespace {

class StreamDataTest : public TempDir {
protected:
    void SetUp() override {
        TempDir::SetUp();
        ASSERT_TRUE(HaveTool("qpdf") && HaveTool("pdfinfo")) << "qpdf and pdfinfo are needed (tools/deps.sh)";
    }
    static std::string Fixture(const std::string& name) {
        const std::string bytes = ReadAll(std::string(taviro_test::kSourceDir) + "/tests/pdf/fuzz/seeds/" + name + ".pdf");
        EXPECT_FALSE(bytes.empty()) << name;
        return bytes;
    }
    // The decoded data of the stream object, as qpdf reads them.
    static std::string Decoded(const std::string& path, int number) {
        const Command c =
            RunCommand("qpdf --show-object=" + std::to_string(number) + " --filtered-stream-data '" + path + "'");
        EXPECT_EQ(c.status, 0) << path << " " << number << ": " << c.output;
        return c.output;
    }
    // The raw data of the last stream object with the number in the bytes.
    static std::string RawData(const std::string& pdf, int number) {
        const std::string head = "\n" + std::to_string(number) + " 0 obj";
        const size_t at = pdf.rfind(head);
        if (at == std::string::npos) return "(no object)";
        size_t data = pdf.find("stream", at);
        data += pdf[data + 6] == '\r' ? 8 : 7;
        size_t end = pdf.find("endstream", data);
        if (end == std::string::npos) return "(no endstream)";
        if (pdf[end - 1] == '\n') --end;
        if (pdf[end - 1] == '\r') --end;
        return pdf.substr(data, end - data);
    }
    // Replaces the value after "/Length " in the dictionary of object N.
    static void SetLength(std::string& pdf, int number, const std::string& value) {
        const size_t at = pdf.find("\n" + std::to_string(number) + " 0 obj");
        ASSERT_NE(at, std::string::npos) << number;
        const size_t key = pdf.find("/Length ", at) + 8;
        size_t end = key;
        while (isdigit((unsigned char)pdf[end])) ++end;
        pdf.replace(key, end - key, value);
    }
};

std::string DeflatedBytes(const std::string& text) {
    uLongf size = compressBound((uLong)text.size());
    std::string out(size, '\0');
    compress2((Bytef*)&out[0], &size, (const Bytef*)text.data(), (uLong)text.size(), 9);
    out.resize(size);
    return out;
}

std::string Inflated(const std::string& data) {
    std::string out(1 << 20, '\0');
    uLongf size = (uLongf)out.size();
    EXPECT_EQ(uncompress((Bytef*)&out[0], &size, (const Bytef*)data.data(), (uLong)data.size()), Z_OK);
    out.resize(size);
    return out;
}

}  // namespace

TEST_F(StreamDataTest, EncryptedStreamsKeepTheirBytesWhateverTheirLength) {
    // Two pages whose contents are deflated and encrypted.
    WriteAll(Path("plain.pdf"), Fixture("damaged-values"));
    const char* ciphers[] = {"40", "128 --use-aes=n", "128 --use-aes=y", "256"};
    for (const char* cipher : ciphers) {
        // Keys are fresh each time. Data whose last byte is a CR or LF cannot
        // be told from a line end before "endstream" once the length is
        // lost: such files are made again.
        std::string encrypted;
        std::vector<int> streams;
        for (int attempt = 0; attempt < 16; ++attempt) {
            const Command made = RunCommand(std::string("qpdf --allow-weak-crypto --encrypt '' owner ") + cipher +
                                            " -- --object-streams=disable --compress-streams=y '" +
                                            Path("plain.pdf") + "' '" + Path("encrypted.pdf") + "'");
            ASSERT_EQ(made.status, 0) << made.output;
            encrypted = ReadAll(Path("encrypted.pdf"));
            streams.clear();
            const std::regex head("\n(\\d+) 0 obj\n<< /Length (\\d+) /Filter /FlateDecode >>\nstream\n");
            bool endsInLineEnd = false;
            for (std::sregex_iterator m(encrypted.begin(), encrypted.end(), head), e; m != e; ++m) {
                streams.push_back(std::stoi((*m)[1]));
                const size_t last = (size_t)(m->position(0) + m->length(0)) + std::stoul((*m)[2]) - 1;
                endsInLineEnd = endsInLineEnd || (last < encrypted.size() &&
                                                 (encrypted[last] == '\r' || encrypted[last] == '\n'));
            }
            if (!endsInLineEnd) break;
        }
        ASSERT_EQ(streams.size(), 2u) << cipher;
        std::vector<std::string> contents;
        for (int number : streams) contents.push_back(Decoded(Path("encrypted.pdf"), number));
        ASSERT_NE(contents[0].find("(Hello) Tj"), std::string::npos) << cipher;
        const struct {
            const char* what;
            std::string lengths[2];
            bool blank;
        } damages[] = {
            {"indirect lengths", {"20 0 R", "21 0 R"}, false},
            {"wrong lengths", {"9", "99"}, false},
            {"indirect and wrong, table blanked", {"20 0 R", "7"}, true},
        };
        for (const auto& d : damages) {
            std::string source = encrypted;
            SetLength(source, streams[0], d.lengths[0]);
            SetLength(source, streams[1], d.lengths[1]);
            if (d.blank) source = PdfGen::BlankXref(source);
            const Run run = Repair(source);
            ASSERT_TRUE(run.result) << cipher << ", " << d.what;
            EXPECT_TRUE(QpdfClean(Path("target.pdf"))) << cipher << ", " << d.what;
            EXPECT_EQ(PdfinfoPages(Path("target.pdf")), 2) << cipher << ", " << d.what;
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(RawData(run.target, streams[i]), RawData(encrypted, streams[i])) << cipher << ", " << d.what;
                EXPECT_EQ(Decoded(Path("target.pdf"), streams[i]), contents[i]) << cipher << ", " << d.what;
            }
        }
    }
}

TEST_F(StreamDataTest, DataThatDoNotInflateFromTheirStartAreCopied) {
    // Content stream 5 says "/FlateDecode" and its "/Length" is wrong; its
    // data are text, hexadecimal text of another filter, or deflated data
    // behind two stray bytes.
    const std::string text = "BT /F1 12 Tf 20 100 Td (Hello) Tj ET";
    std::string hex;
    for (unsigned char c : DeflatedBytes(text)) {
        char two[3];
        snprintf(two, sizeof two, "%02x", c);
        hex += two;
    }
    const std::string datas[] = {text, hex + ">", "\x01\x02" + DeflatedBytes(text)};
    for (const std::string& data : datas) {
        std::string source = Fixture("damaged-values");
        const size_t at = source.find("5 0 obj\n<< /Length 36 >>\nstream\n");
        ASSERT_NE(at, std::string::npos);
        const size_t from = at + 32, to = source.find("\nendstream", from);
        source.replace(from, to - from, data);
        source.replace(at, 24, "5 0 obj\n<< /Length 7 /Filter /FlateDecode >>");
        const Run run = Repair(source);
        ASSERT_TRUE(run.result);
        EXPECT_EQ(PdfinfoPages(Path("target.pdf")), 2);
        EXPECT_EQ(RawData(run.target, 5), data);
        EXPECT_NE(run.target.find("/Length " + std::to_string(data.size()) + " /Filter /FlateDecode"), std::string::npos);
    }
}

TEST_F(StreamDataTest, DeflatedDataCutByZerosAreDeflatedAgain) {
    // Page 3's deflated contents (object 5), their end, "endobj" and the
    // next object's start taken by a block of zeros: what inflates before
    // the zeros is kept.
    const std::string fixture = Fixture("deflate-cut");
    const std::string whole = Inflated(RawData(fixture, 5));
    ASSERT_GT(whole.size(), 3000u);
    std::string source = fixture;
    const size_t data = source.find("stream\n", source.find("5 0 obj")) + 7;
    const size_t next = source.find("6 0 obj");
    ASSERT_LT(data + 150, next);
    source.replace(data + 150, next + 4 - (data + 150), std::string(next + 4 - (data + 150), '\0'));
    const Run run = Repair(source);
    ASSERT_TRUE(run.result);
    EXPECT_TRUE(QpdfClean(Path("target.pdf")));
    const std::string cut = Decoded(Path("target.pdf"), 5);
    EXPECT_GT(cut.size(), 150u);
    EXPECT_LT(cut.size(), whole.size());
    EXPECT_EQ(whole.substr(0, cut.size()), cut);
}

TEST_F(StreamDataTest, UnfilteredDataCutInsideATokenEndAtTheLastWholeOne) {
    // Content stream 5 loses its "endstream" and "endobj" (a block of
    // zeros, or nothing, before the next object) in the middle of a token;
    // data whose tokens are all whole are copied as they are.
    const struct {
        const char* what;
        std::string data;
        std::string kept;
    } cases[] = {
        {"string", "BT /F1 12 Tf 20 100 Td (He" + std::string(20, '\0'), "BT /F1 12 Tf 20 100 Td"},
        {"hexadecimal string", "BT /F1 12 Tf 20 100 Td <48656", "BT /F1 12 Tf 20 100 Td"},
        {"array", "BT /F1 12 Tf 20 100 Td [(He) 120 (llo", "BT /F1 12 Tf 20 100 Td"},
        {"string in parentheses", "BT /F1 12 Tf 20 100 Td (a (b) \\) c", "BT /F1 12 Tf 20 100 Td"},
        {"inline image", "q 1 0 0 1 0 0 cm BI /W 4 /H 4 /BPC 8 /CS /G ID \x80\x81 EX", "q 1 0 0 1 0 0 cm"},
        {"whole tokens", "BT /F1 12 Tf 20 100 Td (Hello) Tj ET", "BT /F1 12 Tf 20 100 Td (Hello) Tj ET"},
        {"whole inline image", "q BI /W 1 /H 1 /BPC 8 /CS /G ID \x80 EI Q", "q BI /W 1 /H 1 /BPC 8 /CS /G ID \x80 EI Q"},
    };
    for (const auto& c : cases) {
        std::string source = Fixture("damaged-values");
        const size_t at = source.find("5 0 obj\n<< /Length 36 >>\nstream\n");
        ASSERT_NE(at, std::string::npos);
        const size_t from = at + 32, to = source.find("endobj", from) + 6;
        source.replace(from, to - from, c.data);
        const Run run = Repair(source);
        ASSERT_TRUE(run.result) << c.what;
        EXPECT_TRUE(QpdfClean(Path("target.pdf"))) << c.what;
        EXPECT_EQ(PdfinfoPages(Path("target.pdf")), 2) << c.what;
        EXPECT_EQ(RawData(run.target, 5), c.kept) << c.what;
    }
}
