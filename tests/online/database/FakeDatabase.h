/*
 * Stands in for the online database in tests by queueing each request as a closure and running the
 * queue when Service is called. Values are read and written at that moment, not when the request
 * is made, so requests take effect in the order they came in. Tests fill and inspect the public
 * map directly and switch the link with reachable.
 */
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "engine/services/Database.h"

/// A database that keeps values by their exact paths and answers at the next `Service`; while `reachable` is false,
/// every request ends faulted, as over a link that is down.
class FakeDatabase final : public Engine::DatabaseService {
public:
    void GoOnline() override {
        online = true;
        // Counts calls, also those made while already online.
        ++goneOnline;
    }
    void GoOffline() override { online = false; }
    bool IsOnline() const override { return online; }
    void SignInAnonymously(Engine::DatabaseDone done) override {
        // Counted when asked for, so a sign-in that ends faulted counts as well.
        ++signIns;
        Answer(std::move(done), [](Engine::DatabaseResult& result) { result.uid = "UID1"; });
    }
    std::string Uid() const override { return "UID1"; }
    void Get(const std::string& path, const std::optional<Engine::DatabaseQuery>&, Engine::DatabaseDone done) override {
        Answer(std::move(done), [this, path](Engine::DatabaseResult& result) {
            // The key is the last part of the path: "lobby/name" gives "name". Without a slash
            // rfind returns npos, and npos + 1 wraps to 0, which keeps the whole path.
            result.snapshot.key = path.substr(path.rfind('/') + 1);
            // A path without a value is no error; the snapshot keeps its default value.
            if (const auto found = values.find(path); found != values.end())
                result.snapshot.value = found->second;
        });
    }
    void Set(const std::string& path, const Engine::JsonValue& value, Engine::DatabaseDone done) override {
        Answer(std::move(done), [this, path, value](Engine::DatabaseResult&) { values[path] = value; });
    }
    void Remove(const std::string& path, Engine::DatabaseDone done) override {
        Answer(std::move(done), [this, path](Engine::DatabaseResult&) { values.erase(path); });
    }
    // Listeners and the on-disconnect requests below are accepted and dropped. Their callbacks are
    // not called, so a test cannot wait for them.
    ListenerId Listen(const std::string&, const std::optional<Engine::DatabaseQuery>&,
                      std::function<void(const Engine::DatabaseSnapshot&)>) override {
        return 0;
    }
    void Unlisten(ListenerId) override {}
    void OnDisconnectSet(const std::string&, const Engine::JsonValue&, Engine::DatabaseDone) override {}
    void OnDisconnectRemove(const std::string&, Engine::DatabaseDone) override {}
    void CancelOnDisconnect(const std::string&, Engine::DatabaseDone) override {}
    void Service() override {
        std::deque<std::function<void()>> due;
        // The queue is emptied before the answers run. A callback may make a new request, which
        // then lands in the member queue for the next call and does not disturb this loop.
        due.swap(answers);
        for (const auto& answer : due)
            answer();
    }

    std::map<std::string, Engine::JsonValue> values;
    bool reachable = true;
    bool online = false;
    int goneOnline = 0;
    int signIns = 0;

private:
    void Answer(Engine::DatabaseDone done, std::function<void(Engine::DatabaseResult&)> work) {
        answers.emplace_back([this, done = std::move(done), work = std::move(work)] {
            Engine::DatabaseResult result;
            // The link is checked when the answer is due, so going offline also fails requests
            // that are already queued.
            if (!reachable || !online)
                result.error = "Not connected to the database";
            else
                work(result);
            done(result);
        });
    }

    std::deque<std::function<void()>> answers;
};
