#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace Server {

struct ServerOptions;

/// Work on the store itself, for the operator; there is no such route over the network.
struct AdminCommand {
    bool chosen = false;
    std::string what;
    std::vector<std::string> arguments;
    /// What makes the made-up players of `leaderboard seed`.
    std::uint64_t seed = 1;
};

void AddAdminCommands(CLI::App& commandLine, AdminCommand& command);
int RunAdmin(const ServerOptions& options, const AdminCommand& command);

/// The device key of the seeded account `index`, for benchmarks.
std::string SeededDeviceKey(std::int64_t index);

}  // namespace Server
