#pragma once
// The web build's compressed copies of its site files: the build writes FILE.br beside each file
// that compresses, and a browser that takes brotli is sent that copy of the wasm and the pack (the
// HTTP library compresses the text files itself, but not these).

#include <optional>
#include <string>

namespace server {

/// Finds the fresh brotli copy of a site file for a request path. Only paths inside the site are
/// looked at (no ".." segment, no link followed), and a copy older than its file is stale (the file
/// was rebuilt after it) and not used.
class SiteCopies {
  public:
    explicit SiteCopies(std::string root) : root_(std::move(root)) {}

    /// The copy's bytes for `requestPath` ("/" is the site's index.html) when `acceptEncoding`
    /// takes brotli and a fresh copy exists; nullopt otherwise (the file is served as it is).
    std::optional<std::string> brotliFor(const std::string& requestPath,
                                         const std::string& acceptEncoding) const;
    /// The file's extension, lower case, without the dot ("" for none): what its type is chosen by.
    static std::string extensionOf(const std::string& requestPath);

  private:
    /// The site file a request path names, or "" when the path could leave the site.
    std::string fileFor(const std::string& requestPath) const;

    std::string root_;
};

} // namespace server
