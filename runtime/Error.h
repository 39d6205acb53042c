#pragma once
// Errors of the runtime layer. Every runtime call that fails throws
// runtime::Error carrying the classic error number; callers catch where their
// own failure handling says and go on with the next step.
#include <stdexcept>
#include <string>

namespace runtime {

enum ErrorNumber : int {
  ErrInvalidCall = 5,        // invalid procedure call or argument
  ErrOverflow = 6,
  ErrOutOfMemory = 7,
  ErrSubscript = 9,          // subscript out of range
  ErrDivisionByZero = 11,
  ErrTypeMismatch = 13,
  ErrInternal = 51,          // internal error (a failure without a number of its own)
  ErrBadFileName = 52,       // bad file name or number
  ErrFileNotFound = 53,
  ErrBadFileMode = 54,
  ErrFileAlreadyOpen = 55,
  ErrDeviceIO = 57,          // device I/O error
  ErrFileExists = 58,
  ErrBadRecordLength = 59,
  ErrDiskFull = 61,
  ErrInputPastEnd = 62,
  ErrBadRecordNumber = 63,
  ErrDeviceUnavailable = 68,  // a device or pipe where a file was expected
  ErrPermissionDenied = 70,
  ErrPathFileAccess = 75,
  ErrPathNotFound = 76,
  ErrObjectNotSet = 91,
  ErrInvalidPattern = 93,    // invalid pattern string (Like)
  ErrInvalidUseOfNull = 94,
  ErrBadFileFormat = 321,       // invalid file format (a map file whose structure cannot be right)
  ErrNotAnArray = 343,          // object not an array
  ErrAlreadyLoaded = 360,       // object already loaded
  ErrInvalidPropertyValue = 380,
  ErrInvalidPropertyIndex = 381,
  ErrTextReadOnly = 383,        // 'Text' property is read-only
  ErrNotWithinPage = 396,       // property cannot be set within a page
  ErrShownCannotBeModal = 400,  // form already displayed; can't show modally
  ErrModelessUnderModal = 401,  // can't show non-modal form when modal form is displayed
  ErrCannotCreateObject = 429,  // no library provides the control asked for
  ErrNoInterface = 430,         // the library does not offer the expected interface
  ErrNotSupported = 438,        // no member with this dispatch identifier
  ErrArgNotOptional = 449,
  ErrWrongArgCount = 450,       // wrong number of arguments or invalid property assignment
  ErrInvalidPicture = 481,
  ErrPrinter = 482,
  ErrCancel = 32755,
  // The common controls' own (tree and list views, image lists, toolbars,
  // status bars and their collections).
  ErrIndexOutOfBounds = 35600,
  ErrElementNotFound = 35601,     // no element with this key
  ErrKeyNotUnique = 35602,        // key is not unique in collection
  ErrImageListHasImages = 35611,  // image size is read-only while the list holds images
};

// The standard English text of an error number ("Overflow", "File not found").
std::string ErrorText(int number);

class Error : public std::runtime_error {
 public:
  explicit Error(int number);
  Error(int number, const std::string& detail);
  int number;
};

// True for the file errors 52..76 that most loaders treat as a missing file.
inline bool IsFileError(int number) { return number >= 52 && number <= 76; }

// One statement under "resume next": runs f; a runtime::Error it throws is
// handed to onError (when one is given) and goes no further, so the caller
// goes on with its next statement. Answers whether f ran through. Other
// exceptions pass.
template <class F>
bool ResumeNext(F&& f) {
  try {
    f();
    return true;
  } catch (const Error&) {
    return false;
  }
}
template <class F, class OnError>
bool ResumeNext(F&& f, OnError&& onError) {
  try {
    f();
    return true;
  } catch (const Error& e) {
    onError(e);
    return false;
  }
}

}  // namespace runtime
