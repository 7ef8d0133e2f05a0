#pragma once
// Stand-in until the engine lands on main: the same two interfaces the engine declares.

#include <string_view>

namespace kw {

class StringList {
public:
    virtual ~StringList() = default;
    virtual void Clear() = 0;
    virtual void Append(std::u16string_view line) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
};

class GeneratorHost {
public:
    virtual ~GeneratorHost() = default;
    virtual void SetPageListEnabled(bool enabled) = 0;
    virtual void SetListButtonCaption(std::u16string_view caption) = 0;
    virtual void ProcessPendingEvents() = 0;
    virtual void ShowWarning(std::u16string_view text, std::u16string_view caption) = 0;
};

}  // namespace kw
