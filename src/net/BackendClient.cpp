/*
 * Turns typed backend calls into JSON POST requests and sends them one after another from a single
 * queue. Queue and Refuse append a call, SendNext sends or refuses the one at the front, and its
 * answer pops it and starts the next. A login's answer stores the token that later requests carry,
 * then queues the player events left by an earlier run. Events still queued at destruction go to a
 * file that the next constructor reads. The profanity check stands apart and goes straight to the
 * HTTP client.
 */
#include "net/BackendClient.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/storage/JsonValue.h"
#include "wire/Backend.h"

namespace Net {

namespace Backend = Wire::Backend;
using Engine::JsonValue;

namespace {

// Also the mark by which the destructor picks the events out of the queue.
constexpr std::string_view kPlayerEvents = "player-events";
/// The most events that a run keeps for the next; older ones give way.
constexpr std::size_t kMostUnsentEvents = 1000;

}  // namespace

BackendClient::BackendClient(std::shared_ptr<Engine::HttpClient> http, std::string root, std::string unsentEventsFile)
    : http(std::move(http)), root(std::move(root)), unsentEventsPath(std::move(unsentEventsFile)) {
    if (unsentEventsPath.empty())
        return;
    std::ifstream file(unsentEventsPath);
    // One event to a line. Each is read only to check it; the line itself is kept, so the text
    // sent later is the text that was stored.
    for (std::string line; std::getline(file, line);) {
        try {
            Backend::PlayerEvent::Read(JsonValue::Parse(line));
            unsentEvents.push_back(line);
        } catch (const std::exception&) {
            Engine::Log::Warning("An event kept from the last run does not read, and is dropped");
        }
    }
    // Cuts from the front, where the oldest are: of 1200 lines the first 200 go and the last 1000
    // stay.
    if (unsentEvents.size() > kMostUnsentEvents)
        unsentEvents.erase(unsentEvents.begin(), unsentEvents.end() - kMostUnsentEvents);
}

BackendClient::~BackendClient() {
    if (unsentEventsPath.empty())
        return;
    // The call in flight has gone; the ones behind it, and those of the last run not yet queued, wait for the next.
    std::vector<std::string> kept = unsentEvents;
    // While `sending` is set, the front call has been handed on and is skipped; otherwise counting
    // starts at 0. The older events are already in `kept`, so the file stays in the order of the
    // events.
    for (std::size_t index = sending ? 1 : 0; index < calls.size(); ++index) {
        if (calls[index].route == kPlayerEvents && calls[index].refusal.empty())
            kept.push_back(calls[index].body);
    }
    std::error_code ignored;
    if (kept.empty()) {
        std::filesystem::remove(unsentEventsPath, ignored);
        return;
    }
    if (kept.size() > kMostUnsentEvents)
        kept.erase(kept.begin(), kept.end() - kMostUnsentEvents);
    // Written beside the old file and renamed over it after the block has closed the stream, so
    // that the old file is not replaced by one still being written.
    const std::string writing = unsentEventsPath + ".new";
    {
        std::ofstream file(writing, std::ios::trunc);
        for (const std::string& body : kept)
            file << body << '\n';
        if (!file)
            return;
    }
    std::filesystem::rename(writing, unsentEventsPath, ignored);
}

void BackendClient::SendUnsentEvents() {
    if (unsentEvents.empty())
        return;
    std::vector<std::string> left;
    // The swap leaves the member empty, so a second login in the same run queues nothing again.
    left.swap(unsentEvents);
    // Queued now: a quit before they go keeps them again, and a later run does not send them twice.
    std::error_code ignored;
    std::filesystem::remove(unsentEventsPath, ignored);
    for (std::string& body : left) {
        Queue(std::string(kPlayerEvents), body, Done<Engine::BackendNothing>(),
              [](const JsonValue&) { return Engine::BackendNothing{}; });
    }
}

// Wraps a typed `done` and its `read` into the untyped answer that the queue holds. `read` may
// throw: the result then has no value, and the exception's text becomes the failure. An empty
// `done` is allowed, but the reply is still read, which matters for a login, whose reader stores
// the token.
template <class T, class Read>
void BackendClient::Queue(const std::string& route, const std::string& body, Done<T> done, Read read) {
    calls.push_back(
        {.route = route,
         .body = body,
         .answer = [done = std::move(done), read](const JsonValue* reply, const std::string& failure, int code) {
             Engine::BackendResult<T> result{.value = std::nullopt, .failure = failure, .code = code};
             if (reply) {
                 try {
                     result.value = read(*reply);
                 } catch (const std::exception& invalid) {
                     result.failure = std::string("The server's reply does not read: ") + invalid.what();
                 }
             }
             if (done)
                 done(result);
         }});
    // While a call is in flight this only appends. A call made from within an answer also waits
    // here, since `sending` stays set until SendNext finds the queue empty.
    if (!sending)
        SendNext();
}

// Handles the front call and leaves it in the queue until its answer comes. Callers must make sure
// that no other call is in flight.
void BackendClient::SendNext() {
    if (calls.empty()) {
        sending = false;
        return;
    }
    sending = true;
    if (!calls.front().refusal.empty()) {
        // Posted rather than answered here, so that the caller of Refuse gets its answer after its
        // own call has returned, as with a call that is sent.
        Engine::MainThread::Post([this, alive = std::weak_ptr(alive)] {
            if (alive.expired())
                return;
            // Taken out before it is answered, because the answer may append further calls to the
            // same queue.
            Call call = std::move(calls.front());
            calls.pop_front();
            Engine::Guarded([&] { call.answer(nullptr, call.refusal, 0); });
            SendNext();
        });
        return;
    }
    Engine::HttpRequest request{.method = "POST",
                                .url = root + "/backend/v1/" + calls.front().route,
                                .headers = {},
                                .body = calls.front().body};
    // The token is looked up when the call is sent, not when it is queued. A call queued right
    // behind a login therefore carries the token which that login brought.
    if (!token.empty())
        request.headers.emplace_back("Authorization", "Bearer " + token);
    // The HTTP client may answer after this object is gone; the weak pointer is tested before any
    // member is touched.
    http->Send(std::move(request), [this, alive = std::weak_ptr(alive)](const Engine::HttpResponse& response) {
        if (alive.expired())
            return;
        Call call = std::move(calls.front());
        calls.pop_front();
        std::optional<JsonValue> reply;
        std::string failure = response.failure;
        int code = 0;
        try {
            // After a failed transfer there is no body to read, and the transfer's own failure is
            // passed on.
            if (failure.empty())
                reply = JsonValue::Parse(response.body);
        } catch (const Engine::JsonError&) {
            failure = "The server's reply is not JSON";
        }
        // A status of failure with a JSON body is read as an error reply, which gives the text and
        // code. If it has another shape, a status of 500 becomes "The server answered 500" with
        // code 0. A body that is not JSON has its failure already and skips this step.
        if (reply && !response.Succeeded()) {
            try {
                const Backend::ErrorReply error = Backend::ErrorReply::Read(*reply);
                failure = error.error;
                code = error.code;
            } catch (const Wire::Invalid&) {
                failure = "The server answered " + std::to_string(response.status);
            }
            // The answer must get null here, or the error's body would be read as the reply asked
            // for.
            reply.reset();
        }
        Engine::Guarded([&] { call.answer(reply ? &*reply : nullptr, failure, code); });
        SendNext();
    });
}

// Runs as the reader of a login call, before SendNext goes on. The reply is read in full before
// the token is stored, so one that does not read leaves the earlier token in place.
Engine::BackendLogin BackendClient::TakeLogin(const JsonValue& reply) {
    Backend::LoginReply read = Backend::LoginReply::Read(reply);
    token = read.token;
    Engine::BackendLogin result{.playerId = read.playerId, .token = read.token, .newlyCreated = read.newlyCreated};
    for (auto& [key, record] : read.userData)
        result.userData[key] = std::move(record.value);
    // What the last run could not send goes now, with this login's token, after whatever waits already.
    Engine::MainThread::Post([this, alive = std::weak_ptr(alive)] {
        if (!alive.expired())
            SendUnsentEvents();
    });
    return result;
}

void BackendClient::LoginWithDevice(const std::string& deviceId, bool createAccount, Done<Engine::BackendLogin> done) {
    const Backend::LoginRequest login{.deviceId = deviceId, .createAccount = createAccount};
    Queue("login", login.Write().Dump(), std::move(done), [this](const JsonValue& reply) { return TakeLogin(reply); });
}

void BackendClient::LoginWithCustomId(const std::string& customId, bool createAccount,
                                      Done<Engine::BackendLogin> done) {
    const Backend::LoginRequest login{.customId = customId, .createAccount = createAccount};
    Queue("login", login.Write().Dump(), std::move(done), [this](const JsonValue& reply) { return TakeLogin(reply); });
}

void BackendClient::GetTitleData(const std::vector<std::string>& keys, Done<std::map<std::string, std::string>> done) {
    Queue("title-data", Backend::TitleDataRequest{.keys = keys}.Write().Dump(), std::move(done),
          [](const JsonValue& reply) { return Backend::TitleDataReply::Read(reply).data; });
}

// Puts a call with no route into the queue, so that its failure comes in order among the other
// answers. `failure` must not be empty, since SendNext takes an empty refusal for a call to send.
template <class T>
void BackendClient::Refuse(const std::string& failure, Done<T> done) {
    calls.push_back({.route = {},
                     .body = {},
                     .refusal = failure,
                     .answer = [done = std::move(done)](const JsonValue*, const std::string& why, int) {
                         if (done)
                             done(Engine::BackendResult<T>{.value = std::nullopt, .failure = why, .code = 0});
                     }});
    if (!sending)
        SendNext();
}

void BackendClient::UpdateUserData(const std::map<std::string, std::optional<std::string>>& data,
                                   Done<Engine::BackendNothing> done) {
    // Checked only when the key is present with a value; an entry without one goes on to the
    // server as it is.
    if (const auto name = data.find("dp_u"); name != data.end() && name->second) {
        try {
            Backend::CheckUsername(*name->second, "dp_u");
        } catch (const Wire::Invalid& invalid) {
            Refuse(invalid.what(), std::move(done));
            return;
        }
    }
    Queue("user-data/update", Backend::UserDataUpdate{.data = data}.Write().Dump(), std::move(done),
          [](const JsonValue& reply) {
              Backend::UserDataUpdateReply::Read(reply);
              return Engine::BackendNothing{};
          });
}

void BackendClient::GetUserData(const std::string& playerId, const std::vector<std::string>& keys,
                                Done<std::map<std::string, std::string>> done) {
    Queue("user-data/get", Backend::UserDataGet{.playerId = playerId, .keys = keys}.Write().Dump(), std::move(done),
          [](const JsonValue& reply) { return Backend::UserDataGetReply::Read(reply).data; });
}

void BackendClient::CheckUsername(const std::string& username, Done<bool> done) {
    try {
        Backend::CheckUsername(username);
    } catch (const Wire::Invalid& invalid) {
        Refuse(invalid.what(), std::move(done));
        return;
    }
    Queue("username/check", Backend::UsernameCheck{.username = username}.Write().Dump(), std::move(done),
          [](const JsonValue& reply) { return Backend::UsernameCheckReply::Read(reply).available; });
}

// Both checks come before queueing, and a refusal still takes its turn in the queue. The body is
// parsed only as a test and goes out exactly as given.
void BackendClient::CallRoute(const std::string& route, const std::string& bodyJson, Done<std::string> done) {
    // A route is a path below the backend's root, of lower-case words.
    const bool plain =
        !route.empty() && route.size() <= 64 && route.front() != '/' &&
        std::ranges::all_of(route, [](char c) { return (c >= 'a' && c <= 'z') || c == '/' || c == '-'; });
    if (!plain) {
        Refuse("No route of the backend: " + route, std::move(done));
        return;
    }
    try {
        Wire::ParseMessage(bodyJson);
    } catch (const Wire::Invalid& invalid) {
        Refuse(invalid.what(), std::move(done));
        return;
    }
    Queue(route, bodyJson, std::move(done), [](const JsonValue& reply) { return reply.Dump(); });
}

std::string UrlEncoded(std::string_view text) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        // A plain char may be negative, which isalnum does not accept and which would spoil the
        // shift below.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            // High half first, then low: a space is 0x20 and gives %20, and the UTF-8 bytes C3 A9
            // give %C3%A9.
            encoded += kHex[byte >> 4U];
            encoded += kHex[byte & 0xFU];
        }
    }
    return encoded;
}

