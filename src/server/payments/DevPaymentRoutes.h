#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/Clock.h"

namespace Engine {
class JsonValue;
}

namespace Server {

class Accounts;
class Database;
class Router;

/// How the service answers the messages of one code.
struct DevSmsOutcome {
    std::string code;
    std::int64_t amount = 0;
    /// "Success", a reason for failing, or none: the message is never answered.
    std::optional<std::string> reply;
    std::int64_t afterSeconds = 1;
};

/// 50 and 10 pay, 5 is refused and 3 is never answered, so that one set serves every way that a charge ends.
std::vector<DevSmsOutcome> DefaultDevSmsOutcomes();
/// Reads the "devPayments" member of the settings: {"codes": [{"code", "amount", "reply", "afterSeconds"}]}. Throws
/// `Wire::Invalid`.
std::vector<DevSmsOutcome> ReadDevSmsOutcomes(const Engine::JsonValue& settings);

/// The payment service that development runs pay through by text message, under /dev/payments: the codes, a message
/// sent, the installation of the service's app, and the ledger of what was taken. They exist only when the server is
/// started with them, answer only callers on this machine, read at most 4 KiB, and every one but the codes needs the
/// bearer token of a device's login. Only a message answered "Success" is charged.
class DevPaymentRoutes {
public:
    DevPaymentRoutes(Database& database, const Clock& clock, Accounts& accounts, std::vector<DevSmsOutcome> outcomes)
        : database(database), clock(clock), accounts(accounts), outcomes(std::move(outcomes)) {}

    void AddTo(Router& router);

private:
    const DevSmsOutcome* Find(const std::string& code) const;
    void Record(const std::string& player, const std::string& kind, const DevSmsOutcome* outcome,
                const std::string& message);

    Database& database;
    const Clock& clock;
    Accounts& accounts;
    std::vector<DevSmsOutcome> outcomes;
};

}  // namespace Server
