/*
 * A small recycled list that labels each row with its index and, on scrolling, logs the direction
 * of one chosen element.
 */
#include "ui/lists/SampleLayoutRecycler.h"

#include "engine/base/Log.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"

namespace Tamsel {

ULVARO_REGISTER(SampleLayoutRecycler);

void SampleLayoutRecycler::Describe(Engine::TypeBuilder<SampleLayoutRecycler>& type) {
    type.Base<LayoutRecyclerBase>()
        .Field("elements", &SampleLayoutRecycler::elements)
        .Field("elementToFind", &SampleLayoutRecycler::elementToFind)
        .Method("Scroll", &SampleLayoutRecycler::Scroll, Zekko::TestHookAttribute{})
        .Method("SmoothScroll", &SampleLayoutRecycler::SmoothScroll, Zekko::TestHookAttribute{});
}

void SampleLayoutRecycler::OnScroll() {
    // An index past the end logs nothing, so an empty list stays silent at the default of 0.
    if (elementToFind < std::ssize(elements)) {
        Engine::Log::Info(std::to_string(GetIndexViewportDirection(elementToFind)));
    }
}

// The label comes from the index, not the element's value. The row needs a RichText below it,
// since the result is used without a check.
void SampleLayoutRecycler::OnBindElement(int index, const int& /*element*/, Engine::Node& elementInstance) {
    elementInstance.FindBelow<Engine::RichText>()->SetText(std::to_string(index));
}

}  // namespace Tamsel
