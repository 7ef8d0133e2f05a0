/*
 * Carries one file from opening to commit on top of the system calls in atomic_file. The
 * constructor opens a special target directly or creates a temporary file beside a regular one;
 * Write then fills it, and Commit flushes, closes and renames in that order. The first failure is
 * kept, and Write and Commit refuse to go on after it. The destructor discards what was not
 * committed.
 */
#include "support/AtomicFile.h"

#include <cerrno>
#include <random>
#include <utility>

#include "support/AtomicFileSystem.h"
#include "support/Error.h"
#include "support/MessageIds.h"

namespace kw {

using atomic_file::Opened;

AtomicFile::AtomicFile(std::filesystem::path targetPath, unsigned mode, Rights rightsPolicy)
    : target(std::move(targetPath)), rights(rightsPolicy) {
    if (target.empty() || !target.has_filename()) {
        error = "no file name";
        failed = true;
        return;
    }
    if (atomic_file::IsFolder(target)) {
        // The same words on every system.
        error = FileFailure(TextId::CannotCreateFile, FileErrorReason(EISDIR));
        failed = true;
        return;
    }
    switch (atomic_file::OpenInPlace(target, fd)) {
        case Opened::Yes:
            inPlace = true;
            return;
        case Opened::Failed:
            Fail(TextId::CannotOpenFile);
            return;
        case Opened::No:
            break;
    }
    OpenTemporary(mode);
}

AtomicFile::~AtomicFile() {
    Discard();
}

bool AtomicFile::OpenTemporary(unsigned mode) {
    std::random_device device;
    Opened created = Opened::No;
    // Only a name already taken leads to another random one; any other failure ends the loop at
    // once.
    for (int attempt = 0; attempt < 100 && created == Opened::No; ++attempt) {
        temp = target;
        temp += ".~" + std::to_string(device()) + ".tmp";
        created = atomic_file::CreateNew(temp, mode, rights, fd);
    }
    if (created != Opened::Yes) {
        // Forgotten so that Discard does not remove a file this object never created.
        temp.clear();
        return Fail(TextId::CannotCreateFile);
    }
    // Before any byte is written.
    if (!atomic_file::SetRights(fd, target, mode, rights)) {
        // Records the reason before Discard, whose own calls could replace the system's last
        // error.
        Fail(TextId::CannotCreateFile);
        Discard();
        return false;
    }
    return true;
}

bool AtomicFile::Fail(int whatId) {
    if (!failed) error = FileFailure(whatId, atomic_file::SystemErrorText());
    failed = true;
    return false;
}

IoResult AtomicFile::FailWith(int whatId) {
    Fail(whatId);
    return Status();
}

IoResult AtomicFile::Write(std::string_view bytes) {
    if (failed || fd < 0) return NotWritable();
    while (!bytes.empty()) {
        const long long written = atomic_file::WriteSome(fd, bytes);
        if (written < 0) return FailWith(TextId::CannotWriteFile);
        // A write may take only part: if 4 of 10 bytes went out, the next round offers the other
        // 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

IoResult AtomicFile::Commit() {
    if (failed || fd < 0) return NotWritable();
    // The bytes must be on the disk before the rename, or a crash could leave the target's name on
    // incomplete content. Pipes and terminals may not support flushing, so it is skipped in place.
    if (!inPlace && !atomic_file::Flush(fd)) return FailWith(TextId::CannotWriteFile);
    // fd becomes -1 before the result is known, so Discard cannot close it a second time.
    if (!atomic_file::Close(std::exchange(fd, -1))) return FailWith(TextId::CannotWriteFile);
    if (inPlace) return {};
    if (!atomic_file::Replace(temp, target, rights)) {
        Fail(TextId::CannotReplaceFile);
        atomic_file::Remove(temp);
        temp.clear();
        return Status();
    }
    temp.clear();
    return {};
}

void AtomicFile::Discard() {
    if (fd >= 0) atomic_file::Close(std::exchange(fd, -1));
    if (!temp.empty()) {
        atomic_file::Remove(temp);
        temp.clear();
    }
}

}  // namespace kw
