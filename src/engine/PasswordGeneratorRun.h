#pragma once

// The batch protocol every generation method shares: the running flag, the disabled page list, progress
// on the list button every 100 passwords, and cancelling.
#include "engine/PasswordGenerator.h"
#include "support/TextIds.h"
#include "support/Texts.h"

namespace kw {

inline void ClearList(StringList& list) {
    list.BeginUpdate();
    list.Clear();
    list.EndUpdate();
}

template <typename MakeOne>
void PasswordGenerator::RunBatch(StringList* list, unsigned count, MakeOne&& makeOne, std::u16string& last) {
    const unsigned n = list ? count : 1;
    running = true;
    const std::u16string prefix = Text(TextId::Cancel) + u" (";
    if (host) host->SetPageListEnabled(false);
    if (list) list->BeginUpdate();

    // An error ends the run like its normal end: flag cleared, page list back, list update closed.
    struct Finish {
        PasswordGenerator& generator;
        StringList* list;
        ~Finish() {
            generator.running = false;
            if (generator.host) generator.host->SetPageListEnabled(true);
            if (list) list->EndUpdate();
        }
    } finish{*this, list};

    unsigned sinceUpdate = 0;
    for (unsigned i = 0; i < n; ++i) {
        makeOne(last);
        if (list) list->Append(last);
        if (++sinceUpdate == 100) {
            ShowProgress(i, n, prefix);
            sinceUpdate = 0;
        }
        if (!running) break;
    }
}

}  // namespace kw
