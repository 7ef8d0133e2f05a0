#pragma once

// The batch protocol every generation method shares: the running flag, progress every 100 passwords, and
// stopping when asked.
#include "engine/PasswordGenerator.h"

namespace kw {

// The per cent a run of `count` shows after the password at 0-based `index`.
int ProgressPercent(unsigned index, unsigned count);

inline void ClearList(StringList& list) {
    list.BeginUpdate();
    list.Clear();
    list.EndUpdate();
}

template <typename MakeOne>
void PasswordGenerator::RunBatch(StringList* list, unsigned count, MakeOne&& makeOne, std::u16string& last) {
    const unsigned n = list ? count : 1;
    running = true;
    Report({RunProgress::Started, 0, n, 0});
    if (list) list->BeginUpdate();

    // An error ends the run like its normal end: flag cleared, Ended told, list update closed.
    struct Finish {
        PasswordGenerator& generator;
        StringList* list;
        unsigned count;
        unsigned done = 0;
        ~Finish() {
            generator.running = false;
            generator.Report({RunProgress::Ended, done, count, 0});
            if (list) list->EndUpdate();
        }
    } finish{*this, list, n};

    unsigned sinceUpdate = 0;
    for (unsigned i = 0; i < n && running; ++i) {
        makeOne(last);
        if (list) list->Append(last);
        finish.done = i + 1;
        if (++sinceUpdate == 100) {
            Report({RunProgress::Advanced, i + 1, n, ProgressPercent(i, n)});
            sinceUpdate = 0;
        }
        if (hooks.shouldStop && hooks.shouldStop()) running = false;
    }
}

}  // namespace kw
