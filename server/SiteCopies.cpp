#include "server/SiteCopies.h"

#include "engine/base/RegularFile.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>

namespace server {

namespace {

/// Largest copy sent: the site's biggest file, the wasm, is a few MB.
constexpr uint64_t kMaxCopyBytes = uint64_t(64) << 20;

/// True when the header's list of encodings takes brotli: a "br" token without "q=0".
bool takesBrotli(const std::string& acceptEncoding) {
    size_t start = 0;
    while (start <= acceptEncoding.size()) {
        size_t end = std::min(acceptEncoding.find(',', start), acceptEncoding.size());
        std::string token = acceptEncoding.substr(start, end - start);
        token.erase(std::remove(token.begin(), token.end(), ' '), token.end());
        if (token == "br") return true;
        if (token.rfind("br;", 0) == 0) return token != "br;q=0" && token != "br;q=0.0";
        start = end + 1;
    }
    return false;
}

/// Types the HTTP library does not compress itself (it does compress text), whose copies help.
bool sentAsCopy(const std::string& extension) {
    return extension == "wasm" || extension == "data";
}

/// Modification time in nanoseconds of a regular file itself (not through a link); nullopt if none.
std::optional<long long> modifiedAt(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return (long long)info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec;
}

} // namespace

std::string SiteCopies::extensionOf(const std::string& requestPath) {
    std::string name = requestPath.substr(requestPath.find_last_of('/') + 1);
    size_t dot = name.find_last_of('.');
    if (name.empty()) return "html"; // "/" is the index page
    if (dot == std::string::npos) return "";
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

std::string SiteCopies::fileFor(const std::string& requestPath) const {
    if (requestPath.empty() || requestPath[0] != '/' || requestPath.find('\0') != std::string::npos ||
        requestPath.find('\\') != std::string::npos)
        return "";
    for (size_t start = 1; start <= requestPath.size();) {
        size_t end = requestPath.find('/', start);
        if (end == std::string::npos) end = requestPath.size();
        if (requestPath.compare(start, end - start, "..") == 0 && end - start == 2) return "";
        start = end + 1;
    }
    std::string path = requestPath.back() == '/' ? requestPath + "index.html" : requestPath;
    return root_ + path;
}

std::optional<std::string> SiteCopies::brotliFor(const std::string& requestPath,
                                                 const std::string& acceptEncoding) const {
    if (!takesBrotli(acceptEncoding) || !sentAsCopy(extensionOf(requestPath))) return std::nullopt;
    std::string file = fileFor(requestPath);
    if (file.empty()) return std::nullopt;
    std::optional<long long> fileTime = modifiedAt(file);
    std::optional<long long> copyTime = modifiedAt(file + ".br");
    if (!fileTime || !copyTime || *copyTime < *fileTime) return std::nullopt;
    std::string bytes, problem;
    if (!engine::RegularFile::read(file + ".br", bytes, problem, kMaxCopyBytes)) return std::nullopt;
    return bytes;
}

} // namespace server
