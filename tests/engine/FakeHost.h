/*
 * Records what a generator run reports and writes, and turns compiled pattern elements into short
 * text that a test can compare with a literal. A test hands the functions from Hooks to a
 * generator; progress, stop questions and cut limits then land in the fields of the same object,
 * which the test reads afterwards. Events pile up from run to run until Reset is called. The list
 * counts open updates, so a depth of zero after a run means that begins and ends balanced.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/GeneratorHooks.h"
#include "engine/PasswordGenerator.h"
#include "engine/PatternElements.h"

namespace kw::test {

// Records what a run reports and asks to stop when told to.
struct FakeHost {
    // The lambdas keep a pointer to this object, so it must outlive the generator that holds them
    // and must not move.
    GeneratorHooks Hooks() {
        GeneratorHooks hooks;
        hooks.progress = [this](const RunProgress& progress) {
            events.push_back(progress);
            if (progress.stage == RunProgress::Advanced && onProgress) onProgress();
        };
        hooks.shouldStop = [this] {
            ++stopQuestions;
            // The count goes up first, so with stopAtQuestion = 7 the seventh question is the
            // first answered with stop, and later ones stay that way.
            return stop || (stopAtQuestion > 0 && stopQuestions >= stopAtQuestion);
        };
        hooks.patternCut = [this](int limit) { cuts.push_back(limit); };
        return hooks;
    }

    std::vector<int> Percents() const {
        std::vector<int> percents;
        for (const RunProgress& event : events)
            if (event.stage == RunProgress::Advanced) percents.push_back(event.percent);
        return percents;
    }
    // Started and Ended, in order.
    std::vector<RunProgress::Stage> Bounds() const {
        std::vector<RunProgress::Stage> bounds;
        for (const RunProgress& event : events)
            if (event.stage != RunProgress::Advanced) bounds.push_back(event.stage);
        return bounds;
    }
    // Leaves cuts and onProgress alone; a test that reuses the host must replace those itself.
    void Reset() {
        events.clear();
        stop = false;
        stopQuestions = 0;
        stopAtQuestion = 0;
    }

    std::vector<RunProgress> events;
    std::vector<int> cuts;
    bool stop = false;
    int stopQuestions = 0;
    int stopAtQuestion = 0;            // > 0: the answer turns to "stop" at this question
    std::function<void()> onProgress;  // after an Advanced event is recorded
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
    // Kinds 1 to 8 index Placeholders from zero; 9 is a literal, and whatever remains is cast to a
    // set unchecked.
    if (kind >= 1 && kind <= 8)
        return std::string(1, static_cast<char>(Placeholders[static_cast<std::size_t>(kind - 1)]));
    if (kind == 9) {
        const char32_t c = static_cast<const TEEscapedChar&>(element).symbol;
        return "'" + (c < 128 ? std::string(1, static_cast<char>(c)) : "U+" + std::to_string(c)) + "'";
    }
    std::string text = "{";
    for (const auto& member : static_cast<const TECustomSet&>(element).Members()) {
        // The text starts with the brace, so a size above 1 means a member is already written.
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
