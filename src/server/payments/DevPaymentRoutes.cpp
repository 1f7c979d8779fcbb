/*
 * Simulates payments for development: a configured list of codes decides what reply each text
 * message gets and whether it counts as charged. The routes look the code up with Find, write what
 * happened to the dev_payment table through Record, and answer with the outcome. The ledger route
 * reads the same table back for the logged-in player. The settings are checked when read, so the
 * routes can rely on codes being unique.
 */
#include "server/payments/DevPaymentRoutes.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "server/backend/Accounts.h"
#include "server/http/Router.h"
#include "server/store/Database.h"
#include "wire/Payments.h"

namespace Server {

namespace Payments = Wire::Payments;
namespace Code = Wire::Backend::Code;

namespace {

constexpr std::string_view kPaymentsRoot = "/dev/payments";
constexpr std::string_view kSuccess = "Success";

/// The checks that every payment route makes before anything else: a caller on this machine, and a small body.
void Admit(const Request& request) {
    if (!request.fromLoopback)
        throw Refusal(403, Code::kInvalidRequest, "Only callers on this machine may pay in development");
    if (request.body.size() > Payments::kMaxBody)
        throw Refusal(413, Code::kTooLarge, "The body is too large");
}

// Compares the whole text without regard to case: "SUCCESS" passes, "Success!" does not, and no
// reply is no success. The casts matter because tolower is undefined for negative char values.
bool IsSuccess(const std::optional<std::string>& reply) {
    return reply && std::ranges::equal(*reply, kSuccess, [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

// Covers the three cases: U50 and U10 are charged, U5 gets a reply that refuses it, and U3 gets no
// reply at all.
std::vector<DevSmsOutcome> DefaultDevSmsOutcomes() {
    return {{.code = "U50", .amount = 50, .reply = std::string(kSuccess), .afterSeconds = 1},
            {.code = "U10", .amount = 10, .reply = std::string(kSuccess), .afterSeconds = 1},
            {.code = "U5", .amount = 5, .reply = "Insufficient balance", .afterSeconds = 1},
            {.code = "U3", .amount = 3, .reply = std::nullopt, .afterSeconds = 0}};
}

std::vector<DevSmsOutcome> ReadDevSmsOutcomes(const Engine::JsonValue& settings) {
    const Wire::Fields fields(settings, "settings.devPayments");
    const Engine::JsonValue& codes = fields.Any("codes");
    if (!codes.IsArray() || codes.AsArray().empty() || codes.AsArray().size() > Payments::kMaxCodes)
        throw Wire::Invalid("settings.devPayments.codes", "must list 1 to 32 codes");
    std::vector<DevSmsOutcome> outcomes;
    for (const Engine::JsonValue& each : codes.AsArray()) {
        const Wire::Fields code(each, "settings.devPayments.codes[]");
        // Without afterSeconds the delay is 1. A `reply` that is absent or null leaves the outcome
        // with none, which is distinct from a reply that refuses.
        DevSmsOutcome outcome{
            .code = code.Text("code", Payments::kSmsCode),
            .amount = code.Whole("amount", 1, Payments::kMaxAmount),
            .reply = std::nullopt,
            .afterSeconds = code.Has("afterSeconds") ? code.Whole("afterSeconds", 0, Payments::kMaxAfterSeconds) : 1};
        if (code.Has("reply") && !code.Any("reply").IsNull())
            outcome.reply = code.Text("reply", Payments::kSmsReply);
        // Find returns the first match, so a second outcome with the same code could never be
        // reached.
        if (std::ranges::any_of(outcomes, [&](const DevSmsOutcome& other) { return other.code == outcome.code; }))
            throw Wire::Invalid("settings.devPayments.codes[].code", "named twice");
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

// Matches the code exactly, case included, and returns null for an unknown one. The pointer refers
// into `outcomes` and holds only while that list is unchanged.
const DevSmsOutcome* DevPaymentRoutes::Find(const std::string& code) const {
    const auto found = std::ranges::find(outcomes, code, &DevSmsOutcome::code);
    return found == outcomes.end() ? nullptr : &*found;
}

// Appends one row to the player's ledger. A null outcome, as for install and cancel, is stored
// with an empty code, amount 0, no reply and not charged.
void DevPaymentRoutes::Record(const std::string& player, const std::string& kind, const DevSmsOutcome* outcome,
                              const std::string& message) {
    const std::int64_t now = clock.Now();
    database.Transact([&](Sql& sql) {
        // Numbers run per player: the first row gets 1, and after rows 1 to 3 comes 4. The number
        // is read and used in the same transaction.
        const std::int64_t sequence = AsInt(
            *sql.QueryOne("SELECT COALESCE(MAX(sequence), 0) + 1 FROM dev_payment WHERE player_id = ?", {player}));
        // A missing reply is stored as NULL, so that the ledger can tell it from an empty text.
        const SqlValue reply = outcome != nullptr && outcome->reply ? SqlValue(*outcome->reply) : SqlValue(nullptr);
        sql.Execute(
            "INSERT INTO dev_payment (player_id, sequence, kind, code, amount, message, reply, charged, at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {player, sequence, kind, outcome != nullptr ? outcome->code : std::string(),
             outcome != nullptr ? outcome->amount : 0, message, reply,
             std::int64_t{outcome != nullptr && IsSuccess(outcome->reply) ? 1 : 0}, now});
    });
}

// The handlers capture `this`, so this object must outlive the router's use of them.
void DevPaymentRoutes::AddTo(Router& router) {
    const std::string root(kPaymentsRoot);
    // Callers on this machine alone, before their tokens are looked up.
    const Router::Private loggedIn{.sessions = accounts.Logins(), .admit = Admit};
    // A public route has no `admit` hook here, so the handler makes the checks itself.
    router.Add("GET", root + "/sms-codes", kPublic, [this](const Request& request) {
        Admit(request);
        Payments::SmsCodeList list;
        for (const DevSmsOutcome& outcome : outcomes)
            list.codes.push_back({.amount = outcome.amount, .code = outcome.code});
        return Reply::Json(list.Write());
    });
    router.Add("POST", root + "/sms", loggedIn, [this](const Request& request, const std::string& player) {
        const auto sms = Payments::SmsRequest::Read(ReadBody(request));
        const DevSmsOutcome* outcome = Find(sms.code);
        if (outcome == nullptr)
            throw Refusal(404, Code::kNotFound, "No such code");
        // Recorded before answering, whether or not the outcome charges. The server does not wait
        // out the delay; afterSeconds is passed to the caller.
        Record(player, "sms", outcome, sms.message);
        return Reply::Json(Payments::SmsReply{.reply = outcome->reply, .afterSeconds = outcome->afterSeconds}.Write());
    });
    for (const auto& [path, kind] : {std::pair{"/install", "install"}, std::pair{"/install/cancel", "cancel"}}) {
        router.Add("POST", root + path, loggedIn,
                   [this, kind = std::string(kind)](const Request& request, const std::string& player) {
                       // The body must be a JSON object, but nothing in it is read.
                       if (!ReadBody(request).IsObject())
                           throw Wire::Invalid("message", "not an object");
                       Record(player, kind, nullptr, "");
                       return Reply{};
                   });
    }
    router.Add("GET", root + "/ledger", loggedIn, [this](const Request&, const std::string& player) {
        Payments::Ledger ledger;
        database.Read([&](Sql& sql) {
            const auto rows = sql.Query(
                "SELECT kind, code, amount, message, reply, charged FROM dev_payment WHERE player_id = ? "
                "ORDER BY sequence DESC LIMIT ?",
                {player, static_cast<std::int64_t>(Payments::kMaxLedgerEntries)});
            // The query takes the newest rows, and walking them backwards lists them oldest first.
            // With a limit of 3 and rows 1 to 5, it fetches 5, 4, 3 and lists 3, 4, 5.
            for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
                const SqlRow& each = *row;
                Payments::LedgerEntry entry{.kind = AsText(each[0]),
                                            .code = AsText(each[1]),
                                            .amount = AsInt(each[2]),
                                            .message = AsText(each[3]),
                                            .reply = std::nullopt,
                                            .charged = AsInt(each[5]) != 0};
                if (!std::holds_alternative<std::nullptr_t>(each[4]))
                    entry.reply = AsText(each[4]);
                ledger.entries.push_back(std::move(entry));
            }
            // Sums all charged rows, including those past the listing's limit. After U50, U10 and
            // a refused U5 the total is 60; with no charged rows COALESCE makes it 0.
            ledger.charged = AsInt(*sql.QueryOne(
                "SELECT COALESCE(SUM(amount), 0) FROM dev_payment WHERE player_id = ? AND charged = 1", {player}));
        });
        return Reply::Json(ledger.Write());
    });
}

}  // namespace Server
