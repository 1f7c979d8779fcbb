/*
 * Checks how a build's version is compared with the least one allowed, and that an unreadable
 * version gives no answer instead of false.
 */
#include <gtest/gtest.h>

#include "online/backend/BackendClientVersionChecker.h"

TEST(BackendClientVersionChecker, ComparesVersionsPartByPart) {
    struct Case {
        const char* build;
        const char* least;
        bool updated;
    };
    // Parts compare as numbers, so 1.4.2 is behind 1.4.10, and when one version runs out of parts
    // first it is the older.
    const Case cases[] = {
        {"1.4.2", "1.4.2", true}, {"1.4.2", "1.4.10", false}, {"1.4", "1.4.0", false},
        {"1.4.0", "1.4", true},   {"1.4b", "1.4a", true},     {"1.2b", "1.2", true},
        {"1.2b", "1.3", false},   {"0.1.0", "0", true},       {"10.0", "9.9.9", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BackendClientVersionChecker::IsClientUpdated(c.build, c.least), c.updated)
            << c.build << " " << c.least;
    }
}

TEST(BackendClientVersionChecker, APartThatDoesNotReadEndsTheCheck) {
    for (const char* least : {"1..2", "", "1.", "a1", "1.99999999999", "1,000", "2.1.b"}) {
        EXPECT_FALSE(BackendClientVersionChecker::IsClientUpdated("1.0", least).has_value()) << least;
    }
    // A trailing letter becomes a part of its own, its character code.
    EXPECT_EQ(BackendClientVersionChecker::SplitVersion("2.1b"), (std::vector<int>{2, 1, 98}));
}
