#pragma once

class QMimeData;

namespace kw {

// Whether the system keeps a history of copies of its own (and may send them to the user's other
// devices) that a copy can ask to be left out of. Windows 10 and later do; X11 and Wayland do not.
bool SystemHasClipboardHistory();

// Marks a copy of a password for whatever reads the clipboard: clipboard managers leave it out of their
// history, and where the system keeps one, `keepOutOfHistory` leaves it out of that history and its
// cloud too. One file per platform (ClipboardHistoryPosix.cpp, ClipboardHistoryWin.cpp).
void MarkSecretCopy(QMimeData& mime, bool keepOutOfHistory);

}  // namespace kw
