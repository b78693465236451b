// The server as `make serve` runs it: the web build's site at / beside the API, and HTTPS when it is
// given a certificate and key.

#include "server/ServerHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>

using namespace server_test;

namespace {

TEST(ServerSiteTest, ServesTheSiteAtTheRootAndTheApiUncached) {
    TempDirectory scratch;
    std::filesystem::create_directories(scratch.file("site"));
    // The temporary stream closes at the end of the statement, so the page is complete on disk
    // before the server starts.
    std::ofstream(scratch.file("site/index.html")) << "<!doctype html><title>Quillfire</title>";
    // The length is given because the bytes begin with a zero; without it the string would end
    // there and the file would be empty.
    std::ofstream(scratch.file("site/quillfire.wasm")) << std::string("\0asm\1\0\0\0", 8);
    ServerProcess server("sqlite:" + scratch.file("boards.db"),
                         {"--workers", "0", "--site", scratch.file("site")}, scratch);
    ASSERT_NE(server.port(), 0) << server.log();
    // `make serve` shows where to play with the service on: the page's "?server" alone.
    EXPECT_NE(server.log().find("play at http://127.0.0.1:" + std::to_string(server.port()) + "/?server"),
              std::string::npos)
        << server.log();
    auto client = server.client();
    httplib::Result page = client->Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<title>Quillfire</title>"), std::string::npos);
    // Browsers compile WebAssembly while it streams in only when it arrives with this type.
    EXPECT_EQ(client->Get("/quillfire.wasm")->get_header_value("Content-Type"), "application/wasm");
    // The database really lies beside the site folder, so the 404 shows that the path is refused,
    // not that the file is absent.
    EXPECT_EQ(client->Get("/../boards.db")->status, 404) << "nothing outside the site";
    httplib::Result daily = client->Get("/api/daily");
    EXPECT_EQ(daily->status, 200);
    EXPECT_EQ(daily->get_header_value("Cache-Control"), "no-store");
    // A page from another origin may call the service: the preflight and the answers allow it.
    EXPECT_EQ(daily->get_header_value("Access-Control-Allow-Origin"), "*");
    // A browser sends this OPTIONS request before a cross-origin call that carries an
    // Authorization header. Unless the answer names that header, it never sends the real request.
    httplib::Result preflight = client->Options("/api/runs");
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Authorization"),
              std::string::npos);
    // An unknown API path answers with a JSON error, which clients can read like other API
    // failures.
    httplib::Result missing = client->Get("/api/nothing");
    EXPECT_EQ(missing->status, 404);
    EXPECT_TRUE(body(missing).contains("error"));
}

