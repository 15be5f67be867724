#pragma once

#include <cstdint>
#include <string>

// "5.8 GB", "340 MB", "12 KB", "904 bytes": a byte count as a user reads it (units of 1024,
// one decimal below 10).
std::string byteSizeText(uint64_t bytes);
