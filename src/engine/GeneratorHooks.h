#pragma once

#include <functional>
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

// Where a run is. Every operation is a run, a single password a run of one: Started and Ended come once
// each (Ended also when an error ends the run), Advanced after every 100th password.
struct RunProgress {
    enum Stage { Started, Advanced, Ended };
    Stage stage;
    unsigned done;   // passwords made so far
    unsigned count;  // passwords the run makes when nothing stops it
    // Advanced: the share of the run, truncated, counted before the password just made (so 99 at the
    // end of a run of 100). 0 otherwise.
    int percent;
};

// What the generator tells its surroundings and asks of them. Each hook is optional: an empty one is
// not called (a stop is then never asked for).
struct GeneratorHooks {
    std::function<void(const RunProgress&)> progress;
    // Asked after every password; true ends the run there, keeping what it made.
    std::function<bool()> shouldStop;
    // A pattern compiled to more than `limit` elements was cut to its first `limit`.
    std::function<void(int limit)> patternCut;
};

// What to tell the user when a pattern was cut (text MaxPasswordLength).
std::u16string PatternCutText(int limit);

}  // namespace kw
