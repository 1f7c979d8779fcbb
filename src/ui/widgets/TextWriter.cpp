/*
 * Each fixed step turns the time since the start into a fraction of the text's characters and
 * shows that much of it. Pause marks in the newly shown part hold the writing for their summed
 * seconds, and the start is then moved on by that rest. WriteText resets this state, so a new text
 * can begin in the middle of another.
 */
#include "ui/widgets/TextWriter.h"

#include "engine/base/Letters.h"
#include "engine/base/Time.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/core/Texts.h"

void TextWriter::PauseCharacters::Describe(Engine::TypeBuilder<PauseCharacters>& type) {
    type.Field("character", &PauseCharacters::character).Field("pauseTime", &PauseCharacters::pauseTime);
}

ULVARO_REGISTER(TextWriter);

void TextWriter::Describe(Engine::TypeBuilder<TextWriter>& type) {
    type.Field("writeTime", &TextWriter::writeTime)
        .Field("pauseCharacters", &TextWriter::pauseCharacters)
        .Field("text", &TextWriter::text)
        .Method("WriteText", &TextWriter::WriteText, Zekko::TestHookAttribute{});
}

Tamsel::Callback TextWriter::WriteText(std::string_view textToWrite) {
    if (!text) {
        text = GetNode().FindBelow<Engine::RichText>();
    }
    writingText = textToWrite;
    startTime = Engine::Time::Now();
    lastPausedIndex = 0;
    paused = false;
    writing = true;
    callback = {};
    return callback;
}

void TextWriter::EachFixedStep() {
    const double now = Engine::Time::Now();
    if (!writing || (paused && now < pauseStartTime + pauseDuration)) {
        return;
    }
    // Moving the start keeps the rest out of the writing time: after a rest of 0.5, a start of 10
    // becomes 10.5 and the text goes on from where it stood.
    if (std::exchange(paused, false)) {
        startTime += pauseDuration;
    }

    const double elapsed = std::max(now - startTime, 0.0);
    // A writeTime of 0 ends here on the first step, so the division below never meets a zero.
    if (elapsed >= writeTime) {
        writing = false;
        text->SetText(writingText);
        // A copy, because the continuation may write the next text.
        Tamsel::Callback(callback).Call();
        return;
    }

    // The end must not fall behind lastPausedIndex, because substr throws when its start lies past
    // the end of the view.
    const std::size_t end = std::max(BytesIn(elapsed / writeTime), lastPausedIndex);
    const std::string_view shown = std::string_view(writingText).substr(0, end);
    text->SetText(shown);
    // The search starts at the last rest, not the last step, so a mark of several characters split
    // between two steps is still found, while one already rested at is not counted again.
    pauseDuration = PauseFor(shown.substr(lastPausedIndex));
    if (pauseDuration > 0) {
        paused = true;
        pauseStartTime = now;
        lastPausedIndex = end;
    }
}

std::size_t TextWriter::BytesIn(double fraction) const {
    const auto characters = Engine::CharactersOf(writingText);
    const auto count = static_cast<std::size_t>(fraction * static_cast<double>(characters.size()));
    // Of 10 characters, a fraction of 0.37 gives count 3, and the offset of the fourth character
    // is the size of the first three. Cutting there never splits a multi-byte character.
    return count < characters.size() ? static_cast<std::size_t>(characters[count].data() - writingText.data())
                                     : writingText.size();
}

float TextWriter::PauseFor(std::string_view written) const {
    float seconds = 0;
    for (const PauseCharacters& pause : pauseCharacters) {
        // A mark that occurs twice splits the text into three pieces, hence the minus one.
        seconds += pause.pauseTime * static_cast<float>(Core::Split(written, pause.character).size() - 1);
    }
    return seconds;
}
