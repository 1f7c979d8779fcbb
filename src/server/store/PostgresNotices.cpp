/*
 * Passes short texts between servers through PostgreSQL's LISTEN and NOTIFY, using two separate
 * connections. Tell sends on a connection that is opened at first use and kept between calls,
 * while a background thread runs Hear, which owns the listening connection and hands each payload
 * to the callback. Because notices can be missed, Hear also calls back with nullopt after each
 * connect and after quiet spells, which tells the callback to catch up by itself.
 */
#include "server/store/PostgresNotices.h"

#include <pqxx/pqxx>

#include <chrono>

#include "engine/base/Log.h"
#include "server/store/PostgresDatabase.h"

namespace Server {

namespace {

/// How long one wait for a notice lasts, so that the thread sees its end soon; and how many quiet waits make a while.
constexpr long kWaitMicroseconds = 200'000;
constexpr int kQuietWaits = 5;
constexpr std::chrono::milliseconds kReconnectPause{500};

class Receiver final : public pqxx::notification_receiver {
public:
    Receiver(pqxx::connection_base& connection, const std::string& channel,
             const std::function<void(std::optional<std::string>)>& heard)
        : pqxx::notification_receiver(connection, channel), heard(heard) {}
    void operator()(const std::string& payload, int /*backendPid*/) override { heard(payload); }

private:
    // Refers to the owner's callback, which outlives this receiver because the destructor joins
    // the thread first.
    const std::function<void(std::optional<std::string>)>& heard;
};

}  // namespace

struct PostgresNotices::Teller {
    explicit Teller(const std::string& address) : connection(address) {}
    pqxx::connection connection;
};

PostgresNotices::PostgresNotices(std::string address, std::string channel,
                                 std::function<void(std::optional<std::string>)> heard)
    : address(std::move(address)), channel(std::move(channel)), heard(std::move(heard)) {
    listener = std::thread([this] { Hear(); });
}

PostgresNotices::~PostgresNotices() {
    // Set before the join, which would otherwise never return; Hear checks it between waits.
    stopping = true;
    listener.join();
}

void PostgresNotices::Tell(const std::string& text) {
    const std::scoped_lock lock(telling);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (!teller || !teller->connection.is_open())
                teller = std::make_unique<Teller>(address);
            // Outside a transaction block the notice goes out as the statement completes, with no
            // commit to wait for.
            pqxx::nontransaction work(teller->connection);
            work.exec_params("SELECT pg_notify($1, $2)", channel, text);
            return;
        } catch (const pqxx::broken_connection&) {
            // Drops the broken link, so that the second attempt connects afresh.
            teller.reset();
        } catch (const std::exception& failure) {
            teller.reset();
            Engine::Log::Warning("A notice to the other servers was lost: " + PlainReason(failure.what(), address));
            return;
        }
    }
}

void PostgresNotices::Hear() {
    while (!stopping) {
        try {
            pqxx::connection connection(address);
            // Listening starts before the catch-up call below, so a text told during that call is
            // still delivered afterwards.
            Receiver receiver(connection, channel, heard);
            // What came while there was no link is read from the store.
            heard(std::nullopt);
            int quiet = 0;
            while (!stopping) {
                if (connection.await_notification(0, kWaitMicroseconds) > 0) {
                    // Any notice restarts the count: five empty waits of 200 ms, about one second,
                    // bring a nullopt.
                    quiet = 0;
                } else if (++quiet >= kQuietWaits) {
                    quiet = 0;
                    heard(std::nullopt);
                }
            }
        } catch (const std::exception& failure) {
            // An exception from the callback ends up here too, and costs the link.
            Engine::Log::Warning("The notices of the other servers broke off: " + PlainReason(failure.what(), address));
            for (auto waited = std::chrono::milliseconds(0); !stopping && waited < kReconnectPause;
                 waited += std::chrono::milliseconds(50))
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

}  // namespace Server
