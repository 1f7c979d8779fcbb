#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

/// The address of the Redis that the test fixture started, whose folder `ULVARO_TEST_REDIS` names.
inline std::string FixtureRedis() {
    const char* folder = std::getenv("ULVARO_TEST_REDIS");
    if (!folder)
        throw std::runtime_error("ULVARO_TEST_REDIS names no Redis folder; run the tests through ctest");
    std::ifstream file(std::filesystem::path(folder) / "address");
    std::string address;
    std::getline(file, address);
    if (address.empty())
        throw std::runtime_error("The fixture's Redis has no address");
    return address;
}

/// A key prefix that no other test uses, on the Redis that the tests share.
inline std::string FreshPrefix() {
    std::random_device device;
    return "test:" + std::to_string(device()) + std::to_string(device()) + ":";
}

/// A Redis of a test's own, which it may stop, restart and pause.
class RedisProcess {
public:
    RedisProcess() : folder(std::filesystem::temp_directory_path() / ("ulvaro-redis-" + FreshPrefix().substr(5, 12))) {
        Run("start");
    }
    ~RedisProcess() {
        try {
            Run("stop");
        } catch (const std::exception&) {
        }
    }
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    std::string Address() const {
        std::ifstream file(folder / "address");
        std::string address;
        std::getline(file, address);
        return address;
    }
    /// Stops Redis and starts it again on the same port, with nothing kept.
    void Restart() { Run("restart"); }
    void Pause() { Run("pause"); }
    void Resume() { Run("resume"); }

private:
    void Run(const std::string& command) {
        const std::string line = std::string(ULVARO_SCRIPTS) + "/test-redis " + command + " " + folder.string();
        if (std::system(line.c_str()) != 0)
            throw std::runtime_error("Failed: " + line);
    }

    std::filesystem::path folder;
};

/// A network thread for the clients of a test, stopped and joined on the way out.
class NetworkThread {
public:
    NetworkThread() : work(io.get_executor()), thread([this] { io.run(); }) {}
    ~NetworkThread() { Stop(); }
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    void Stop() {
        work.reset();
        io.stop();
        if (thread.joinable())
            thread.join();
    }
    boost::asio::any_io_executor Executor() { return io.get_executor(); }

private:
    boost::asio::io_context io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work;
    std::thread thread;
};