TEST(ServerSiteTest, SendsTheBuildsBrotliCopyOfTheWasmAndThePackToBrowsersThatTakeIt) {
    TempDirectory scratch;
    std::filesystem::create_directories(scratch.file("site"));
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(scratch.file("site/" + name), std::ios::binary) << bytes;
    };
    // The pack's copy is older than the pack (rebuilt after it): stale, never sent.
    write("quillfire.data.br", "stale copy");
    // The time is set back by a full hour so the result does not hang on how finely the file
    // system stores times. The wasm's copy is instead written after its original and so counts as
    // current.
    std::filesystem::last_write_time(scratch.file("site/quillfire.data.br"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    write("quillfire.data", "the pack");
    write("quillfire.wasm", std::string("\0asm\1\0\0\0", 8));
    write("quillfire.wasm.br", "brotli copy");
    write("index.html", "<!doctype html>");
    // This copy is not older than its page, so age cannot be why it goes unused; the last check of
    // the test relies on that.
    write("index.html.br", "text is compressed by the server itself");
    ServerProcess server("sqlite:" + scratch.file("boards.db"),
                         {"--workers", "0", "--site", scratch.file("site")}, scratch);
    ASSERT_NE(server.port(), 0) << server.log();
    auto client = server.client();
    // The "brotli copy" is plain text, not real Brotli data, so the client must hand over the body
    // as it came instead of trying to unpack it.
    client->set_decompress(false);
    // A null `body` marks a path that must give 404; `brotli` says whether the answer must be
    // labelled as Brotli.
    struct Case {
        const char* path;
        const char* accepts;
        const char* body;
        bool brotli;
    };
    // The rows cover a browser that takes Brotli, one that does not list it, one that rules it out
    // with q=0, and "brotli", which is not the coding's name "br". Then come the stale pack and a
    // path that leaves the site folder and comes back to a real file.
    const Case cases[] = {
        {"/quillfire.wasm", "gzip, deflate, br", "brotli copy", true},
        {"/quillfire.wasm", "gzip, deflate", "\0asm", false},
        {"/quillfire.wasm", "gzip, br;q=0", "\0asm", false},
        {"/quillfire.wasm", "brotli", "\0asm", false},
        {"/quillfire.data", "br", "the pack", false},
        {"/../site/quillfire.wasm", "br", nullptr, false},
    };
    for (const Case& c : cases) {
        httplib::Result answer = client->Get(c.path, {{"Accept-Encoding", c.accepts}});
        ASSERT_TRUE(answer) << c.path;
        if (!c.body) {
            EXPECT_EQ(answer->status, 404) << "nothing outside the site: " << c.path;
            continue;
        }
        EXPECT_EQ(answer->status, 200) << c.path << " " << c.accepts;
        EXPECT_EQ(answer->body.substr(0, std::strlen(c.body)), std::string(c.body, std::strlen(c.body)))
            << c.path << " " << c.accepts;
        // Checks both directions: the label must be there when the copy is sent and must not be
        // "br" otherwise. A missing header reads as an empty string.
        EXPECT_EQ(answer->get_header_value("Content-Encoding") == "br", c.brotli)
            << c.path << " " << c.accepts;
    }
    httplib::Result wasm = client->Get("/quillfire.wasm", {{"Accept-Encoding", "br"}});
    EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
    // Without Vary, a shared cache could hand the Brotli bytes to a browser that cannot read them.
    EXPECT_EQ(wasm->get_header_value("Vary"), "Accept-Encoding");
    EXPECT_NE(client->Get("/", {{"Accept-Encoding", "br"}})->body, "text is compressed by the server itself");
}

TEST(ServerSiteTest, ServesHttpsWithTheCertificateItIsGiven) {
    TempDirectory scratch;
    std::string made = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
                       "subjectAltName=IP:127.0.0.1 -keyout " +
                       scratch.file("key.pem") + " -out " + scratch.file("cert.pem") + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(made.c_str()), 0) << "openssl could not make a certificate";
    ServerProcess server(
        "sqlite:" + scratch.file("boards.db"),
        {"--workers", "0", "--cert", scratch.file("cert.pem"), "--key", scratch.file("key.pem")}, scratch);
    ASSERT_NE(server.port(), 0) << server.log();
    EXPECT_NE(server.log().find("serving https://"), std::string::npos);

    httplib::SSLClient checked("127.0.0.1", server.port());
    // The certificate signed itself, so it serves as its own authority here.
    checked.set_ca_cert_path(scratch.file("cert.pem").c_str());
    checked.enable_server_certificate_verification(true);
    httplib::Result daily = checked.Get("/api/daily");
    ASSERT_TRUE(daily) << "the certificate checks out";
    EXPECT_EQ(daily->status, 200);

    // A client that trusts only the system's store refuses this self-made certificate.
    httplib::SSLClient strict("127.0.0.1", server.port());
    strict.enable_server_certificate_verification(true);
    EXPECT_FALSE(strict.Get("/api/daily"));
    // The client from the harness speaks plain HTTP. The request must fail altogether, with no
    // response at all, not come back with an error status.
    EXPECT_FALSE(server.client()->Get("/api/daily")) << "no plain HTTP on the HTTPS port";
}

TEST(ServerSiteTest, RefusesToStartOnBadOptionsOrAnUnknownDatabase) {
    TempDirectory scratch;
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    };
    // SQLite can create a missing file but not its missing folders, hence "cannot open" in the
    // second row. The --cert row leaves out --key, and the message must name both.
    const Case cases[] = {
        {{"--db", "mysql://x"}, "sqlite: or postgresql://"},
        {{"--db", "sqlite:" + scratch.file("no/such/folder/db")}, "cannot open"},
        {{"--workers", "many"}, "--workers"},
        {{"--cert", scratch.file("cert.pem")}, "--cert and --key"},
        {{"--db", "sqlite:" + scratch.file("db"), "--game", scratch.file("missing")}, "cannot run the game"},
    };
    for (const Case& c : cases) {
        std::string command = std::string(QF_SERVER_EXE);
        // Single quotes keep the shell from reading anything into an argument, which holds only
        // while no argument contains a single quote itself.
        for (const std::string& a : c.arguments) command += " '" + a + "'";
        command += " --listen 127.0.0.1:0 > " + scratch.file("out") + " 2>&1";
        // The server runs in the foreground, so this returns only when it exits; one that started
        // after all would hold the test here. Each case overwrites "out", so text from an earlier
        // case cannot match.
        int status = std::system(command.c_str());
        std::ifstream out(scratch.file("out"));
        std::string text((std::istreambuf_iterator<char>(out)), {});
        // system() returns a wait status, not the exit code: an exit with 2 arrives as 512, and
        // WEXITSTATUS turns it back into 2.
        EXPECT_EQ(WEXITSTATUS(status), 2) << command << "\n" << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << command << "\n" << text;
    }
}

} // namespace
