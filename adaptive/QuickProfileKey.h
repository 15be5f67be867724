#pragma once

#include <cstdint>
#include <tuple>

// The quick profile a range row names: the primary keys of its printer, printer
// configuration and profile. Ordered printer first, each key as an unsigned number.
struct QuickProfileKey {
    uint64_t printerKey = 0;
    uint64_t printerConfigurationKey = 0;
    uint64_t quickProfileKey = 0;

    bool operator<(const QuickProfileKey& other) const
    {
        return std::tie(printerKey, printerConfigurationKey, quickProfileKey)
               < std::tie(other.printerKey, other.printerConfigurationKey, other.quickProfileKey);
    }
    bool operator==(const QuickProfileKey& other) const
    {
        return printerKey == other.printerKey && printerConfigurationKey == other.printerConfigurationKey
               && quickProfileKey == other.quickProfileKey;
    }
};
