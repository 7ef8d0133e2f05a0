#pragma once

#include <cstddef>
#include <cstdint>

// The entry point every fuzz target defines, called by libFuzzer or by the corpus replay.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
