/*
 * Keeps stacks of wares and changes their amounts. Adding and removing find the stack through
 * IndexOf, adjust it in place with sums held to the int range, and then announce the change
 * through UpdateInventory. Buy charges the wallet before it adds, so a refused payment leaves the
 * stacks as they were.
 */
#include "goods/wallet/MultiWareInventory.h"

#include <limits>

#include "engine/reflection/Reflect.h"

namespace Mercantile {
namespace {

/// A saved amount can be any number, so sums are made wide and then held to what a stack can count.
int Held(std::int64_t amount, int lowest) {
    // At the top, 2147483647 + 1 stays 2147483647; with a lowest of 0, 3 - 5 gives 0.
    return static_cast<int>(std::clamp<std::int64_t>(amount, lowest, std::numeric_limits<int>::max()));
}

}  // namespace

void MultiWareInventory::Describe(Engine::TypeBuilder<MultiWareInventory>& type) {
    type.Base<Inventory>().Field("multiItems", &MultiWareInventory::multiItems);
}

// IndexOf finds nothing for an empty ware, so such a stack is dropped, though the signal still
// fires.
void MultiWareInventory::AddMultiWare(MultiWare stack) {
    if (const int index = IndexOf(stack.ware); index >= 0) {
        int& amount = multiItems[index].amount;
        amount = Held(std::int64_t{amount} + stack.amount, std::numeric_limits<int>::min());
    } else if (stack.ware) {
        multiItems.push_back(std::move(stack));
    }
    UpdateInventory();
}

bool MultiWareInventory::RemoveMultiWare(const MultiWare& stack, bool abortIfPartialRemoval, bool removeIfEmpty) {
    const int index = IndexOf(stack.ware);
    // Checked before anything is written. Without abortIfPartialRemoval, taking 5 from a stack of
    // 3 leaves 0 and returns true.
    if (index < 0 || (abortIfPartialRemoval && multiItems[index].amount < stack.amount)) {
        return false;
    }
    int& amount = multiItems[index].amount;
    amount = Held(std::int64_t{amount} - stack.amount, 0);
    if (removeIfEmpty && amount == 0) {
        // The erase ends the life of the `amount` reference, so it must not be used below.
        multiItems.erase(multiItems.begin() + index);
    }
    UpdateInventory();
    return true;
}

void MultiWareInventory::RemoveMultiWareOfAnyAmount(MultiWare stack) {
    // Several stacks can go at once, and the signal fires only if one did.
    if (std::erase_if(multiItems, [&](const MultiWare& held) { return held.ware == stack.ware; }) > 0) {
        UpdateInventory();
    }
}

void MultiWareInventory::AddInventory(const MultiWareInventory& other) {
    // The copy keeps the loop valid when `other` is this inventory or a listener changes it during
    // AddMultiWare. The signal fires once for each stack.
    for (const MultiWare& stack : std::vector(other.multiItems)) {
        AddMultiWare(stack);
    }
}

// Sends no signal, and leaves negative amounts in place.
void MultiWareInventory::Trim() {
    std::erase_if(multiItems, [](const MultiWare& stack) { return stack.amount == 0; });
}

MultiWareInventory& MultiWareInventory::Using(Engine::Ref<Wallet> payer) {
    wallet = payer;
    return *this;
}

// The stack must have a ware, as its price is read first.
bool MultiWareInventory::Buy(MultiWare stack) {
    const bool paid = Pay(stack.ware->price * static_cast<float>(stack.amount));
    if (paid) {
        AddMultiWare(std::move(stack));
    }
    return paid;
}

// The index holds only until multiItems next changes.
int MultiWareInventory::IndexWhere(const std::function<bool(Ware&)>& condition) const {
    const auto found =
        std::ranges::find_if(multiItems, [&](const MultiWare& stack) { return stack.ware && condition(*stack.ware); });
    return found != multiItems.end() ? static_cast<int>(found - multiItems.begin()) : -1;
}

int MultiWareInventory::IndexOf(Engine::Ref<Ware> ware) const {
    return IndexWhere([&](Ware& held) { return ware == &held; });
}

}  // namespace Mercantile
