/*
 * Hashes a byte string with OpenSSL's one-shot digest call, then writes each byte as two hex
 * digits, so 32 bytes become 64 characters.
 */
#include "server/Sha256.h"

#include <openssl/evp.h>

#include <cstdio>

namespace server {

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < size; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

} // namespace server
