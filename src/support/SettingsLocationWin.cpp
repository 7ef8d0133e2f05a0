/*
 * Applies the settings rule on Windows. PrepareSettingsFile finds out whether a settings file
 * stands beside the executable, whether that folder accepts new files, and where the roaming
 * application data lies. ChooseWindowsSettingsLocation then decides, and a per-user answer has its
 * folders and file created.
 */
#include <windows.h>

#include <shlobj.h>

#include <string>
#include <system_error>

#include "support/SettingsLocation.h"

#include "support/Error.h"
#include "support/MessageIds.h"
#include "support/WinError.h"

namespace kw {

namespace {

// Whether a new file may be made in `folder`: tried for real, since the folder's access list decides.
bool FolderTakesNewFiles(const std::filesystem::path& folder) {
    // Process id and tick count make a name clash unlikely. Should one happen, CREATE_NEW fails
    // instead of touching the other file, and the folder is reported as taking none.
    const std::filesystem::path probe = folder / (L"keywright-" + std::to_wstring(::GetCurrentProcessId()) +
                                                  L"-" + std::to_wstring(::GetTickCount64()) + L".tmp");
    // With FILE_FLAG_DELETE_ON_CLOSE the probe disappears when its handle is closed below, so no
    // separate delete is needed.
    const HANDLE h = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(h);
    return true;
}

std::filesystem::path RoamingAppData() {
    wchar_t value[32768];
    const DWORD n = ::GetEnvironmentVariableW(L"APPDATA", value, static_cast<DWORD>(std::size(value)));
    // On success n excludes the terminating null. For a value that does not fit, n is the size
    // needed, so it is not below the buffer size and the known-folder query is used instead, as
    // for an unset or empty variable.
    if (n > 0 && n < std::size(value)) return std::filesystem::path(std::wstring(value, n));
    PWSTR known = nullptr;
    std::filesystem::path folder;
    // The shell allocates the string, and the caller must free it whether or not the call
    // succeeds; CoTaskMemFree accepts null. If the call fails, the folder stays empty, which the
    // rule takes as unknown.
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known))) folder = known;
    ::CoTaskMemFree(known);
    return folder;
}

}  // namespace

IoResult CreatePrivateFile(const std::filesystem::path& file) {
    // No access list of our own: what is made inherits the rights of the user's profile folders.
    std::filesystem::path folder;
    for (const auto& part : file.parent_path()) {
        folder /= part;
        // Parts come from the root down, and a bare root such as "C:" or "C:\" is nothing that
        // could be created.
        if (!folder.has_relative_path()) continue;  // "C:\" itself
        if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return IoResult::Failure(
                FileFailure(TextId::CannotCreateFolder, WindowsFileErrorReason(::GetLastError())));
    }
    const HANDLE h =
        ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Taken at once, before another call can overwrite the thread's last error.
        const DWORD code = ::GetLastError();
        // CREATE_NEW leaves an existing file's content alone, so finding one is success.
        if (code == ERROR_FILE_EXISTS) return {};
        return IoResult::Failure(FileFailure(TextId::CannotCreateFile, WindowsFileErrorReason(code)));
    }
    ::CloseHandle(h);
    return {};
}

std::filesystem::path PrepareSettingsFile(const std::filesystem::path& executable,
                                          const std::filesystem::path&) {
    WindowsSettingsFacts facts;
    std::error_code ec;
    facts.executable = std::filesystem::weakly_canonical(executable, ec);
    if (ec) facts.executable = executable;
    facts.fileBesideExists = std::filesystem::exists(BesideExecutable(facts.executable), ec);
    // The probe is skipped when a settings file already stands there, because the rule then stays
    // beside the executable whatever this says.
    facts.folderWritable = !facts.fileBesideExists && FolderTakesNewFiles(facts.executable.parent_path());
    facts.appData = RoamingAppData();

    const SettingsLocation location = ChooseWindowsSettingsLocation(facts);
    // A failure is met again, and reported, when the settings are saved.
    if (location.perUser) (void)CreatePrivateFile(location.file);
    return location.file;
}

}  // namespace kw
