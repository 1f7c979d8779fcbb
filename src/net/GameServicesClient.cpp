/*
 * Turns game-services operations into HTTP requests and hands each outcome to the caller's
 * callback as a `BackendResult`. A public method checks what it was given, builds a request and
 * passes it to `Call`, which sorts the answer into a parsed value or a failure text.
 * `Authenticate` comes first: the token it stores is what `Request` puts into the headers of later
 * calls. An argument refused locally reaches `done` before the method returns, while the other
 * outcomes come from the HTTP client's callback.
 */
#include "net/GameServicesClient.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/storage/JsonValue.h"
#include "wire/Backend.h"
#include "wire/GameServices.h"

namespace Net {

namespace Messages = Wire::GameServices;
using Engine::JsonValue;

namespace {

// Stands between the root and a route, and brings both slashes: "sign-in" becomes the root
// followed by /game-services/v1/sign-in. The root must therefore not end in a slash.
constexpr std::string_view kRoute = "/game-services/v1/";

/// Why a request failed, from the error reply where the server gave one.
std::string FailureOf(const Engine::HttpResponse& response, int& code) {
    // A transport failure comes before the body is looked at, and leaves `code` as the caller set
    // it.
    if (!response.failure.empty())
        return response.failure;
    // A body that is no error reply, such as a proxy's HTML page with status 502, throws here and
    // becomes "The server answered 502". `code` is written only once the whole reply has been
    // read.
    try {
        const Wire::Backend::ErrorReply error = Wire::Backend::ErrorReply::Read(JsonValue::Parse(response.body));
        code = error.code;
        return error.error;
    } catch (const std::exception&) {
        return "The server answered " + std::to_string(response.status);
    }
}

}  // namespace

GameServicesClient::GameServicesClient(std::shared_ptr<Engine::HttpClient> http, std::string root,
                                       std::function<GameServicesAccount()> account)
    : http(std::move(http)), root(std::move(root)), account(std::move(account)) {}

Engine::HttpRequest GameServicesClient::Request(const std::string& method, const std::string& route,
                                                std::string body) const {
    Engine::HttpRequest request{
        .method = method, .url = root + std::string(kRoute) + route, .headers = {}, .body = std::move(body)};
    // Before the first sign-in there is no token, and the request goes without the header.
    if (!token.empty())
        request.headers.emplace_back("Authorization", "Bearer " + token);
    return request;
}

template <class T, class Read>
void GameServicesClient::Call(const Engine::HttpRequest& request, Done<T> done, Read read) {
    // The callback holds only a weak reference to `alive`, so a request under way does not prolong
    // the client's life. The check must stay ahead of `read` and `done`, since both may use the
    // client's `this`. When the client is gone, `done` is not called at all.
    http->Send(request,
               [done = std::move(done), read, alive = std::weak_ptr(alive)](const Engine::HttpResponse& response) {
                   if (alive.expired())
                       return;
                   Engine::BackendResult<T> result;
                   if (response.Succeeded()) {
                       // Readers report a bad body by throwing. The assignment then never happens,
                       // so the result carries a failure and no value.
                       try {
                           result.value = read(response.body);
                       } catch (const std::exception& invalid) {
                           result.failure = std::string("The server's reply does not read: ") + invalid.what();
                       }
                   } else {
                       result.failure = FailureOf(response, result.code);
                   }
                   if (done)
                       Engine::Guarded([&] { done(result); });
               });
}

// Runs two requests in a row, the sign-in and then the server auth code, and calls `done` once,
// after the second or at the first failure that ends the sign-in.
void GameServicesClient::Authenticate(Done<Engine::GameServicesUser> done) {
    GameServicesAccount own;
    // `account` throws where no account can be had. The sign-in then ends here, with nothing sent.
    try {
        own = account();
    } catch (const std::exception& failure) {
        Engine::Log::Error(std::string("The game-services account is not at hand: ") + failure.what());
        if (done)
            done({.value = std::nullopt, .failure = "No game-services account", .code = 0});
        return;
    }
    const Messages::SignInRequest signIn{.accountSecret = own.secret, .displayName = own.displayName};
    Engine::HttpRequest request = Request("POST", "sign-in", signIn.Write().Dump());
    // On a repeated sign-in `Request` has added the previous token. This request is proved by the
    // account secret in its body, so the old header is dropped.
    request.headers.clear();
    Call<Messages::SignInReply>(
        request,
        [this, done = std::move(done)](const Engine::BackendResult<Messages::SignInReply>& signedIn) {
            if (!signedIn.Succeeded()) {
                if (done)
                    done({.value = std::nullopt, .failure = signedIn.failure, .code = signedIn.code});
                return;
            }
            // Must be stored before `TakeAuthCode`, whose request takes its header from it.
            // `IsAuthenticated` is true from here on, while the auth code is still on its way.
            token = signedIn.value->token;
            userName = signedIn.value->displayName;
            const Engine::GameServicesUser user{.accountId = signedIn.value->accountId,
                                                .displayName = signedIn.value->displayName,
                                                .serverAuthCode = {}};
            // A sign-in comes with a server auth code, as the platform's does.
            TakeAuthCode([user, done](const Engine::BackendResult<std::string>& code) {
                Engine::GameServicesUser withCode = user;
                // A failed code request does not fail the sign-in: the user is still reported
                // without a failure, and the token stays.
                withCode.serverAuthCode = code.value.value_or("");
                if (done)
                    done({.value = withCode, .failure = {}, .code = 0});
            });
        },
        [](const std::string& body) { return Messages::SignInReply::Read(JsonValue::Parse(body)); });
}

// Expects a token to be held already, which both callers see to. A failure leaves the earlier
// `authCode` in place for `CurrentServerAuthCode`.
void GameServicesClient::TakeAuthCode(Done<std::string> done) {
    Call<std::string>(
        Request("POST", "server-auth-code", "{}"),
        [this, done = std::move(done)](const Engine::BackendResult<std::string>& code) {
            if (code.Succeeded())
                authCode = *code.value;
            if (done)
                done(code);
        },
        [](const std::string& body) { return Messages::AuthCodeReply::Read(JsonValue::Parse(body)).code; });
}

void GameServicesClient::RequestServerAuthCode(Done<std::string> done) {
    if (!IsAuthenticated()) {
        if (done)
            done({.value = std::nullopt, .failure = "Not signed in", .code = 0});
        return;
    }
    TakeAuthCode(std::move(done));
}

void GameServicesClient::ReportAchievement(const std::string& id, double percent, Done<bool> done) {
    // The id becomes part of the URL as it stands, with no escaping here, so it has to pass the
    // check before the route is built.
    try {
        Messages::CheckAchievementId(id);
    } catch (const Wire::Invalid&) {
        if (done)
            done({.value = std::nullopt, .failure = "Not an achievement's id", .code = 0});
        return;
    }
    // Rounds to a whole percent and then limits it: 99.5 gives 100, 99.4 gives 99, 130 gives 100
    // and -3 gives 0. Limiting before the cast keeps a huge number within the integer's range.
    const Messages::AchievementReport report{
        .percent = static_cast<std::int64_t>(std::clamp(std::round(percent), 0.0, 100.0))};
    Call<bool>(
        Request("POST", "achievements/" + id, report.Write().Dump()), std::move(done),
        [](const std::string& body) { return Messages::AchievementReply::Read(JsonValue::Parse(body)).unlocked; });
}

void GameServicesClient::OpenSavedGame(const std::string& name, Done<Engine::SavedGameMetadata> done) {
    try {
        Messages::CheckSaveName(name);
    } catch (const Wire::Invalid&) {
        if (done)
            done({.value = std::nullopt, .failure = "Not a saved game's name", .code = 0});
        return;
    }
    Call<Engine::SavedGameMetadata>(
        Request("GET", "saved-games/" + name), std::move(done), [this](const std::string& body) {
            const Messages::SavedGameMetadata read = Messages::SavedGameMetadata::Read(JsonValue::Parse(body));
            // `version` is what `CommitSavedGame` later sends back as its precondition. The
            // cover's path is joined to the root to give the form of address `FetchCover` accepts;
            // a save without a cover does not get the bare root.
            Engine::SavedGameMetadata metadata{.fileName = read.name,
                                               .isOpen = true,
                                               .playedMilliseconds = read.playedMilliseconds,
                                               .description = read.description,
                                               .coverImageUrl = read.coverPath.empty() ? "" : root + read.coverPath,
                                               .version = read.version,
                                               .modifiedAt = read.modifiedAt,
                                               .baseVersion = read.baseVersion,
                                               .conflicts = {}};
            for (const Messages::SavedGameConflict& copy : read.conflicts) {
                metadata.conflicts.push_back({.id = copy.id,
                                              .baseVersion = copy.baseVersion,
                                              .description = copy.description,
                                              .playedMilliseconds = copy.playedMilliseconds,
                                              .modifiedAt = copy.modifiedAt});
            }
            return metadata;
        });
}

void GameServicesClient::ReadSavedGame(const Engine::SavedGameMetadata& game, Done<std::string> done) {
    Call<std::string>(Request("GET", "saved-games/" + game.fileName + "/data"), std::move(done),
                      [](const std::string& body) {
                          // The body is the save's raw bytes, not JSON, so its size is the only
                          // check. Exactly `kMaxSaveBytes` still passes; one byte more throws,
                          // which `Call` turns into a failure.
                          if (body.size() > Messages::kMaxSaveBytes)
                              throw Wire::Invalid("data", "too long");
                          return body;
                      });
}

void GameServicesClient::CommitSavedGame(const Engine::SavedGameMetadata& game, const Engine::SavedGameUpdate& update,
                                         const std::string& bytes, Done<Engine::SavedGameCommitted> done) {
    const Messages::SavedGameCommit commit{.playedMilliseconds = update.playedMilliseconds,
                                           .description = update.description,
                                           .cover = update.coverPng,
                                           .data = bytes,
                                           .resolves = update.resolves};
    Engine::HttpRequest request = Request("PUT", "saved-games/" + game.fileName, commit.Write().Dump());
    // Ties the write to the version that was opened; HTTP wants the tag in quotes, so version 7 is
    // sent as "7" with them. `game` is not updated by a commit, so a further one needs the version
    // from the reply or a fresh `OpenSavedGame`.
    request.headers.emplace_back("If-Match", "\"" + std::to_string(game.version) + "\"");
    // A conflict arrives inside a successful result, so callers must look at `conflict` as well as
    // at `Succeeded`.
    Call<Engine::SavedGameCommitted>(request, std::move(done), [](const std::string& body) {
        const Messages::SavedGameCommitReply reply = Messages::SavedGameCommitReply::Read(JsonValue::Parse(body));
        return Engine::SavedGameCommitted{.version = reply.version, .conflict = reply.conflict};
    });
}

void GameServicesClient::FetchCover(const std::string& url, Done<std::string> done) {
    // The path is part of the prefix so that the host and port must match in full: with a root
    // ending in port 80, an address on port 8080 does not start with it.
    const std::string prefix = root + "/covers/";
    bool own = url.starts_with(prefix);
    if (own) {
        try {
            // Cutting off the root leaves a path that starts with /covers/, which is what the
            // check takes.
            Messages::CheckCoverPath(url.substr(root.size()));
        } catch (const Wire::Invalid&) {
            own = false;
        }
    }
    if (!own) {
        if (done)
            done({.value = std::nullopt, .failure = "A cover from elsewhere is not fetched", .code = 0});
        return;
    }
    // Built without `Request`, because the address is already complete; the token is not sent
    // along.
    Call<std::string>({.method = "GET", .url = url, .headers = {}, .body = {}}, std::move(done),
                      [](const std::string& body) {
                          if (body.size() > Messages::kMaxCoverBytes)
                              throw Wire::Invalid("cover", "too long");
                          return body;
                      });
}

}  // namespace Net
