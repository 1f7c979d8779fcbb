/*
 * Keeps achievements, saved games and sign-in state in plain members that a test can set and
 * inspect. Each request queues a closure in `waiting`, and nothing reaches a caller until the test
 * runs the queue. Commits and achievements change the state at the call and delay only their
 * answer, while sign-in, opening, reading and cover fetches look at the state when they are
 * answered. A test can therefore still change the outcome of those between the call and the
 * answer.
 */
#include "support/FakeGameServices.h"

#include <algorithm>

namespace {

template <class T>
Engine::BackendResult<T> Failure(const std::string& why) {
    return {.value = std::nullopt, .failure = why, .code = 0};
}

}  // namespace

void FakeGameServices::Answer() {
    while (!waiting.empty()) {
        std::vector<std::function<void()>> now;
        // The batch is moved out first because an answer may send a new request, which grows
        // `waiting` and would invalidate a loop over it. The outer loop then takes those new
        // answers, until none are left.
        now.swap(waiting);
        for (auto& answer : now)
            answer();
    }
}

void FakeGameServices::Authenticate(Done<Engine::GameServicesUser> done) {
    waiting.emplace_back([this, done] {
        // Read when answered, so the flag's value at that time decides, not its value at the call.
        if (!signInSucceeds)
            return done(Failure<Engine::GameServicesUser>("refused"));
        authenticated = true;
        authCode = "code" + std::to_string(++codesGiven);
        done({.value =
                  Engine::GameServicesUser{
                      .accountId = "0123456789ABCDEF", .displayName = "Ilse", .serverAuthCode = authCode},
              .failure = {},
              .code = 0});
    });
}

void FakeGameServices::RequestServerAuthCode(Done<std::string> done) {
    waiting.emplace_back([this, done] {
        authCode = "code" + std::to_string(++codesGiven);
        done({.value = authCode, .failure = {}, .code = 0});
    });
}

void FakeGameServices::ReportAchievement(const std::string& id, double percent, Done<bool> done) {
    achievements.emplace_back(id, percent);
    waiting.emplace_back([done] {
        if (done)
            done({.value = true, .failure = {}, .code = 0});
    });
}

void FakeGameServices::OpenSavedGame(const std::string& name, Done<Engine::SavedGameMetadata> done) {
    waiting.emplace_back([this, name, done] {
        // A name without a save still opens, with bare metadata, and gets no entry in `saves`:
        // only a commit adds one.
        Engine::SavedGameMetadata metadata{.fileName = name, .isOpen = true};
        if (const auto save = saves.find(name); save != saves.end())
            metadata = save->second.metadata;
        done({.value = metadata, .failure = {}, .code = 0});
    });
}

void FakeGameServices::ReadSavedGame(const Engine::SavedGameMetadata& game, Done<std::string> done) {
    // Only the name is kept, so the answer holds the newest bytes at that time, whatever version
    // `game` carries.
    waiting.emplace_back([this, name = game.fileName, done] {
        const auto save = saves.find(name);
        if (!readSucceeds || save == saves.end())
            return done(Failure<std::string>("no data"));
        done({.value = save->second.bytes, .failure = {}, .code = 0});
    });
}

void FakeGameServices::CommitSavedGame(const Engine::SavedGameMetadata& game, const Engine::SavedGameUpdate& update,
                                       const std::string& bytes, Done<Engine::SavedGameCommitted> done) {
    ++commits;
    lastUpdate = update;
    Save& save = saves[game.fileName];
    // As the server does: a commit on an older version than the newest is only kept beside it.
    if (game.version != save.metadata.version) {
        // With version 3 stored, a fifth commit made on version 2 adds conflict C5 and answers
        // version 3 with `conflict` set. The stored bytes, cover and version stay as they were,
        // and the rejected bytes are not kept.
        save.metadata.conflicts.push_back({.id = "C" + std::to_string(commits),
                                           .baseVersion = game.version,
                                           .description = update.description,
                                           .playedMilliseconds = update.playedMilliseconds,
                                           .modifiedAt = 0});
        waiting.emplace_back([done, version = save.metadata.version] {
            if (done)
                done({.value = Engine::SavedGameCommitted{.version = version, .conflict = true},
                      .failure = {},
                      .code = 0});
        });
        return;
    }
    // Only the conflicts that this update names as resolved go; the others are carried over into
    // the new metadata below.
    std::erase_if(save.metadata.conflicts, [&](const Engine::SavedGameConflict& copy) {
        return std::ranges::find(update.resolves, copy.id) != update.resolves.end();
    });
    // The right side is built in full from the old metadata before it is assigned, so the version
    // and conflicts read here are still the previous ones.
    save.metadata = {.fileName = game.fileName,
                     .isOpen = true,
                     .playedMilliseconds = update.playedMilliseconds,
                     .description = update.description,
                     .coverImageUrl = update.coverPng.empty() ? "" : "fake://cover",
                     .version = save.metadata.version + 1,
                     .modifiedAt = 0,
                     .baseVersion = game.version,
                     .conflicts = save.metadata.conflicts};
    save.bytes = bytes;
    save.coverPng = update.coverPng;
    // The version is captured now, so a further commit before the answer does not change what this
    // one reports.
    waiting.emplace_back([done, version = save.metadata.version] {
        if (done)
            done(
                {.value = Engine::SavedGameCommitted{.version = version, .conflict = false}, .failure = {}, .code = 0});
    });
}

void FakeGameServices::FetchCover(const std::string& url, Done<std::string> done) {
    waiting.emplace_back([this, url, done] {
        for (const auto& [name, save] : saves) {
            if (save.metadata.coverImageUrl == url && !save.coverPng.empty())
                return done({.value = save.coverPng, .failure = {}, .code = 0});
        }
        done(Failure<std::string>("no cover"));
    });
}
