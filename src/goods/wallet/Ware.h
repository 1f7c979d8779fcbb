#pragma once

#include "engine/content/Asset.h"
#include "engine/scene/Node.h"
#include "foundation/core/Attributes.h"
#include "goods/wallet/CurrencyAmount.h"

namespace Engine {
class Sprite;
}

namespace Mercantile {

class Ware;
class WareInventory;

/// Marks what an inventory can hold.
struct InventoryItem {};

/// A stack of one ware. The default one is the empty stack that look-ups give when they find nothing.
struct MultiWare {
    static void Describe(Engine::TypeBuilder<MultiWare>& type);

    std::string ToString() const;

    std::string tag;
    Engine::Ref<Ware> ware;
    int amount = 0;
};

/// A stack without a count.
struct MultiWareBase {
    static void Describe(Engine::TypeBuilder<MultiWareBase>& type);

    MultiWare OfAmount(int amount) const { return {tag, ware, amount}; }

    std::string tag;
    Engine::Ref<Ware> ware;
};

/// Something other than currency that a player can own: a price and a picture for a content, which is a stone, a
/// powerup, an avatar part or a shard.
class Ware : public Engine::Asset, public InventoryItem, public Core::ListTypeAttribute::Taggable {
public:
    /// Where the content lives: on the template of `component`, or in `asset`.
    enum class Type { Template, Asset };

    struct Content : Core::ListTypeAttribute::Taggable {};

    /// A content that has a say when its ware first enters an inventory.
    struct WareFilter {
        virtual ~WareFilter() = default;
        virtual void OnAddWare(Ware& ware, WareInventory& inventory) = 0;
    };

    /// Attribute of a field that is meant for wares of one tag.
    struct Tagged {};

    static void Describe(Engine::TypeBuilder<Ware>& builder);
    /// Every loaded ware.
    static std::vector<Engine::Ref<Ware>> Wares();

    /// Empty when the content is not a `T`. Throws for a template ware without a component.
    template <class T>
    Engine::Ref<T> GetContent() const {
        return type == Type::Asset ? asset.As<T>() : TemplateNode().Find<T>();
    }

    template <class T>
    bool HasContent() const {
        return static_cast<bool>(GetContent<T>());
    }

    const std::string& GetActiveTag() const { return type == Type::Asset ? assetTag : tag; }
    /// The content's own tag.
    std::string GetTag() const override;
    Engine::Ref<WareFilter> GetFilter() const { return GetContent<WareFilter>(); }
    MultiWare OfAmount(int amount) { return {GetActiveTag(), this, amount}; }

    Engine::Ref<Engine::Sprite> image;
    CurrencyAmount price;
    Type type = Type::Template;
    std::string tag;
    Engine::Ref<Engine::Component> component;
    std::string assetTag;
    Engine::Ref<Engine::Asset> asset;
    /// The ware is counted in stacks.
    bool multiWare = false;

private:
    const Engine::Node& TemplateNode() const;
};

void Describe(Engine::EnumBuilder<Ware::Type>& type);

}  // namespace Mercantile
