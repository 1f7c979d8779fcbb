#pragma once

#include <optional>
#include <string>

namespace Cassette {

/// The device marker: ten random letters and digits, made once per installation, which every game-services save
/// carries as its description. It tells whether a cloud save was made on this device.
struct Strangeness {
    static constexpr const char* strangenessKey = "Strangeness_Key";
    static constexpr int kLength = 10;

    /// The stored marker, made and stored first where there is none.
    static std::string StrangenessValue();
    static void SetStrangenessValue(const std::string& value);
    /// False for no marker; true where this device has none yet, which the question does not make; otherwise whether
    /// the marker differs from this device's.
    static bool IsDeviceStrange(const std::optional<std::string>& oldStrangenessValue);
};

}  // namespace Cassette
