/*
 * Runs the widgets that change a text over time and reads the shown text back from the node named
 * Text. The tests cover cutting between characters, restarting and stopping, and going on after
 * the node was inactive.
 */
#include "engine/graphics/RichText.h"
#include "support/EngineTest.h"
#include "ui/widgets/TextWriter.h"
#include "ui/widgets/TransientCounterDisplay.h"

namespace {

class TextWidgets : public EngineTest {
protected:
    static std::string Shown() { return At<Engine::RichText>("Text").GetText(); }
};

TEST_F(TextWidgets, AWriterCutsByCharactersRestsAndEndsWithTheWholeText) {
    Spawn(R"({name: Text, RichText: {}, TextWriter: {writeTime: 1, pauseCharacters: [[".", 0.5]]}})");
    int endings = 0;
    At<TextWriter>("Text").WriteText("Да.ñé").Then([&] { ++endings; });
    // Five characters in one second take 0.2 s each, and the full stop adds a rest of 0.5 s. The
    // fourth character is therefore due at 1.3 s: after 60 frames, 1.2 s, it is absent, and after
    // 70 it is there.
    for (const auto& [frames, text] : {std::pair{15, "Д"}, {20, "Да."}, {25, "Да."}, {10, "Да.ñ"}}) {
        RunFrames(frames);
        EXPECT_EQ(Shown(), text);
    }
    EXPECT_EQ(endings, 0);
    RunSeconds(1);
    EXPECT_EQ(Shown(), "Да.ñé");
    EXPECT_EQ(endings, 1);
}

TEST_F(TextWidgets, ACounterRestartsStopsAndEndsWithItsNode) {
    auto& counter = *Spawn("{name: Text, RichText: {}, TransientCounterDisplay: {counterText: ., interval: 0}}")
                         .Find<TransientCounterDisplay>();
    counter.StartCounter();
    RunFrames(3);
    counter.StartCounter();
    EXPECT_EQ(Shown(), "0:00");
    // At interval 0 the counter gains one each frame, so 65 frames read 1:05. Without the restart
    // it would be 1:08.
    RunFrames(65);
    counter.StopCounter();
    RunFrames(5);
    EXPECT_EQ(Shown(), "1:05");

    counter.StartCounter();
    // The counter is still running here, and the frames that follow must not reach the destroyed
    // node.
    Engine::DestroyNow(counter.GetNode());
    RunFrames(5);
}

TEST_F(TextWidgets, PhrasesGoRoundAndResumeWhereTheyStopped) {
    auto& node = Spawn("{name: Text, RichText: {text: Wait}, TextSwitchSequence: {texts: [One, Two]}}");
    RunSeconds(0.9f);
    EXPECT_EQ(Shown(), "Wait");
    for (const char* phrase : {"One", "Two", "One"}) {
        node.SetActive(false);
        node.SetActive(true);
        RunSeconds(1.1f);
        EXPECT_EQ(Shown(), phrase);
    }
}

}  // namespace
