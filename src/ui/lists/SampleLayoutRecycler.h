#pragma once

#include "foundation/core/Testable.h"
#include "ui/lists/LayoutRecycler.h"

namespace Tamsel {

/// The least that a recycled list needs, kept for QA: each row shows its index.
class SampleLayoutRecycler : public LayoutRecycler<int>, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<SampleLayoutRecycler>& type);

    void Scroll(int index) { ScrollToIndex(index, 0.5f); }
    void SmoothScroll(int index) { SmoothScrollToIndex(index, 0.5f); }

private:
    void OnScroll() override;
    void OnBindElement(int index, const int& element, Engine::Node& elementInstance) override;

    /// Every scroll logs which way this element lies.
    int elementToFind = 0;
};

}  // namespace Tamsel
