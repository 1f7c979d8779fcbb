#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "online/plexo/DatabaseExtensions.h"

namespace Plexo {

/// The base of a leaderboard's record type `T`, which describes its fields as any record does.
template <class T>
class EntryRecord : public Entry {
protected:
    Engine::Value View() override { return Engine::Value::Of(static_cast<T&>(*this)); }
};

/// Ranked entries of `T` in the database, at leaderboards/(name)/(nodes...)/(entry id), each the entry's record under
/// its short keys; the id is the path key and never a field. Failed database work is logged by the promise of that
/// work, and the leaderboard's own promise then stays pending, as it does for a record that does not read.
template <class T>
class Leaderboard {
public:
    void SetName(std::string value) { name = std::move(value); }

    template <class... Nodes>
    void SetPath(const Nodes&... nodes) {
        if (name.empty())
            throw std::logic_error("No name specified for leaderboard");
        std::string path = DatabaseReference::ChildOf(DatabaseReference::Leaderboards(), name);
        ((path = DatabaseReference::ChildOf(path, nodes)), ...);
        Source = std::move(path);
    }

    Core::Net::Promise<> AddEntry(T& entry) {
        Core::Net::Promise<> promise;
        DatabaseExtensions::Set(DatabaseReference::ChildOf(Source, entry.Id), entry.Serialize()).Then([promise] {
            promise.Call();
        });
        return promise;
    }

    Core::Net::Promise<> RemoveEntry(const std::string& id) {
        Core::Net::Promise<> promise;
        DatabaseExtensions::Remove(DatabaseReference::ChildOf(Source, id)).Then([promise] { promise.Call(); });
        return promise;
    }

    /// Completes once both the removal here and the addition there have finished, in whichever order.
    Core::Net::Promise<> MoveEntry(T& entry, Leaderboard& moveToLeaderboard) {
        Core::Net::Promise<> promise;
        auto finished = std::make_shared<bool>(false);
        const auto one = [promise, finished] {
            if (!*finished) {
                *finished = true;
                return;
            }
            promise.Call();
        };
        RemoveEntry(entry.Id).Then(one);
        moveToLeaderboard.AddEntry(entry).Then(one);
        return promise;
    }

    Core::Net::Promise<T> GetEntry(const std::string& id) {
        Core::Net::Promise<T> promise;
        DatabaseExtensions::Get<Dictionary>({.path = DatabaseReference::ChildOf(Source, id), .query = std::nullopt})
            .Then([promise, id](const std::optional<Dictionary>& record) {
                if (!record) {
                    Engine::Log::Error("The leaderboard has no entry " + id);
                    return;
                }
                if (std::optional<T> entry = Read(id, record->entries))
                    promise.Call(std::move(*entry));
            });
        return promise;
    }

    /// The `amount` entries with the highest values of the field, highest first.
    Core::Net::Promise<std::vector<T>> GetHighest(const std::string& orderFieldName, int amount) {
        return GetOrdered(orderFieldName, amount, true);
    }
    /// The `amount` entries with the lowest values of the field, lowest first.
    Core::Net::Promise<std::vector<T>> GetLeast(const std::string& orderFieldName, int amount) {
        return GetOrdered(orderFieldName, amount, false);
    }

    const std::string& Name() const { return name; }

    std::string Source;

private:
    /// A T from its record, with its id; none, logged, where the record does not read.
    static std::optional<T> Read(const std::string& id, const Engine::JsonValue& record) {
        if (!record.IsObject()) {
            Engine::Log::Error("The leaderboard's entry " + id + " is no record");
            return std::nullopt;
        }
        T entry;
        try {
            entry.Parse(record);
        } catch (const std::exception& failure) {
            Engine::Log::Error("The leaderboard's entry " + id + " does not read: " + failure.what());
            return std::nullopt;
        }
        entry.Id = id;
        return entry;
    }

    Core::Net::Promise<std::vector<T>> GetOrdered(const std::string& orderFieldName, int amount, bool highest) {
        Engine::DatabaseQuery query = Engine::DatabaseQuery::ByChild(Optimize<T>::Field(orderFieldName));
        if (highest)
            query.limitToLast = amount;
        else
            query.limitToFirst = amount;
        Core::Net::Promise<std::vector<T>> promise;
        DatabaseExtensions::GetSnapshot({.path = Source, .query = query})
            .Then([promise, highest](const Engine::DatabaseSnapshot& snapshot) {
                std::vector<T> entries;
                for (const Pair& pair : Pair_Extensions::Get(snapshot)) {
                    std::optional<T> entry = Read(pair.Key, pair.Value);
                    if (!entry)
                        return;
                    entries.push_back(std::move(*entry));
                }
                if (highest)
                    std::reverse(entries.begin(), entries.end());
                promise.Call(std::move(entries));
            });
        return promise;
    }

    std::string name;
};

}  // namespace Plexo
