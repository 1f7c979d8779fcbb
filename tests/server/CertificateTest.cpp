#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "TestServer.h"
#include "support/ServerProcess.h"

namespace {

namespace fs = std::filesystem;

void Run(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

/// A self-signed pair whose certificate names `name`.
void MakePair(const fs::path& folder, const std::string& name) {
    Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=" + name +
        " -keyout '" + (folder / (name + ".key")).string() + "' -out '" + (folder / (name + ".crt")).string() +
        "' 2>/dev/null");
}

/// Puts a file in place whole, as a renewal does.
void Replace(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to.string() + ".new", fs::copy_options::overwrite_existing);
    fs::rename(to.string() + ".new", to);
}

/// The name in the certificate that a new connection to the port is shown.
std::string Shown(const fs::path& folder, const std::string& port) {
    const fs::path out = folder / "shown";
    const std::string command = "openssl s_client -connect 127.0.0.1:" + port +
                                " </dev/null 2>/dev/null | openssl x509 -noout -subject > '" + out.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0)
        return "(nothing)";
    std::string line;
    std::getline(std::ifstream(out), line);
    std::string name = line.substr(line.rfind('=') + 1);
    name.erase(0, name.find_first_not_of(' '));
    return name;
}

}  // namespace

TEST(Certificates, ARenewedCertificateIsReadOnAHangupOrWhenItsFileChangesWithoutARestart) {
    const fs::path fixture = std::getenv("ULVARO_TEST_SERVER");
    const fs::path folder = fixture / ("certificates-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    MakePair(folder, "first");
    MakePair(folder, "second");
    Replace(folder / "first.crt", folder / "live.crt");
    Replace(folder / "first.key", folder / "live.key");
    std::ofstream(folder / "server.json") << R"({"tls": {"certificate": ")" << (folder / "live.crt").string()
                                          << R"(", "key": ")" << (folder / "live.key").string() << R"("}})";
    const pid_t pid = ServerProcess::Start(
        {ServerProcess::FirstLine(fixture / "server"), "--config", (folder / "server.json").string(), "--listen",
         "127.0.0.1:0", "--port-file", (folder / "port").string(), "--data-dir", (folder / "data").string()},
        folder / "log", folder / "port");
    const std::string port = ServerProcess::FirstLine(folder / "port");
    const auto shownWithin = [&](const std::string& name, std::chrono::seconds wait) {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (Shown(folder, port) != name) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    };
    EXPECT_EQ(Shown(folder, port), "first");

    // A renewal, then a hangup: the next connection is shown the new certificate, and the server goes on.
    Replace(folder / "second.crt", folder / "live.crt");
    Replace(folder / "second.key", folder / "live.key");
    kill(pid, SIGHUP);
    EXPECT_TRUE(shownWithin("second", std::chrono::seconds(2)));
    EXPECT_EQ(kill(pid, 0), 0) << "a hangup does not end the server";

    // A key that does not fit leaves the pair in use.
    Replace(folder / "first.key", folder / "live.key");
    kill(pid, SIGHUP);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Shown(folder, port), "second");

    // A whole pair put in place is read without a signal, once its file has changed.
    Replace(folder / "first.crt", folder / "live.crt");
    EXPECT_TRUE(shownWithin("first", std::chrono::seconds(6)));

    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    std::stringstream log;
    log << std::ifstream(folder / "log").rdbuf();
    EXPECT_NE(log.str().find("the one in use stays"), std::string::npos) << log.str();
    fs::remove_all(folder);
}
