#include "server/realtime/DatabaseFeed.h"

#include <charconv>
#include <optional>
#include <stdexcept>

#include "server/store/PostgresNotices.h"

namespace Server {

namespace {

/// The store's channel for the realtime tree's change numbers.
constexpr const char* kChannel = "realtime_change";

}  // namespace

void InProcessDatabaseFeed::Tell(std::int64_t number) {
    std::vector<std::function<void(std::int64_t)>> hearing;
    {
        const std::scoped_lock lock(mutex);
        hearing = listeners;
    }
    for (const auto& heard : hearing)
        heard(number);
}

void InProcessDatabaseFeed::Listen(std::function<void(std::int64_t number)> heard) {
    const std::scoped_lock lock(mutex);
    listeners.push_back(std::move(heard));
}

PostgresDatabaseFeed::PostgresDatabaseFeed(std::string address) : address(std::move(address)) {}

PostgresDatabaseFeed::~PostgresDatabaseFeed() = default;

void PostgresDatabaseFeed::Tell(std::int64_t number) {
    if (notices)
        notices->Tell(std::to_string(number));
}

void PostgresDatabaseFeed::Listen(std::function<void(std::int64_t number)> heard) {
    if (notices)
        throw std::logic_error("The feed has a listener already");
    notices = std::make_unique<PostgresNotices>(
        address, kChannel, [heard = std::move(heard)](const std::optional<std::string>& text) {
            std::int64_t number = 0;
            // Anything but a number is no news, and sends the tree to the store to look.
            if (text) {
                const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
                if (error != std::errc() || end != text->data() + text->size() || number < 0)
                    number = 0;
            }
            heard(number);
        });
}

}  // namespace Server
