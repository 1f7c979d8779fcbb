/*
 * Loops in a coroutine that waits one interval, shows the text at the cycled index and steps the
 * index. The index is a member, so it outlives a stopped routine. Without texts the routine ends
 * at once.
 */
#include "ui/widgets/TextSwitchSequence.h"

#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/core/Numbers.h"

ULVARO_REGISTER(TextSwitchSequence);

void TextSwitchSequence::Describe(Engine::TypeBuilder<TextSwitchSequence>& type) {
    type.Field("interval", &TextSwitchSequence::interval)
        .Field("texts", &TextSwitchSequence::texts)
        .Field("index", &TextSwitchSequence::index);
}

Engine::Routine TextSwitchSequence::Switch() {
    const auto text = GetNode().FindBelow<Engine::RichText>();
    while (!texts.empty()) {
        co_await Engine::Seconds(interval);
        text->SetText(texts[static_cast<std::size_t>(Core::Cycle(index++, texts))]);
    }
}
