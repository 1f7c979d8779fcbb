#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <future>
#include <thread>

#include "server/http/HttpServer.h"
#include "server/http/Router.h"

namespace {

namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;

int AskLane(unsigned short port, const std::string& path) {
    boost::asio::io_context io;
    boost::beast::tcp_stream stream(io);
    stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    http::request<http::string_body> request(http::verb::get, path, 11);
    request.set(http::field::host, "127.0.0.1");
    http::write(stream, request);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response);
    return response.result_int();
}

}  // namespace

// Requests that only ask share a few lanes of the workers: one that takes long holds up none that comes after it in
// another lane, and each request goes to the lane with the fewest in it, the running one among them.
TEST(HttpLanes, ASlowReadHoldsUpNoOtherRead) {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::promise<void> slowStarted;
    Server::Router router;
    router.Add("GET", "/slow", Server::kPublic, [&](const Server::Request&) {
        slowStarted.set_value();
        released.wait();
        return Server::Reply{};
    });
    router.Add("GET", "/quick", Server::kPublic, [](const Server::Request&) { return Server::Reply{}; });

    boost::asio::io_context io(1);
    boost::asio::thread_pool workers(4);
    Server::HttpServer server(io, workers, router, Server::Limits{},
                              tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    std::thread network([&] { io.run(); });

    auto slow = std::async(std::launch::async, [&] { return AskLane(server.Port(), "/slow"); });
    slowStarted.get_future().wait();
    // Several in a row, each after the one before has left its lane; a wrong lane would wait for the slow one.
    auto quick = std::async(std::launch::async, [&] {
        for (int i = 0; i < 4; ++i) {
            if (AskLane(server.Port(), "/quick") != 200)
                return false;
        }
        return true;
    });
    const bool answered = quick.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    release.set_value();
    EXPECT_TRUE(answered) << "a quick read waited for the slow one";
    EXPECT_TRUE(quick.get());
    EXPECT_EQ(slow.get(), 200);

    io.stop();
    network.join();
    workers.join();
}
