/*
 * Checks the name validators one by one, then together in a ValidateDisplay spawned from scene
 * text. The profanity and server fakes keep each request with its callback, so a test decides when
 * an answer arrives and what it says. The editor tests type a text, let the pause before outside
 * checks run out, answer by hand, and read the message, the button and the icons. Answering before
 * that pause is over would find no request to answer.
 */
#include "engine/graphics/RichText.h"
#include "engine/services/Profanity.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "profile/username/UsernameDisplays.h"
#include "profile/username/Validators.h"
#include "support/EngineTest.h"
#include "support/FakeIdentity.h"

namespace {

using Usernames = EngineTest;

TEST_F(Usernames, TheLengthCountsUtf16UnitsAndTheMessageNamesBothLimits) {
    LenghtLimitValidator length;
    length.minLength = 3;
    length.maxLength = 12;
    length.failMessage = "From _{@1}_ to _{@2}_ letters";
    // The names with escapes tell units from bytes and from visible characters. The accented one
    // has 5 bytes but 3 units, so it passes. One emoji has 4 bytes but 2 units and fails the
    // minimum of 3, while two make 4 units and pass.
    const std::vector<std::pair<std::string, ValidationState>> cases = {
        {"abc", ValidationState::PASS},
        {"abcdefghijkl", ValidationState::PASS},
        {"ab", ValidationState::FAIL},
        {"abcdefghijklm", ValidationState::FAIL},
        {"\xC3\xA9t\xC3\xA9", ValidationState::PASS},
        {"\xF0\x9F\x98\x80", ValidationState::FAIL},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", ValidationState::PASS},
    };
    for (const auto& [name, state] : cases) {
        length.Validate(name);
        EXPECT_EQ(length.isValid, state) << name;
    }
    EXPECT_EQ(length.FailMessage(), "From 3 to 12 letters");
}

TEST_F(Usernames, AForbiddenCharacterFailsAndTheMessageListsThemAll) {
    CharacterExceptionValidator characters;
    characters.failMessage = "No _{@}_ please";
    characters.Validate("sea dog");
    // With no forbidden characters set, the check reaches no verdict, so the state is neither PASS
    // nor FAIL.
    EXPECT_EQ(characters.isValid, ValidationState::VALIDATING);
    characters.exceptions = " #<";
    // Setting the exceptions judges nothing by itself, so the text has to be validated again.
    characters.Validate("sea dog");
    EXPECT_EQ(characters.isValid, ValidationState::FAIL);
    characters.Validate("seadog");
    EXPECT_EQ(characters.isValid, ValidationState::PASS);
    // The message is rich text, so the listed "<" is shown as a look-alike that opens no tag.
    EXPECT_EQ(characters.FailMessage(), "No   # \u2039 please");
}

/// Answers the profanity checks when the test says, masking the word "kraken".
class FakeProfanity : public Engine::ProfanityService {
public:
    // Only stores the question, so the check stays open until Answer is called.
    void Check(const std::string& text, std::function<void(const Engine::HttpResponse&)> done) override {
        asked.emplace_back(text, std::move(done));
    }
    // The index counts the checks in the order they were asked, from 0. One that was never asked
    // makes at() throw, which fails the test.
    void Answer(std::size_t index, bool reachable = true) {
        const std::string& text = asked.at(index).first;
        // Only the exact word is masked, so "krakens" comes back unchanged and counts as clean.
        std::string masked = text == "kraken" ? "******" : text;
        asked.at(index).second(reachable
                                   ? Engine::HttpResponse{.status = 200, .body = "<result>" + masked + "</result>"}
                                   : Engine::HttpResponse{.failure = "refused"});
    }

    std::vector<std::pair<std::string, std::function<void(const Engine::HttpResponse&)>>> asked;
};

class NameEditor : public EngineTest {
protected:
    // The fakes are provided before the scene is spawned, so that its validators find them. Both
    // members already exist here, since their initializers run before the constructor body.
    NameEditor() {
        FakeIdentity::ProvideFor(server);
        Engine::Provide<Engine::ProfanityService>(profanity);
        Spawn(R"(
name: Editor
ValidateDisplay:
  inputToValidate: Input
  validationMessageDisplay: Message
  submitButton: Confirm
  confirmIcon: Yes
  noConfirmIcon: No
  validating: Busy
  serverValidationWaitTime: 1
  validators:
    - {type: LenghtLimitValidator, minLength: 3, maxLength: 12, failMessage: "_{@1}_ to _{@2}_"}
    - {type: CharacterExceptionValidator, exceptions: " #", failMessage: "Not _{@}_"}
    - {type: ProfanityValidator, failMessage: "_{@}_ is rude", connectionErrorMessage: "No connection"}
    - {type: ExistingUsernameValidator, failMessage: "_{@}_ is taken"}
children:
  - {name: Input, Rect: {size: [600, 100]}, InputField: {}}
  - {name: Message, Rect: {size: [600, 100]}, RichText: {}}
  - {name: Confirm, Rect: {size: 100}, Image: {hitTarget: true}, Button: {}}
  - {name: Yes}
  - {name: No}
  - {name: Busy}
)");
        RunFrames(2);
    }

