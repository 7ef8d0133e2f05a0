#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/GeneratorHost.h"
#include "engine/PasswordGenerator.h"
#include "engine/PatternElements.h"

namespace kw::test {

struct FakeHost final : GeneratorHost {
    void SetPageListEnabled(bool enabled) override { pageListStates.push_back(enabled); }
    void SetListButtonCaption(std::u16string_view caption) override { captions.emplace_back(caption); }
    void ProcessPendingEvents() override {
        ++eventRuns;
        if (onEvents) onEvents();
    }
    void ShowWarning(std::u16string_view text, std::u16string_view caption) override {
        warnings.push_back(std::u16string(caption) + u": " + std::u16string(text));
    }

    std::vector<bool> pageListStates;
    std::vector<std::u16string> captions;
    std::vector<std::u16string> warnings;
    int eventRuns = 0;
    std::function<void()> onEvents;
};

struct FakeList final : StringList {
    void Clear() override {
        lines.clear();
        ++clears;
    }
    void Append(std::u16string_view line) override { lines.emplace_back(line); }
    void BeginUpdate() override { ++depth; }
    void EndUpdate() override { --depth; }

    std::vector<std::u16string> lines;
    int clears = 0;
    int depth = 0;
};

// The compiled pattern in a readable form: classes by placeholder, literals quoted, sets in braces.
inline std::string Describe(const TEBase& element) {
    const int kind = element.Kind();
    if (kind >= 1 && kind <= 8)
        return std::string(1, static_cast<char>(Placeholders[static_cast<std::size_t>(kind - 1)]));
    if (kind == 9) {
        const char32_t c = static_cast<const TEEscapedChar&>(element).symbol;
        return "'" + (c < 128 ? std::string(1, static_cast<char>(c)) : "U+" + std::to_string(c)) + "'";
    }
    std::string text = "{";
    for (const auto& member : static_cast<const TECustomSet&>(element).Members()) {
        if (text.size() > 1) text += ",";
        text += Describe(*member);
    }
    return text + "}";
}

inline std::string Describe(const std::vector<TEBasePtr>& elements) {
    std::string text;
    for (const auto& element : elements) {
        if (!text.empty()) text += " ";
        text += Describe(*element);
    }
    return text;
}

inline std::string Repeat(const std::string& item, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += (i ? " " : "") + item;
    return text;
}

}  // namespace kw::test
