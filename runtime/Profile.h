#pragma once
// Private-profile settings files (the INI files of the classic platform).
//
// A file is a list of lines in code page 932. "[name]" opens a section;
// "key=value" lines inside it are its entries; lines starting with ";" are
// comments. Anything else (blank lines, text without "=", entries before
// the first section) is kept but never answered. Lines may end in CR LF, a
// lone CR or a lone LF; lines the system writes end in CR LF.
//
// Section names and keys are compared without regard to letter case (the
// letters UCase knows) after trimming blanks and tabs around them, both in
// the file and in the arguments. When a section or key appears twice, the
// first one counts.
//
// The file argument: a plain name ("ZarvoA.INI", no "\" or "/") lies in the
// settings folder; a name with a folder is taken as it is (ResolvePath). In
// both cases the name is matched without regard to letter case.
//
// Every call answers from the file as it is on disk, so a change made by
// another process is seen by the next call. A file is parsed once for each
// change (known by its inode, size and times; while one modified in the
// last two seconds may still change unseen, each call compares its bytes
// with those parsed); a few recently read files are kept parsed. A parsed file holds its bytes and a small record per section
// and entry, nothing for other lines.
//
// Only regular files of at most 64 MiB are settings files. Reading never
// fails and never throws: a missing, unreadable or larger file, a device or
// pipe, a missing section or key, or memory running out answers the
// default. Writing throws runtime::Error with the file error numbers of
// File.h (callers that keep failures silent catch them); a file over the
// limit is error 7.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "runtime/Strings.h"

namespace runtime {

// $ZARVO_WINDIR when set and not empty, else $XDG_CONFIG_HOME/zarvo when
// that is an absolute path, else ~/.config/zarvo. Not created by reading.
std::filesystem::path SettingsFolder();
// Where the settings file named file lies (see above).
std::filesystem::path ProfilePath(ustring_view file);

// The value of key in section: blanks and tabs around it trimmed, then one
// pair of matching surrounding quotes (" or ') removed, then cut at a NUL
// character. The answer holds at most bufferSize - 1 code page 932 bytes
// and is cut before a double-byte character that does not fit (bufferSize
// 0 answers the empty text). An absent key answers def with its trailing
// blanks removed, cut in the same way. A key that is present with an empty
// value answers the empty text.
ustring GetPrivateProfileString(ustring_view section, ustring_view key, ustring_view def,
                                ustring_view file, std::size_t bufferSize = 255);

// The value read as an integer: leading blanks, an optional sign, decimal
// digits up to the first other character; a value without digits answers 0.
// An absent key, or one with an empty value, answers def. Digits beyond the
// 32-bit range wrap around as the platform's reader did.
std::int32_t GetPrivateProfileInt(ustring_view section, ustring_view key, std::int32_t def,
                                  ustring_view file);

// The names of the sections, and the keys of one section, in file order,
// each once (the first spelling), trimmed. Empty when the file or section
// is missing. Time linear in the file's length.
std::vector<ustring> GetProfileSectionNames(ustring_view file);
std::vector<ustring> GetProfileKeys(ustring_view section, ustring_view file);

// Set key in section to value, creating the file (and the settings folder),
// the section (at the end of the file) or the key (after the last entry of
// the section) as needed. A changed entry keeps its own spelling of the key
// and its blanks around "="; every other line stays byte for byte. A null
// value deletes the key; a null key deletes the whole section with its
// lines. Deleting what is not there changes nothing.
//
// The file is rewritten whole through a new file renamed over it, so a
// crash leaves the old or the new settings, never a part.
//
// A section holding "]", a key holding "=" or beginning with "[" or ";",
// and any of them or the value holding CR, LF or NUL are refused (error 5):
// written out, they would turn into other sections or entries.
void WritePrivateProfileString(ustring_view section, std::optional<ustring_view> key,
                               std::optional<ustring_view> value, ustring_view file);

}  // namespace runtime