    static void Type(const std::string& text) { At<Engine::InputField>("Editor/Input").SetText(text); }
    static bool CanConfirm() { return At<Engine::Button>("Editor/Confirm").IsInteractable(); }
    static std::string Message() { return At<Engine::RichText>("Editor/Message").GetText(); }
    static ValidateDisplay& Display() { return At<ValidateDisplay>("Editor"); }
    // The index follows the list in the scene: 0 is the length, 1 the characters, 2 the profanity
    // and 3 the taken names.
    static Validator& Check(int index) { return *Display().validators.at(index); }

    std::shared_ptr<ServerSide> server = std::make_shared<ServerSide>();
    std::shared_ptr<FakeProfanity> profanity = std::make_shared<FakeProfanity>();
};

TEST_F(NameEditor, AClientFailureShowsItsMessageAndSendsNoOutsideCheck) {
    Type("ab");
    EXPECT_EQ(Message(), "3 to 12");
    EXPECT_FALSE(CanConfirm());
    // Two seconds are well past the wait time of 1 second, so an outside check would have been
    // sent by now.
    RunSeconds(2);
    EXPECT_TRUE(profanity->asked.empty());
    EXPECT_TRUE(server->nameChecks.empty());
    EXPECT_FALSE(CanConfirm());
}

TEST_F(NameEditor, TheCheckThatFailedLastIsCheckedFirstAndHoldsTheOthersBack) {
    Type("abcd#");
    EXPECT_EQ(Check(0).isValid, ValidationState::PASS);
    EXPECT_EQ(Check(1).isValid, ValidationState::FAIL);
    Type("ab#");
    // The length is not checked while the character check still fails.
    EXPECT_EQ(Check(0).isValid, ValidationState::PASS);
    EXPECT_EQ(Message(), "Not   #");
    // Without the "#" the character check passes, which gives the length check its turn, and 2
    // letters are too few.
    Type("ab");
    EXPECT_EQ(Check(0).isValid, ValidationState::FAIL);
}

TEST_F(NameEditor, OutsideChecksWaitForAPauseAndAnOldAnswerNeverPassesANewerText) {
    for (const std::string text : {"S", "Sa", "Sai", "Sail", "Sailo", "Sailor"}) {
        Type(text);
        // Each new text starts the 1 second wait again, so 3 seconds of typing send nothing. After
        // the last letter 0.5 and 0.6 seconds add up to 1.1, and one check goes out, for the final
        // text.
        RunSeconds(0.5F);
    }
    EXPECT_TRUE(profanity->asked.empty());
    RunSeconds(0.6F);
    ASSERT_EQ(profanity->asked.size(), 1U);
    EXPECT_EQ(profanity->asked[0].first, "Sailor");
    ASSERT_EQ(server->nameChecks.size(), 1U);
    EXPECT_TRUE(NodeAt("Editor/Busy").IsActive());

    Type("Sailors");
    // Both answers belong to "Sailor", but the field now holds "Sailors", so they must leave the
    // new text unjudged.
    profanity->Answer(0);
    server->nameChecks[0].second("Sailor", true);
    EXPECT_EQ(Check(2).isValid, ValidationState::VALIDATING);
    EXPECT_FALSE(CanConfirm());

    RunSeconds(1.1F);
    ASSERT_EQ(profanity->asked.size(), 2U);
    profanity->Answer(1);
    // One passed outside check is not enough: the button waits for the server's answer as well.
    EXPECT_FALSE(CanConfirm());
    server->nameChecks[1].second("Sailors", true);
    EXPECT_TRUE(CanConfirm());
    EXPECT_TRUE(NodeAt("Editor/Yes").IsActive());
    EXPECT_FALSE(NodeAt("Editor/Busy").IsActive());
}

TEST_F(NameEditor, OutsideAnswersFailTakenRudeAndUnreachableNamesButPassTheOwnName) {
    const auto answerBoth = [&](const std::string& name, bool reachable, bool available) {
        Type(name);
        RunSeconds(1.1F);
        // Answers the newest request of each kind. The name must therefore pass the length and
        // character checks, or nothing new is sent and an older request is answered instead.
        profanity->Answer(profanity->asked.size() - 1, reachable);
        server->nameChecks.back().second(name, available);
    };
    answerBoth("kraken", true, true);
    EXPECT_EQ(Message(), "kraken is rude");
    EXPECT_FALSE(CanConfirm());
    answerBoth("krakens", true, true);
    EXPECT_TRUE(CanConfirm());
    answerBoth("Marlin", false, true);
    EXPECT_EQ(Message(), "No connection");
    answerBoth("Marlin2", true, false);
    EXPECT_EQ(Message(), "Marlin2 is taken");
    // The server reports the name as not available, yet it passes because it is the player's own.
    server->username = "Marlin3";
    answerBoth("Marlin3", true, false);
    EXPECT_TRUE(CanConfirm());
}

}  // namespace
