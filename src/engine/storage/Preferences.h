#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace Engine {

/// The store of texts by key in which the game is saved. The host provides one on a file; `Shared<Preferences>()` is
/// otherwise one that lasts only for the run.
class Preferences {
public:
    Preferences();
    /// A damaged file, or one that is not the game's store, is set aside under another name, and the store begins
    /// empty. Throws when the file cannot be opened for any other reason, since going on could overwrite a good save.
    explicit Preferences(const std::string& path);
    /// Flushes.
    ~Preferences();

    bool Has(const std::string& key) const { return entries.contains(key); }
    std::optional<std::string> Get(const std::string& key) const;
    void Set(const std::string& key, std::string value);
    const std::map<std::string, std::string>& Entries() const { return entries; }
    void Delete(const std::string& key);

    /// Writes all changes or none, and costs nothing without any. A failure is logged, and tried again next time; a
    /// file found damaged meanwhile is set aside, and all is written into a new one.
    void Flush();
    bool HasUnwrittenChanges() const { return !changedKeys.empty(); }
    /// From a write that failed, as on a full disk, until one succeeds. All that was not written is still here.
    bool IsRefused() const { return isRefused; }

private:
    class File;

    /// Keeps the damaged file aside, and writes every entry into a new one.
    void CopyToASoundFile();

    std::string path;
    std::map<std::string, std::string> entries;
    std::set<std::string> changedKeys;
    std::unique_ptr<File> file;
    bool isRefused = false;
};

}  // namespace Engine
