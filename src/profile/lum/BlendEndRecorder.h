#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "profile/lum/BlendEnd.h"

namespace Lum {

/// Remembers the poses of a tree of bones, so that what has moved since can be read off as blend ends.
class BlendEndRecorder : public Engine::Asset {
public:
    /// Keeps its node out of recordings.
    class AntiRecorder {
    public:
        virtual ~AntiRecorder() = default;
        virtual bool DoNotRecord() const = 0;
    };

    static void Describe(Engine::TypeBuilder<BlendEndRecorder>& type);

    void Record(Engine::Node& parent, bool excludeSelf = true);
    void Clear() { recorded.clear(); }
    void Restore() const;
    /// Throws for a node that was not recorded.
    const BlendEnd& GetSavedBlend(const Engine::Node& node) const;
    /// The node's offset from its recorded pose, if it has moved noticeably.
    std::optional<BlendEnd> ReadSceneObjectChanges(const Engine::Node& node) const;

private:
    void RecordTree(Engine::Node& node, bool excludeSelf);

    float locationError = 0.001f;
    float rotationError = 0.01f;
    float scaleError = 0.00001f;
    std::vector<std::pair<Engine::Ref<Engine::Node>, BlendEnd>> recorded;
};

}  // namespace Lum
