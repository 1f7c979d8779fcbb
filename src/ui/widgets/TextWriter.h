#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "foundation/core/Testable.h"
#include "ui/framework/Callback.h"

namespace Engine {
class RichText;
}

/// Writes a text out character by character, resting at punctuation.
class TextWriter : public Engine::Component, public Zekko::Testable {
public:
    struct PauseCharacters {
        static void Describe(Engine::TypeBuilder<PauseCharacters>& type);

        std::string character;
        /// Seconds for each occurrence.
        float pauseTime = 0;
    };

    static void Describe(Engine::TypeBuilder<TextWriter>& type);

    /// The callback fires once the whole text is shown; never, if another text takes over first.
    Tamsel::Callback WriteText(std::string_view textToWrite);

private:
    void EachFixedStep() override;

    /// The size in bytes of this fraction of the text's characters.
    std::size_t BytesIn(double fraction) const;
    float PauseFor(std::string_view written) const;

    /// Seconds for the whole text, without its rests.
    int writeTime = 0;
    std::vector<PauseCharacters> pauseCharacters;
    /// The first text at or below the node when none is given.
    Engine::Ref<Engine::RichText> text;

    bool writing = false;
    double startTime = 0;
    std::string writingText;
    bool paused = false;
    /// In bytes.
    std::size_t lastPausedIndex = 0;
    double pauseStartTime = 0;
    float pauseDuration = 0;
    Tamsel::Callback callback;
};
