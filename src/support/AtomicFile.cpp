#include "support/AtomicFile.h"

#include <random>
#include <system_error>
#include <utility>

#include "support/AtomicFileSystem.h"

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
        error = "cannot create the file: " + std::make_error_code(std::errc::is_a_directory).message();
        failed = true;
        return;
    }
    switch (atomic_file::OpenInPlace(target, fd)) {
        case Opened::Yes:
            inPlace = true;
            return;
        case Opened::Failed:
            Fail("cannot open the file");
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
    for (int attempt = 0; attempt < 100 && created == Opened::No; ++attempt) {
        temp = target;
        temp += ".~" + std::to_string(device()) + ".tmp";
        created = atomic_file::CreateNew(temp, mode, rights, fd);
    }
    if (created != Opened::Yes) {
        temp.clear();
        return Fail("cannot create the file");
    }
    // Before any byte is written.
    if (!atomic_file::SetRights(fd, target, mode, rights)) {
        Fail("cannot create the file");
        Discard();
        return false;
    }
    return true;
}

bool AtomicFile::Fail(const char* what) {
    if (!failed) error = std::string(what) + ": " + atomic_file::SystemErrorText();
    failed = true;
    return false;
}

IoResult AtomicFile::FailWith(const char* what) {
    Fail(what);
    return Status();
}

IoResult AtomicFile::Write(std::string_view bytes) {
    if (failed || fd < 0) return NotWritable();
    while (!bytes.empty()) {
        const long long written = atomic_file::WriteSome(fd, bytes);
        if (written < 0) return FailWith("cannot write the file");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

IoResult AtomicFile::Commit() {
    if (failed || fd < 0) return NotWritable();
    if (!inPlace && !atomic_file::Flush(fd)) return FailWith("cannot write the file");
    if (!atomic_file::Close(std::exchange(fd, -1))) return FailWith("cannot write the file");
    if (inPlace) return {};
    if (!atomic_file::Replace(temp, target, rights)) {
        Fail("cannot replace the file");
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
