// The standard security handler: the file key from the empty user
// password, and the decryption and encryption of one object's bytes.
#include "Decryption.h"

#include <nettle/aes.h>
#include <nettle/arcfour.h>
#include <nettle/cbc.h>
#include <nettle/md5.h>
#include <nettle/sha2.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace BrevantPdf {

namespace {

// Turns the bytes of an encryption dictionary into settings, derives the file key that the empty
// user password gives, and uses that key to decrypt or encrypt the streams and strings of single
// objects. ReadEncryptionDictionary comes first: Reader parses the bytes into a tree of Value
// nodes, from which the EncryptionInfo is filled that FileKeyForEmptyPassword then hashes and
// checks. The caller passes the resulting key to DecryptBytes, EncryptBytes or ResealStrings,
// which derive the key of one object from it through ObjectKey. No state is kept between calls, so
// method, file key and object number are handed over each time. StringTokenEnd and StringBytes
// serve both the dictionary parser and the resealing of strings.
bool White(BYTE c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
// strchr also finds the terminating zero of its list, so a zero byte has to be ruled out
// separately; it counts as white space instead.
bool Delimiter(BYTE c) { return strchr("()<>[]{}/%", c) != nullptr && c != 0; }
int HexValue(BYTE c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A value of the encryption dictionary: what the handler reads of it.
struct Value {
    enum Kind { kNull, kNumber, kName, kString, kDict, kArray, kWord } kind = kNull;
    std::string text;  // a number's or word's text, a name (with "/"), a string's bytes
    std::map<std::string, std::shared_ptr<Value>> dict;
    std::vector<std::shared_ptr<Value>> array;

    // Keys are stored with their slash, so callers ask for "/V", not "V". The pointer belongs to
    // this value and is null when the key is absent.
    const Value* Get(const char* key) const {
        auto it = dict.find(key);
        return it == dict.end() ? nullptr : it->second.get();
    }
    // strtol stops at the first character that is no digit, so "12.7" gives 12. The fallback is
    // for values of another kind, not for odd number text.
    LONG Number(LONG fallback) const { return kind == kNumber ? strtol(text.c_str(), nullptr, 10) : fallback; }
};

// A recursive descent parser over a buffer it does not own; the bytes must outlive the reader. The
// position m_i only moves forward, except where a number looks ahead for a reference.
class Reader {
public:
    Reader(const BYTE* b, int n) : m_b(b), m_n(n) {}

    // The result is never a null pointer: where nothing can be read it is a value of kind kNull,
    // so callers may test the kind at once.
    std::shared_ptr<Value> Parse(int depth = 0) {
        Skip();
        auto v = std::make_shared<Value>();
        // The depth limit bounds the recursion on deeply nested input. Nothing is consumed in this
        // case, and the loops of the callers have to move on themselves.
        if (m_i >= m_n || depth > 32) return v;
        const BYTE c = m_b[m_i];
        if (c == '<' && m_i + 1 < m_n && m_b[m_i + 1] == '<') {
            m_i += 2;
            v->kind = Value::kDict;
            for (;;) {
                Skip();
                if (m_i >= m_n) break;
                if (m_b[m_i] == '>' && m_i + 1 < m_n && m_b[m_i + 1] == '>') {
                    m_i += 2;
                    break;
                }
                if (m_b[m_i] != '/') {
                    ++m_i;  // no key: passed over
                    continue;
                }
                const std::string key = Word();
                // A key that occurs twice keeps its last value.
                v->dict[key] = Parse(depth + 1);
            }
        } else if (c == '[') {
            ++m_i;
            v->kind = Value::kArray;
            for (;;) {
                Skip();
                if (m_i >= m_n) break;
                if (m_b[m_i] == ']') {
                    ++m_i;
                    break;
                }
                const int at = m_i;
                v->array.push_back(Parse(depth + 1));
                // A value nested too deep is returned without moving the position; without this
                // step the loop would never end.
                if (m_i == at) ++m_i;
            }
        } else if (c == '(' || c == '<') {
            const int end = StringTokenEnd(m_b, m_n, m_i);
            // A string that does not close takes the rest of the buffer.
            const int to = end < 0 ? m_n : end;
            v->kind = Value::kString;
            v->text = StringBytes(m_b + m_i, (size_t)(to - m_i));
            m_i = to;
        } else if (c == '/') {
            v->kind = Value::kName;
            v->text = Word();
        } else {
            v->text = Word();
            // A stray delimiter such as ")" gives an empty word. It is stepped over so that
            // parsing goes on, and the value stays kNull.
            if (v->text.empty()) {
                ++m_i;
            } else if (strchr("+-.0123456789", v->text[0]) != nullptr) {
                v->kind = Value::kNumber;
                // "N G R" stays the number N: the handler reads none.
                const int save = m_i;
                Skip();
                // For "12 0 R" the word is "0" and the R is consumed too. For "128 /V 4" the word
                // is "/V", no R follows, and the position returns to just behind 128 so that the
                // key is read again as a key.
                const std::string g = Word();
                Skip();
                if (g.empty() || m_i >= m_n || m_b[m_i] != 'R') m_i = save;
                else ++m_i;
            } else {
                v->kind = Value::kWord;
            }
        }
        return v;
    }

private:
    void Skip() {
        while (m_i < m_n) {
            if (White(m_b[m_i])) {
                ++m_i;
            } else if (m_b[m_i] == '%') {
                while (m_i < m_n && m_b[m_i] != '\r' && m_b[m_i] != '\n') ++m_i;
            } else {
                break;
            }
        }
    }
    // The leading slash stays in the text, which keeps names apart from plain words. At a
    // delimiter other than the slash, or at the end, the word is empty and the position stays.
    std::string Word() {
        const int from = m_i;
        if (m_i < m_n && m_b[m_i] == '/') ++m_i;
        while (m_i < m_n && !White(m_b[m_i]) && !Delimiter(m_b[m_i])) ++m_i;
        return std::string((const char*)m_b + from, (size_t)(m_i - from));
    }

    const BYTE* m_b;
    int m_n;
    int m_i = 0;
};

// Resolves in three steps: the name in filterName, the entry of that name under "/CF", and its
// "/CFM". A gap in this chain means no encryption, while a "/CFM" of another name gives
// kCryptUnknown, which DecryptBytes refuses and EncryptBytes answers with the plain bytes.
CryptMethod MethodOf(const Value& dict, const Value* filterName) {
    // "/StmF" or "/StrF": a crypt filter of "/CF" by name, "/Identity" none.
    if (filterName == nullptr) return kCryptNone;  // no entry: the identity filter
    if (filterName->kind != Value::kName || filterName->text == "/Identity") return kCryptNone;
    const Value* filters = dict.Get("/CF");
    const Value* filter = filters != nullptr ? filters->Get(filterName->text.c_str()) : nullptr;
    const Value* cfm = filter != nullptr ? filter->Get("/CFM") : nullptr;
    if (cfm == nullptr || cfm->text == "/None") return kCryptNone;
    if (cfm->text == "/V2") return kCryptRC4;
    if (cfm->text == "/AESV2") return kCryptAESV2;
    if (cfm->text == "/AESV3") return kCryptAESV3;
    return kCryptUnknown;
}

const BYTE kPadding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                           0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                           0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

std::string Md5(const std::string& bytes) {
    md5_ctx c;
    md5_init(&c);
    md5_update(&c, bytes.size(), (const uint8_t*)bytes.data());
    std::string out(MD5_DIGEST_SIZE, '\0');
    md5_digest(&c, MD5_DIGEST_SIZE, (uint8_t*)&out[0]);
    return out;
}

// RC4 combines the bytes with a key stream, so the same call encrypts and decrypts. The state is
// set up anew each time, and every call starts at the beginning of the stream.
std::string Rc4(const std::string& key, const std::string& bytes) {
    arcfour_ctx c;
    arcfour_set_key(&c, key.size(), (const uint8_t*)key.data());
    std::string out(bytes.size(), '\0');
    arcfour_crypt(&c, bytes.size(), (uint8_t*)&out[0], (const uint8_t*)bytes.data());
    return out;
}

// Any value of bits other than 256 and 384 gives SHA-512. The digest is 32, 48 or 64 raw bytes.
std::string Sha(int bits, const std::string& bytes) {
    if (bits == 256) {
        sha256_ctx c;
        sha256_init(&c);
        sha256_update(&c, bytes.size(), (const uint8_t*)bytes.data());
        std::string out(SHA256_DIGEST_SIZE, '\0');
        sha256_digest(&c, SHA256_DIGEST_SIZE, (uint8_t*)&out[0]);
        return out;
    }
    if (bits == 384) {
        sha384_ctx c;
        sha384_init(&c);
        sha384_update(&c, bytes.size(), (const uint8_t*)bytes.data());
        std::string out(SHA384_DIGEST_SIZE, '\0');
        sha384_digest(&c, SHA384_DIGEST_SIZE, (uint8_t*)&out[0]);
        return out;
    }
    sha512_ctx c;
    sha512_init(&c);
    sha512_update(&c, bytes.size(), (const uint8_t*)bytes.data());
    std::string out(SHA512_DIGEST_SIZE, '\0');
    sha512_digest(&c, SHA512_DIGEST_SIZE, (uint8_t*)&out[0]);
    return out;
}

// AES in cipher block chaining, no padding; the bytes a multiple of 16.
std::string AesCbc(bool encrypt, const std::string& key, const std::string& iv, const std::string& bytes) {
    std::string out(bytes.size(), '\0');
    // The library overwrites the chaining block as it goes, so it works on a copy and the caller's
    // iv stays as it was.
    uint8_t chain[16];
    memcpy(chain, iv.data(), 16);
    uint8_t* dst = (uint8_t*)&out[0];
    const uint8_t* src = (const uint8_t*)bytes.data();
    if (key.size() == 32) {
        aes256_ctx c;
        if (encrypt) {
            aes256_set_encrypt_key(&c, (const uint8_t*)key.data());
            cbc_encrypt(&c, (nettle_cipher_func*)aes256_encrypt, 16, chain, bytes.size(), dst, src);
        } else {
            aes256_set_decrypt_key(&c, (const uint8_t*)key.data());
            cbc_decrypt(&c, (nettle_cipher_func*)aes256_decrypt, 16, chain, bytes.size(), dst, src);
        }
    } else {
        aes128_ctx c;
        if (encrypt) {
            aes128_set_encrypt_key(&c, (const uint8_t*)key.data());
            cbc_encrypt(&c, (nettle_cipher_func*)aes128_encrypt, 16, chain, bytes.size(), dst, src);
        } else {
            aes128_set_decrypt_key(&c, (const uint8_t*)key.data());
            cbc_decrypt(&c, (nettle_cipher_func*)aes128_decrypt, 16, chain, bytes.size(), dst, src);
        }
    }
    return out;
}

// The hash of a password with a salt, revision 5 or 6 (no owner data).
std::string PasswordHash(int revision, const std::string& password, const std::string& salt) {
    std::string k = Sha(256, password + salt);
    // Revision 5 is the plain salted SHA-256; the rounds below belong to revision 6.
    if (revision < 6) return k;
    for (int round = 0;; ++round) {
        std::string k1;
        const std::string once = password + k;
        // Sixty-four repetitions make the length a multiple of 16 whatever the password's length,
        // as AesCbc requires. With the empty password and a k of 32 bytes it is 2048.
        k1.reserve(once.size() * 64);
        for (int i = 0; i < 64; ++i) k1 += once;
        // The digest of the round before supplies both the key, its first 16 bytes, and the iv,
        // the next 16. Even the shortest digest has the 32 bytes for this.
        const std::string e = AesCbc(true, k.substr(0, 16), k.substr(16, 16), k1);
        // The choice of digest depends on the first 16 bytes as one big-endian number modulo 3. As
        // 256 leaves the remainder 1, the sum of the bytes has the same remainder and no big
        // number is needed.
        int sum = 0;
        for (int i = 0; i < 16; ++i) sum += (BYTE)e[(size_t)i];
        k = Sha(sum % 3 == 0 ? 256 : sum % 3 == 1 ? 384 : 512, e);
        // At least 64 rounds run. After round 63 the loop ends if the last byte is at most 32,
        // after round 64 if it is at most 33, and so on; the limit reaches 255 in the end, so the
        // loop terminates.
        if (round >= 63 && (BYTE)e.back() <= round + 1 - 32) break;
    }
    // The last digest may be 48 or 64 bytes long, but only 32 serve as hash or AES-256 key.
    return k.substr(0, 32);
}

// Mixes the low three bytes of the number and two of the generation, low byte first, into the file
// key, so that each object gets its own key. AESV3 uses the file key unchanged.
std::string ObjectKey(CryptMethod method, const std::string& fileKey, DWORD number, WORD generation) {
    if (method == kCryptAESV3) return fileKey;
    std::string k = fileKey;
    k += (char)(number & 0xFF);
    k += (char)((number >> 8) & 0xFF);
    k += (char)((number >> 16) & 0xFF);
    k += (char)(generation & 0xFF);
    k += (char)((generation >> 8) & 0xFF);
    if (method == kCryptAESV2) k += "sAlT";
    // The key is five bytes longer than the file key, at most 16: a file key of 5 bytes gives 10,
    // one of 16 stays at 16.
    const size_t length = fileKey.size() + 5 < 16 ? fileKey.size() + 5 : 16;
    return Md5(k).substr(0, length);
}

}  // namespace

// The byte at i must be the opening "(" or "<". The result is the index just behind the closing
// character, so "(a(b)c)" at 0 gives 7.
int StringTokenEnd(const BYTE* bytes, int n, int i) {
    if (i >= n) return -1;
    if (bytes[i] == '<') {
        for (int j = i + 1; j < n; ++j)
            if (bytes[j] == '>') return j + 1;
        return -1;
    }
    int nesting = 0;
    for (int j = i; j < n; ++j) {
        // The byte after a backslash is skipped, so that an escaped parenthesis does not change
        // the nesting.
        if (bytes[j] == '\\')
            ++j;
        else if (bytes[j] == '(')
            ++nesting;
        else if (bytes[j] == ')' && --nesting == 0)
            return j + 1;
    }
    return -1;
}

std::string StringBytes(const BYTE* t, size_t n) {
    std::string out;
    if (n == 0) return out;
    if (t[0] == '<') {
        int high = -1;
        for (size_t i = 1; i < n && t[i] != '>'; ++i) {
            const int v = HexValue(t[i]);
            // Anything that is no hexadecimal digit is passed over, white space included.
            if (v < 0) continue;
            if (high < 0) {
                high = v;
            } else {
                out += (char)(high * 16 + v);
                high = -1;
            }
        }
        // An odd last digit counts as if a 0 followed: "<ABC>" gives the bytes AB and C0.
        if (high >= 0) out += (char)(high * 16);
        return out;
    }
    // A literal: escapes, and its line ends read as LF.
    const size_t end = n > 1 && t[n - 1] == ')' ? n - 1 : n;
    for (size_t i = 1; i < end; ++i) {
        const BYTE c = t[i];
        if (c == '\r') {
            out += '\n';
            if (i + 1 < end && t[i + 1] == '\n') ++i;
        } else if (c != '\\') {
            out += (char)c;
        } else if (++i < end) {
            // A backslash that is the last byte before the end never gets here and adds nothing.
            const BYTE e = t[i];
            switch (e) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            // A backslash before a line end joins the lines and gives no byte; CR LF counts as one
            // line end.
            case '\r':
                if (i + 1 < end && t[i + 1] == '\n') ++i;
                break;
            case '\n': break;
            default:
                if (e >= '0' && e <= '7') {
                    int v = e - '0';
                    // Up to two more octal digits are taken: "\1234" is the byte 83 followed by
                    // the character "4". Values above 255 keep their low eight bits, so "\777"
                    // gives 255.
                    for (int k = 0; k < 2 && i + 1 < end && t[i + 1] >= '0' && t[i + 1] <= '7'; ++k) v = v * 8 + (t[++i] - '0');
                    out += (char)(v & 0xFF);
                } else {
                    // An escaped parenthesis or backslash stands for itself, and so does any other
                    // character without a meaning of its own.
                    out += (char)e;
                }
            }
        }
    }
    return out;
}

// Fields are filled as far as possible even when the result is false, so info is only meaningful
// after true.
bool ReadEncryptionDictionary(const BYTE* bytes, int n, EncryptionInfo& info) {
    Reader reader(bytes, n);
    const std::shared_ptr<Value> dict = reader.Parse();
    if (dict->kind != Value::kDict) return false;
    const Value* filter = dict->Get("/Filter");
    info.standard = filter != nullptr && filter->text == "/Standard";
    info.version = dict->Get("/V") ? (int)dict->Get("/V")->Number(0) : 0;
    info.revision = dict->Get("/R") ? (int)dict->Get("/R")->Number(0) : 0;
    const LONG fallback = info.version >= 4 ? 128 : 40;
    const LONG bits = dict->Get("/Length") ? dict->Get("/Length")->Number(fallback) : fallback;
    // A length of 128 bits gives 16 bytes. One outside 40 to 128, or no multiple of 8 such as 100,
    // falls back to 5 bytes.
    info.keyBytes = bits >= 40 && bits <= 128 && bits % 8 == 0 ? (int)(bits / 8) : 5;
    if (info.revision == 2) info.keyBytes = 5;
    info.permissions = dict->Get("/P") ? dict->Get("/P")->Number(0) : 0;
    for (const auto& e : {std::make_pair("/O", &info.owner), std::make_pair("/U", &info.user),
                          std::make_pair("/OE", &info.ownerKey), std::make_pair("/UE", &info.userKey)}) {
        const Value* v = dict->Get(e.first);
        // An entry that is absent or no string leaves its field as it was.
        if (v != nullptr && v->kind == Value::kString) *e.second = v->text;
    }
    const Value* metadata = dict->Get("/EncryptMetadata");
    // Only the word false turns this off; a missing entry counts as true.
    info.encryptMetadata = metadata == nullptr || metadata->text != "false";
    if (info.version >= 4) {
        info.streams = MethodOf(*dict, dict->Get("/StmF"));
        info.strings = MethodOf(*dict, dict->Get("/StrF"));
    } else {
        info.streams = info.strings = kCryptRC4;
    }
    if (info.version >= 5) info.keyBytes = 32;
    return info.standard && info.revision >= 2 && info.revision <= 6 && info.user.size() >= 32;
}

// The key is assigned only after the user entry has confirmed it, so on false the caller's string
// is unchanged.
bool FileKeyForEmptyPassword(const EncryptionInfo& info, const std::string& firstId, std::string& key) {
    if (info.revision >= 5) {
        // The user entry is a hash of 32 bytes, a salt of 8 for checking the password and a salt
        // of 8 for the key that unwraps "/UE".
        if (info.user.size() < 48 || info.userKey.size() < 32) return false;
        if (PasswordHash(info.revision, "", info.user.substr(32, 8)) != info.user.substr(0, 32)) return false;
        const std::string intermediate = PasswordHash(info.revision, "", info.user.substr(40, 8));
        // "/UE" is exactly two AES blocks without padding, decrypted with a zero iv; the 32 bytes
        // that come out are the file key.
        key = AesCbc(false, intermediate, std::string(16, '\0'), info.userKey.substr(0, 32));
        return true;
    }
    // The padded empty password, the owner entry, the permissions and the
    // first "/ID" string.
    std::string input((const char*)kPadding, 32);
    input += info.owner.substr(0, 32);
    const uint32_t p = (uint32_t)info.permissions;
    // The permissions go in as four bytes, low byte first. A negative value is taken modulo 2^32:
    // -44 becomes FFFFFFD4 and adds D4 FF FF FF.
    for (int i = 0; i < 4; ++i) input += (char)((p >> (8 * i)) & 0xFF);
    input += firstId;
    if (info.revision >= 4 && !info.encryptMetadata) input += std::string(4, '\xFF');
    const size_t n = (size_t)info.keyBytes;
    std::string k = Md5(input).substr(0, n);
    // Each of the 50 extra digests runs over the shortened key, not over the full 16 bytes.
    if (info.revision >= 3)
        for (int i = 0; i < 50; ++i) k = Md5(k).substr(0, n);
    // The user entry proves the key.
    if (info.revision == 2) {
        if (Rc4(k, std::string((const char*)kPadding, 32)) != info.user.substr(0, 32)) return false;
    } else {
        std::string x = Md5(std::string((const char*)kPadding, 32) + firstId);
        // Twenty RC4 passes, each with every key byte XORed with the pass number; pass 0 uses the
        // key itself.
        for (int i = 0; i < 20; ++i) {
            std::string round = k;
            for (char& c : round) c = (char)(c ^ i);
            x = Rc4(round, x);
        }
        // Only the first 16 bytes of the user entry are computed from the key in these revisions,
        // so the rest is not compared.
        if (x != info.user.substr(0, 16)) return false;
    }
    key = k;
    return true;
}

bool DecryptBytes(CryptMethod method, const std::string& fileKey, DWORD number, WORD generation, const BYTE* bytes,
                  size_t n, std::string& out) {
    if (method == kCryptNone) {
        out.assign((const char*)bytes, n);
        return true;
    }
    if (method == kCryptUnknown || fileKey.empty()) return false;
    const std::string key = ObjectKey(method, fileKey, number, generation);
    if (method == kCryptRC4) {
        out = Rc4(key, std::string((const char*)bytes, n));
        return true;
    }
    // The first block is the chain's start; the padding says its length.
    if (n < 32) return false;
    // Bytes behind the last whole block are dropped: 50 bytes are 16 of iv, 32 of data and 2
    // ignored.
    const size_t whole = (n - 16) / 16 * 16;
    out = AesCbc(false, key, std::string((const char*)bytes, 16), std::string((const char*)bytes + 16, whole));
    const BYTE pad = (BYTE)out.back();
    // A last byte outside 1 to 16 is not taken as padding and all bytes are kept. A padding of 16
    // in a single block gives an empty result.
    if (pad >= 1 && pad <= 16 && pad <= out.size()) out.resize(out.size() - pad);
    return true;
}

std::string EncryptBytes(CryptMethod method, const std::string& fileKey, DWORD number, WORD generation,
                         const std::string& plain) {
    if (method == kCryptNone || method == kCryptUnknown || fileKey.empty()) return plain;
    const std::string key = ObjectKey(method, fileKey, number, generation);
    if (method == kCryptRC4) return Rc4(key, plain);
    // The chain's start is made from the key and the bytes, so that a run
    // writes the same bytes each time.
    const std::string iv = Md5(key + plain);
    // Padding is always added, a whole block when the length is already a multiple of 16. Twenty
    // bytes get 12 more, and with the iv in front 48 are returned.
    const size_t pad = 16 - plain.size() % 16;
    return iv + AesCbc(true, key, iv, plain + std::string(pad, (char)pad));
}

std::string EncryptStrings(CryptMethod method, const std::string& fileKey, DWORD number, const std::string& value) {
    // With sealed false the source number and generation are not used, so zeros do.
    return ResealStrings(method, fileKey, 0, 0, false, number, value);
}

std::string ResealStrings(CryptMethod method, const std::string& fileKey, DWORD fromNumber, WORD fromGeneration,
                          bool sealed, DWORD number, const std::string& value) {
    if (method == kCryptNone || method == kCryptUnknown || fileKey.empty()) return value;
    const std::string key = ObjectKey(method, fileKey, number, 0);
    const BYTE* b = (const BYTE*)value.data();
    const int n = (int)value.size();
    std::string out;
    int strings = 0;
    for (int i = 0; i < n;) {
        const BYTE c = b[i];
        // Comments are copied whole, since a parenthesis in one would otherwise be taken for the
        // start of a string.
        if (c == '%') {
            const int from = i;
            while (i < n && b[i] != '\r' && b[i] != '\n') ++i;
            out.append(value, (size_t)from, (size_t)(i - from));
            continue;
        }
        // This has to come before the test for strings, or a dictionary's opening would be read as
        // a hexadecimal string.
        if (c == '<' && i + 1 < n && b[i + 1] == '<') {
            out += "<<";
            i += 2;
            continue;
        }
        if (c != '(' && c != '<') {
            out += (char)c;
            ++i;
            continue;
        }
        const int end = StringTokenEnd(b, n, i);
        // A string that does not close is copied as it stands, with all that follows it.
        if (end < 0) {
            out.append(value, (size_t)i, std::string::npos);
            break;
        }
        std::string plain = StringBytes(b + i, (size_t)(end - i));
        // The strings are opened with the key of the old object before they are sealed for the new
        // one. One that DecryptBytes refuses, such as an AES string below 32 bytes, is written as
        // an empty string.
        if (sealed) {
            std::string opened;
            if (!DecryptBytes(method, fileKey, fromNumber, fromGeneration, (const BYTE*)plain.data(), plain.size(), opened))
                opened.clear();
            plain.swap(opened);
        }
        std::string sealedBytes;
        if (method == kCryptRC4) {
            sealedBytes = Rc4(key, plain);
        } else {
            // The chain's start is made from the key, the string's place and
            // its bytes, so that a run writes the same bytes each time.
            std::string iv = Md5(key + std::to_string(strings) + plain);
            const size_t pad = 16 - plain.size() % 16;
            sealedBytes = iv + AesCbc(true, key, iv, plain + std::string(pad, (char)pad));
        }
        // The count goes into the iv above, so equal strings at different places in one value
        // start their chains differently.
        ++strings;
        static const char kHex[] = "0123456789ABCDEF";
        out += '<';
        for (unsigned char s : sealedBytes) {
            out += kHex[s >> 4];
            out += kHex[s & 15];
        }
        out += '>';
        i = end;
    }
    return out;
}

}  // namespace BrevantPdf
