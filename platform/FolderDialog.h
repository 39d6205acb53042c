#pragma once
// FolderDialog: the person picks a folder (for an install folder, a place
// to save into), modal to the active form, with events and timers running
// meanwhile.
//
// BrowseForFolder starts in startFolder when that is a folder (else in the
// user's home folder) and answers the folder chosen as an absolute path
// ending in "/", or nullopt when the person cancelled. Only existing
// folders can be chosen; the dialog shows folders only.
//
// Scripted answers: a test (or a run without a person) queues answers;
// while any are queued the dialog shows nothing and takes the next (a
// folder text, or nullopt for Cancel). A scripted folder must be an
// absolute path of an existing folder (else error 5, so that a wrong
// script is noticed); it comes back ending in "/". Every dialog is
// recorded for TakeFolderDialogRecords. With none queued and no screen a
// person could use (the offscreen platform) the dialog is a cancel.
#include <optional>
#include <vector>

#include "runtime/Strings.h"

namespace platform {

std::optional<runtime::ustring> BrowseForFolder(runtime::ustring_view title, runtime::ustring_view startFolder);

// --- scripted answers ---
void QueueFolderDialogAnswer(std::optional<runtime::ustring> folder);
void ClearFolderDialogAnswers();

struct FolderDialogRecord {
  runtime::ustring title;
  runtime::ustring startFolder;  // where it started, ending in "/"
  std::optional<runtime::ustring> chosen;
};
// The dialogs since the last call, oldest first.
std::vector<FolderDialogRecord> TakeFolderDialogRecords();

}  // namespace platform
