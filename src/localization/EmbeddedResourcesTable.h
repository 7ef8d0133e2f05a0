#pragma once

// The files compiled into kw_resources by tools/embed/EmbedFiles.cmake.

#include <cstddef>

namespace kw::embedded {

struct EmbeddedFile {
    const char16_t* type;
    const char16_t* name;
    const unsigned char* data;
    std::size_t size;
};

extern const EmbeddedFile kFiles[];
extern const std::size_t kFileCount;

}  // namespace kw::embedded
