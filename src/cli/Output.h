#pragma once

#include <csignal>
#include <memory>
#include <string>

#include "engine/GeneratorHooks.h"
#include "support/AtomicFile.h"

namespace kw::cli {

// The number of the termination signal that arrived (0 for none); the run stops at the next password.
extern volatile std::sig_atomic_t interrupted;

// Streams the generated lines to standard output (UTF-8, LF) or to a file (UTF-16LE with byte-order
// mark, CR LF) in large writes, so memory stays flat for any count.
class LineWriter final : public StringList {
public:
    // An empty path writes to standard output.
    LineWriter(const std::string& path, unsigned expected, bool showProgress);
    ~LineWriter() override;

    void Clear() override {}
    void Append(std::u16string_view line) override;
    void BeginUpdate() override {}
    void EndUpdate() override {}

    // The file being written; null for standard output.
    const AtomicFile* File() const { return file.get(); }

    // Writes what is buffered and, for a file, puts it in place. False when writing failed.
    bool Finish();
    // Drops a file being written (an interrupted run leaves nothing under the name).
    void Abandon();

    bool Broken() const { return broken; }             // standard output was closed by the reader
    bool Failed() const { return failed; }             // a write failed
    bool Stopped() const { return broken || failed; }  // nothing more can be written
    const std::string& Error() const { return error; }

private:
    bool Flush();

    std::unique_ptr<AtomicFile> file;
    std::string buffer;
    unsigned expected;
    unsigned written = 0;
    bool showProgress;
    int lastPercent = -1;
    bool broken = false;
    bool failed = false;
    std::string error;
};

// What the command-line tool tells the generator: stop on a termination signal or when the output can
// take no more, and the warning of a pattern cut to the longest password on standard error.
class CliHost {
public:
    GeneratorHooks Hooks();
    // The output whose failure stops the run.
    void SetWriter(const LineWriter* w) { writer = w; }

private:
    const LineWriter* writer = nullptr;
};

}  // namespace kw::cli
