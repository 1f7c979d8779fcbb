#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflection/Forward.h"

namespace Cassette {

/// One persistent in the cloud blob: its id in the persistent-item table, and its stored entry exactly as stored,
/// empty where it has none.
struct SavedItem {
    static void Describe(Engine::TypeBuilder<SavedItem>& type);

    std::int64_t id = 0;
    std::string data;
};

/// All persistents in the cloud blob, in the persistence manager's order. Used only as a record.
struct SavedItemSet {
    static void Describe(Engine::TypeBuilder<SavedItemSet>& type);

    std::vector<SavedItem> savedItems;
};

/// A cloud blob that does not read: its bytes are no UTF-16, or its text no saved-item set.
class BlobError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The blob's bytes: UTF-16 little-endian, without a byte-order mark.
std::string EncodeUtf16Le(std::string_view utf8);
/// Throws `BlobError` for an odd count of bytes or a lone surrogate.
std::string DecodeUtf16Le(std::string_view bytes);

}  // namespace Cassette
