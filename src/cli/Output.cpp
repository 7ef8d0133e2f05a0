/*
 * Encodes generated lines into one buffer and hands it on in large writes, to standard output or
 * to an atomic file. A run appends its lines, then ends with Finish, or with Abandon when
 * interrupted. The first failed write sets a flag that turns later appends and flushes into
 * no-ops, and the generator's stop hook reads it together with `interrupted`.
 */
#include "cli/Output.h"

#include <cstdio>

#include "cli/Platform.h"
#include "engine/PasswordGenerator.h"
#include "support/StringHelpers.h"

namespace kw::cli {

volatile std::sig_atomic_t interrupted = 0;

namespace {
constexpr std::size_t BufferSize = 1 << 20;
}  // namespace

LineWriter::LineWriter(const std::string& path, unsigned expectedCount, bool progress)
    : expected(expectedCount), showProgress(progress) {
    // The size is checked only after a line is added, so the buffer overshoots the threshold; the
    // spare room avoids a reallocation then.
    buffer.reserve(BufferSize + 8192);
    if (!path.empty()) {
        file = std::make_unique<AtomicFile>(PathFromUtf8(path), 0600, AtomicFile::Rights::Exactly);
        if (!file->IsOpen()) {
            failed = true;
            error = path + ": " + file->Status().message();
            return;
        }
        AppendUtf16Le(buffer, u"\uFEFF");
    }
}

LineWriter::~LineWriter() {
    if (showProgress && lastPercent >= 0) std::fputs("\r\033[K", stderr);
}

void LineWriter::Append(std::u16string_view line) {
    if (broken || failed) return;
    if (file) {
        AppendUtf16Le(buffer, line);
        AppendUtf16Le(buffer, u"\r\n");
    } else {
        // Passwords are mostly ASCII: copy those straight into the buffer.
        const std::size_t start = buffer.size();
        // One byte per character plus the LF: exact for ASCII only.
        buffer.resize(start + line.size() + 1);
        char* out = buffer.data() + start;
        bool ascii = true;
        for (const char16_t c : line) {
            if (c >= 0x80) {
                ascii = false;
                break;
            }
            *out++ = static_cast<char>(c);
        }
        if (ascii) {
            *out = '\n';
        } else {
            // Undoes the partial copy and encodes the whole line again, since its UTF-8 form is
            // longer.
            buffer.resize(start);
            buffer += ToUtf8(line);
            buffer += '\n';
        }
    }
    ++written;
    // A failed flush stops the run: the generator's hook asks Stopped() after every password.
    if (buffer.size() >= BufferSize) Flush();
    // Looked at once every 65536 lines: with 200000 expected, the first report is 32%, the next
    // 65%. The 100.0 keeps the product out of unsigned arithmetic, where it could wrap.
    if (showProgress && (written & 0xFFFF) == 0 && expected > 0) {
        const int percent = static_cast<int>(100.0 * written / expected);
        if (percent != lastPercent) {
            lastPercent = percent;
            std::fprintf(stderr, "\r%u of %u (%d%%)", written, expected, percent);
        }
    }
}

bool LineWriter::Flush() {
    if (broken || failed) return false;
    std::string_view rest = buffer;
    if (file) {
        if (const IoResult wrote = file->Write(rest); !wrote.ok()) {
            failed = true;
            error = wrote.message();
        }
    } else {
        switch (WriteStandardOutput(rest, error)) {
            case WriteResult::Written:
                break;
            case WriteResult::Broken:
                broken = true;
                break;
            case WriteResult::Failed:
                failed = true;
                break;
        }
    }
    buffer.clear();
    return !broken && !failed;
}

bool LineWriter::Finish() {
    // A reader that closed the pipe counts as success; a failed write does not.
    if (!Flush()) return broken;
    if (!file) return true;
    if (const IoResult committed = file->Commit(); !committed.ok()) {
        failed = true;
        error = committed.message();
        return false;
    }
    return true;
}

void LineWriter::Abandon() {
    if (file) {
        file->Discard();
    } else {
        Flush();  // what was made is kept on standard output
    }
}

GeneratorHooks CliHost::Hooks() {
    GeneratorHooks hooks;
    // Reads `writer` at each call, so one set after the hooks were made still counts. The host
    // must outlive the hooks.
    hooks.shouldStop = [this] { return interrupted != 0 || (writer && writer->Stopped()); };
    hooks.patternCut = [](int limit) {
        std::fprintf(stderr, "keywright-cli: %s\n", ToUtf8(PatternCutText(limit)).c_str());
    };
    return hooks;
}

}  // namespace kw::cli
