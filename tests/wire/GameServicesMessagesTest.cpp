/*
 * Checks the Base64 coding and the rules for cover paths and saved game metadata. Accepted input
 * has to come back unchanged, and input that breaks a rule has to throw Wire::Invalid.
 */
#include <gtest/gtest.h>

#include "wire/Base64.h"
#include "wire/GameServices.h"

using Engine::JsonValue;
namespace Messages = Wire::GameServices;

TEST(Base64, EveryByteAndEveryPaddingReadsBack) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    // Lengths 0 to 5 cover each remainder by three, and so each amount of padding, and 256 takes
    // in every byte value.
    for (const std::size_t length : {0U, 1U, 2U, 3U, 4U, 5U, 255U, 256U}) {
        const std::string bytes = all.substr(0, length);
        EXPECT_EQ(Wire::DecodeBase64("data", Wire::EncodeBase64(bytes), 1024), bytes) << length;
    }
    EXPECT_EQ(Wire::EncodeBase64("Ulv"), "VWx2");
    EXPECT_EQ(Wire::EncodeBase64("U"), "VQ==");
}

TEST(Base64, RefusesWhatIsNotBase64OrTooLong) {
    // These cover incomplete groups, padding in the wrong place or before the end, characters of
    // the URL alphabet, a line break and a byte outside ASCII.
    for (const std::string& text :
         std::vector<std::string>{"A", "AB", "ABC", "A===", "=AAA", "AB=C", "AA==AAAA", "AB-_", "AB\nC", "AAA\xff"}) {
        EXPECT_THROW(Wire::DecodeBase64("data", text, 1024), Wire::Invalid) << text;
    }
    // The limit counts decoded bytes: "12345" and "1234" both encode to eight characters, yet only
    // the five bytes exceed 4.
    EXPECT_THROW(Wire::DecodeBase64("data", Wire::EncodeBase64("12345"), 4), Wire::Invalid);
    EXPECT_EQ(Wire::DecodeBase64("data", Wire::EncodeBase64("1234"), 4), "1234");
}

TEST(GameServicesMessages, ACoverAddressIsOnlyEverAPathOnTheSameServer) {
    const std::string name(32, 'a');
    EXPECT_NO_THROW(Messages::CheckCoverPath(""));
    EXPECT_NO_THROW(Messages::CheckCoverPath("/covers/" + name + ".png"));
    // The path with dots also has 32 characters after /covers/, six of dots and slashes and 26
    // letters, so a check of length alone would let it through. The last one begins with two
    // slashes, which a browser reads as the name of another host.
    for (const std::string& path : std::vector<std::string>{
             "http://elsewhere/covers/" + name + ".png", "/covers/" + std::string(32, 'A') + ".png",
             "/covers/../../" + std::string(26, 'a') + ".png", "/covers/" + name + ".gif",
             "//elsewhere/" + name + ".png"}) {
        EXPECT_THROW(Messages::CheckCoverPath(path), Wire::Invalid) << path;
    }
}

TEST(GameServicesMessages, SavedGameMetadataReadsBackAndRefusesForeignCovers) {
    const Messages::SavedGameMetadata metadata{.name = "UlvaroSave",
                                               .version = 3,
                                               .description = "Ab3dE6gH9j",
                                               .playedMilliseconds = 3'600'000,
                                               .coverPath = "/covers/" + std::string(32, '0') + ".png",
                                               .modifiedAt = 17};
    const auto read = Messages::SavedGameMetadata::Read(JsonValue::Parse(metadata.Write().Dump()));
    EXPECT_EQ(read.version, 3);
    EXPECT_EQ(read.description, metadata.description);
    EXPECT_EQ(read.coverPath, metadata.coverPath);
    // Each refused message starts from a valid one and changes a single field, so that field must
    // be the cause.
    JsonValue foreign = metadata.Write();
    foreign.Set("coverUrl", "http://elsewhere/x.png");
    EXPECT_THROW(Messages::SavedGameMetadata::Read(foreign), Wire::Invalid);
    JsonValue negative = metadata.Write();
    negative.Set("playedMilliseconds", -1);
    EXPECT_THROW(Messages::SavedGameMetadata::Read(negative), Wire::Invalid);
}
