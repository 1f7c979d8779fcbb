#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

/// Seeds the duel players' boards of an SQLite store and of a PostgreSQL store with `players` rows each, and times
/// the queries that a board's reply and a write make, beside the same positions found by counting the index.
/// `postgresScript` starts and stops a throwaway PostgreSQL cluster; empty leaves PostgreSQL out.
void LeaderboardBench(std::int64_t players, int samples, const std::filesystem::path& folder,
                      const std::string& postgresScript);
