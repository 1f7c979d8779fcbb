#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Cassette {
class PersistenceManager;
}

/// What a cloud blob holds, as a player knows it: the campaign's level, the coins, and when it was last played.
struct SaveHoldings {
    int level = 1;
    std::int64_t coins = 0;
    /// When the blob's player last played, in seconds since 1970 on the profile's clock (the device's time of day), or
    /// 0 where the blob does not say.
    std::int64_t playedAt = 0;
    /// Stands for the progress in the blob: the same for two blobs of the same progress, whatever their clocks say.
    std::string progress;

    /// What the blob holds, read through the persistence manager's table; none where the blob does not read.
    static std::optional<SaveHoldings> Of(const Cassette::PersistenceManager& persistence, std::string_view bytes);
    /// "2025-01-06 12:31", or "-" where unknown.
    std::string PlayedAtText() const;
};

/// What this installation last shared with the cloud's saved game: the version it last loaded or committed and the
/// progress that version held, and a commit sent and not yet answered. It is kept in this installation's own store,
/// beside the device marker and outside the blob, so loading another installation's save never copies it.
struct CloudSaveBond {
    static constexpr const char* key = "CloudSaveBond_Key";

    /// 0 where the two never shared a version.
    std::int64_t version = 0;
    std::string progress;
    /// The version that the commit in flight built on, or -1 for none.
    std::int64_t pendingBase = -1;
    std::string pendingProgress;

    static CloudSaveBond Read();
    /// Sets the entry; the caller flushes, so that it reaches the disk together with what goes with it.
    void Write() const;
    void Flush() const;

    bool Shares(std::int64_t cloudVersion) const { return version != 0 && version == cloudVersion; }
};
