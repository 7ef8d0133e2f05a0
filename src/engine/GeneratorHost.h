#pragma once

#include <string>
#include <string_view>

namespace kw {

// The list output of a generation run (the lines of the list page's memo).
class StringList {
public:
    virtual ~StringList() = default;
    virtual void Clear() = 0;
    virtual void Append(std::u16string_view line) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
};

// What the generator needs from the window while it runs. The window implements it; tests use a fake.
class GeneratorHost {
public:
    virtual ~GeneratorHost() = default;
    // The page list is disabled for the length of a run so that only the list page can act.
    virtual void SetPageListEnabled(bool enabled) = 0;
    // The list page's Generate button shows the progress ("Cancel (39%)").
    virtual void SetListButtonCaption(std::u16string_view caption) = 0;
    // Lets pending window events run; the list page may clear the generator's running flag here.
    virtual void ProcessPendingEvents() = 0;
    // A modal warning box with a warning icon and an OK button.
    virtual void ShowWarning(std::u16string_view text, std::u16string_view caption) = 0;
};

}  // namespace kw
