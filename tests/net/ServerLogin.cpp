/*
 * Finds the fixture's server and logs fresh players in over plain blocking HTTP, for tests that
 * need a token; a failed connection or exchange throws.
 */
#include "ServerLogin.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <cstdlib>
#include <fstream>
#include <random>

#include "engine/storage/JsonValue.h"

unsigned short ServerPort() {
    std::ifstream file(std::string(std::getenv("ULVARO_TEST_SERVER")) + "/port");
    int port = 0;
    // A missing or unreadable file leaves the port at 0.
    file >> port;
    return static_cast<unsigned short>(port);
}

std::string NewToken(const std::string& prefix) {
    namespace http = boost::beast::http;
    // One generator serves every call, so each login gets its own device id.
    static std::mt19937_64 random(std::random_device{}());
    boost::asio::io_context io;
    boost::beast::tcp_stream stream(io);
    stream.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), ServerPort()));
    http::request<http::string_body> request(http::verb::post, "/backend/v1/login", 11);
    request.set(http::field::host, "127.0.0.1");
    request.body() = Engine::JsonValue::MakeObject({{"deviceId", prefix + std::to_string(random())}}).Dump();
    // Sets the content length, so it has to follow the body.
    request.prepare_payload();
    http::write(stream, request);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response);
    return Engine::JsonValue::Parse(response.body()).Find("token")->AsText();
}