// Does not pass through the backend's queue, so it waits for no other call, and `done` gets the
// raw response, failure included.
void ProfanityClient::Check(const std::string& text, std::function<void(const Engine::HttpResponse&)> done) {
    http->Send({.method = "GET", .url = root + "/service/xml?text=" + UrlEncoded(text), .headers = {}, .body = {}},
               std::move(done));
}

void BackendClient::GetServerTime(Done<std::int64_t> done) {
    Queue("cloud-script", Backend::CloudScriptRequest{.functionName = "GetServerTime"}.Write().Dump(), std::move(done),
          [](const JsonValue& reply) { return Backend::ServerTimeReply::Read(reply).result; });
}

// The body is parsed so that it is nested in the event as JSON, not as a quoted string. What the
// reply says is ignored, but it must still be JSON with a status of success.
void BackendClient::WritePlayerEvent(const std::string& name, const std::string& bodyJson,
                                     Done<Engine::BackendNothing> done) {
    Backend::PlayerEvent event{.eventName = name};
    try {
        event.body = JsonValue::Parse(bodyJson);
    } catch (const Engine::JsonError&) {
        Engine::Log::Error("A player event's body is not JSON; it is not sent");
        return;
    }
    Queue(std::string(kPlayerEvents), event.Write().Dump(), std::move(done),
          [](const JsonValue&) { return Engine::BackendNothing{}; });
}

}  // namespace Net
