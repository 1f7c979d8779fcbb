#pragma once

#include <memory>
#include <string>

#include "server/ServerOptions.h"

namespace Server {

class Database;

/// Opens the store that the options name: PostgreSQL when given an address, else `server.db` in the data folder.
std::unique_ptr<Database> OpenStore(const ServerOptions& options);

/// Serves until SIGTERM or SIGINT, or until idle for the options' time. Refuses to listen off loopback without a
/// certificate. Gives the exit status.
int Run(const ServerOptions& options);

}  // namespace Server
