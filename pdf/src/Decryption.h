// The standard security handler of an encrypted source, as far as the
// rebuild needs it: the file key that the empty user password gives, which
// reads encrypted object streams and tells which "/ID" the key was made
// with. The ciphers and digests are the system's cryptography library's.
#pragma once

#include "core/core.h"

#include <string>
#include <vector>

namespace BrevantPdf {

// How strings or streams are encrypted.
enum CryptMethod { kCryptNone, kCryptRC4, kCryptAESV2, kCryptAESV3, kCryptUnknown };

struct EncryptionInfo {
    bool standard = false;  // "/Filter /Standard"
    int version = 0;        // /V
    int revision = 0;       // /R
    int keyBytes = 5;       // /Length in bytes (40 to 128 bits), 32 for /V 5
    LONG permissions = 0;   // /P
    std::string owner, user, ownerKey, userKey;  // /O, /U, /OE, /UE
    bool encryptMetadata = true;
    CryptMethod streams = kCryptRC4, strings = kCryptRC4;  // /StmF, /StrF
};

// Reads the bytes of an encryption dictionary ("<< ... >>"); false when
// they hold no standard handler's dictionary.
bool ReadEncryptionDictionary(const BYTE* bytes, int n, EncryptionInfo& info);

// Whether the file key of the handler needs the first "/ID" string.
inline bool KeyNeedsId(const EncryptionInfo& info) { return info.revision < 5; }

// The file key that the empty user password gives with this first "/ID"
// string; false when the password does not open the file (another user
// password, or another "/ID" than the key was made with).
bool FileKeyForEmptyPassword(const EncryptionInfo& info, const std::string& firstId, std::string& key);

// Decrypts the data of a stream (or the bytes of a string) of object
// (number, generation); false when the method is none this reads.
bool DecryptBytes(CryptMethod method, const std::string& fileKey, DWORD number, WORD generation, const BYTE* bytes,
                  size_t n, std::string& out);

// Encrypts the data of a stream of object (number, generation).
std::string EncryptBytes(CryptMethod method, const std::string& fileKey, DWORD number, WORD generation,
                         const std::string& plain);

// The object's value with every string encrypted for object (number, 0),
// written as a hexadecimal string; other bytes as they are. The bytes come
// from a decrypted object stream, whose strings are plain.
std::string EncryptStrings(CryptMethod method, const std::string& fileKey, DWORD number, const std::string& value);

// The same for a value whose strings are encrypted for object (fromNumber,
// fromGeneration) when sealed is set: they are decrypted first.
std::string ResealStrings(CryptMethod method, const std::string& fileKey, DWORD fromNumber, WORD fromGeneration,
                          bool sealed, DWORD number, const std::string& value);

// The bytes a string token stands for: a literal "(...)" with its escapes,
// or a hexadecimal "<...>".
std::string StringBytes(const BYTE* token, size_t n);

// The end of the string token that begins at i (literal or hexadecimal),
// or -1 when it does not close before n.
int StringTokenEnd(const BYTE* bytes, int n, int i);

}  // namespace BrevantPdf
