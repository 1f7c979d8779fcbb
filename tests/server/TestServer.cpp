/*
 * Talks HTTP to a running server and opens the stores that tests look into. The folder in
 * `ULVARO_TEST_SERVER` ties it together: the `port` file there says where requests go, and a
 * `database` file, where present, holds the address of the store to open. Post and Send both end
 * in SendTo, which makes a new connection for each request and blocks until the answer is read. A
 * refusal by the server comes back as a status in the Answer, while a failed connection or an
 * unreadable reply is thrown.
 */
#include "TestServer.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "server/duels/DuelLedger.h"
#include "server/store/Database.h"

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

namespace {

// Only the first line is taken, without its line break, so the result can go straight into a
// number or a store address. An empty file gives an empty string; only one that cannot be opened
// throws.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("Cannot read " + path.string());
    std::string text;
    std::getline(file, text);
    return text;
}

}  // namespace

int TestServer::Answer::Code() const {
    const Engine::JsonValue* code = body.Find("code");
    return code && code->GetKind() == Engine::JsonValue::Kind::Int ? static_cast<int>(code->AsInt()) : 0;
}

TestServer::TestServer() {
    const char* folder = std::getenv("ULVARO_TEST_SERVER");
    if (!folder)
        throw std::runtime_error("ULVARO_TEST_SERVER names no server folder; run the tests through ctest");
    // std::stoi throws where the line does not begin with a number, so a bad port file fails here
    // and not at the first request.
    port = static_cast<unsigned short>(std::stoi(ReadFile(std::filesystem::path(folder) / "port")));
}

TestServer::Answer TestServer::Post(const std::string& path, const std::string& body, const std::string& token) const {
    return Send("POST", path, body, token);
}

TestServer::Answer TestServer::Send(const std::string& method, const std::string& path, const std::string& body,
                                    const std::string& token, const std::string& ifMatch) const {
    return SendTo(port, "", method, path, body, token, ifMatch);
}

TestServer::Answer SendTo(unsigned short port, const std::string& source, const std::string& method,
                          const std::string& path, const std::string& body, const std::string& token,
                          const std::string& ifMatch) {
    boost::asio::io_context io;
    beast::tcp_stream stream(io);
    if (!source.empty()) {
        // The socket has to be open before it can be bound, and bound before it connects. Port 0
        // lets the system pick a free one, so many requests can share a source address.
        stream.socket().open(tcp::v4());
        stream.socket().bind(tcp::endpoint(boost::asio::ip::make_address(source), 0));
    }
    stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    http::request<http::string_body> request(http::string_to_verb(method), path, 11);
    request.set(http::field::host, "127.0.0.1");
    request.set(http::field::content_type, "application/json");
    if (!token.empty())
        request.set(http::field::authorization, "Bearer " + token);
    if (!ifMatch.empty())
        request.set(http::field::if_match, ifMatch);
    request.body() = body;
    // Sets Content-Length from the body, so it must come after the body is assigned.
    request.prepare_payload();
    // A server that refuses a large body may close before it is all sent, and its answer is still there to read.
    beast::error_code ignored;
    http::write(stream, request, ignored);
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // Raises the parser's limit to 64 << 20 = 67108864 bytes; a longer reply makes the read below
    // throw.
    parser.body_limit(std::uint64_t{64} << 20);
    http::read(stream, buffer, parser);
    TestServer::Answer answer{
        .status = static_cast<int>(parser.get().result_int()), .text = parser.get().body(), .body = {}};
    // A reply that is not JSON is no failure here: `body` stays as it was made, and the status and
    // text are still returned.
    try {
        answer.body = Engine::JsonValue::Parse(answer.text);
    } catch (const Engine::JsonError&) {
    }
    return answer;
}

std::string TestServer::SendRaw(const std::string& bytes) const {
    boost::asio::io_context io;
    beast::tcp_stream stream(io);
    stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    stream.expires_after(std::chrono::seconds(10));
    boost::asio::write(stream.socket(), boost::asio::buffer(bytes));
    // Closes only the sending side, so the server sees the end of the input, even of a cut-off
    // request, while its reply can still be read.
    stream.socket().shutdown(tcp::socket::shutdown_send);
    std::string reply;
    beast::error_code error;
    char chunk[4096];
    while (true) {
        const std::size_t read = stream.socket().read_some(boost::asio::buffer(chunk), error);
        // Appended before the error is looked at, so nothing received is lost. The server's close
        // also arrives as an error and is the normal way out.
        reply.append(chunk, read);
        if (error)
            break;
    }
    return reply;
}

bool TestServer::Answers() const {
    try {
        // A login without a device id must be refused with 400, so any other status counts as not
        // answering. The explicit std::string picks the text overload, since a bare literal could
        // also become a JsonValue.
        return Post("/backend/v1/login", std::string("{}")).status == 400;
    } catch (const std::exception&) {
        return false;
    }
}

std::string TestServer::NewPlayer(std::string* playerId) const {
    const Answer answer = Post("/backend/v1/login", Engine::JsonValue::MakeObject({{"deviceId", NewDeviceId()}}));
    if (answer.status != 200)
        throw std::runtime_error("The login failed: " + answer.text);
    if (playerId)
        *playerId = answer.body.Find("playerId")->AsText();
    return answer.body.Find("token")->AsText();
}

std::unique_ptr<Server::Database> OpenTestDatabase() {
    if (const char* folder = std::getenv("ULVARO_TEST_SERVER")) {
        const auto address = std::filesystem::path(folder) / "database";
        if (std::filesystem::exists(address))
            return Server::OpenDatabase(ReadFile(address));
    }
    // Numbers the files within this process (store-0.db, store-1.db), while the process id in the
    // folder name keeps test programs that run side by side apart.
    static std::atomic<int> count = 0;
    const auto folder = std::filesystem::temp_directory_path() / ("ulvaro-store-" + std::to_string(getpid()));
    // The test program's stores go with it: every store that a test opened is closed by the time it ends.
    static const struct Removed {
        std::filesystem::path folder;
        ~Removed() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } removed{folder};
    std::filesystem::create_directories(folder);
    const auto path = folder / ("store-" + std::to_string(count++) + ".db");
    // An earlier process with the same id may have ended without its cleanup, and its file would
    // otherwise be opened with old rows.
    std::filesystem::remove(path);
    return Server::OpenDatabase(path.string());
}

std::unique_ptr<Server::Database> OpenServerDatabase() {
    const char* folder = std::getenv("ULVARO_TEST_SERVER");
    if (!folder)
        throw std::runtime_error("ULVARO_TEST_SERVER names no server folder; run the tests through ctest");
    const auto address = std::filesystem::path(folder) / "database";
    if (std::filesystem::exists(address))
        return Server::OpenDatabase(ReadFile(address));
    return Server::OpenDatabase((std::filesystem::path(folder) / "data" / "server.db").string());
}

void GiveStanding(const std::string& playerId, const Server::Standing& standing) {
    // The temporary store lives until the end of this statement, so it is open throughout the
    // transaction and closed right after.
    OpenServerDatabase()->Transact(
        [&](Server::Sql& sql) { Server::DuelLedger::Store(sql, playerId, standing, Server::Clock().Now()); });
}

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string NewDeviceId() {
    // One generator for each thread, so threads can make ids at once without a lock.
    thread_local std::mt19937_64 random(std::random_device{}());
    // 26 + 26 + 10 + 2 = 64 letters, so `% 64` favours none and never reaches the closing null.
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string id;
    for (int i = 0; i < 43; ++i)
        id += kLetters[random() % 64];
    return id;
}
