/*
 * Turns an error number into its fixed English text and builds the exception that carries both, so
 * that what() reads as a message while handlers branch on the number.
 */
#include "runtime/Error.h"

namespace runtime {

// A plain lookup that does not throw for an unlisted number. The numbers are repeated here as
// literals, so a value added to ErrorNumber in the header needs its own case here, or it gets the
// general text of the default branch.
std::string ErrorText(int number) {
  switch (number) {
    case 5: return "Invalid procedure call or argument";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 51: return "Internal error";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 54: return "Bad file mode";
    case 55: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 59: return "Bad record length";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 63: return "Bad record number";
    case 68: return "Device unavailable";
    case 70: return "Permission denied";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    case 91: return "Object variable or With block variable not set";
    case 93: return "Invalid pattern string";
    case 94: return "Invalid use of Null";
    case 321: return "Invalid file format";
    case 343: return "Object not an array";
    case 360: return "Object already loaded";
    case 380: return "Invalid property value";
    case 381: return "Invalid property array index";
    case 383: return "'Text' property is read-only";
    case 396: return "Property cannot be set within a page";
    case 400: return "Form already displayed; can't show modally";
    case 401: return "Can't show non-modal form when modal form is displayed";
    case 429: return "Can't create object";
    case 430: return "Class doesn't support the expected interface";
    case 438: return "Object doesn't support this property or method";
    case 449: return "Argument not optional";
    case 450: return "Wrong number of arguments or invalid property assignment";
    case 481: return "Invalid picture";
    case 482: return "Printer error";
    case 32755: return "Cancel was selected";
    case 35600: return "Index out of bounds";
    case 35601: return "Element not found";
    case 35602: return "Key is not unique in collection";
    case 35611: return "Property is read-only if image list contains images";
    // Number 1000, for example, has no case and ends here; the number itself is still kept by the
    // Error that asked for the text.
    default: return "Application-defined or object-defined error";
  }
}

Error::Error(int n) : std::runtime_error(ErrorText(n)), number(n) {}
// The detail follows the standard text after a colon: Error(53, "/data/a.txt") gives what() as
// "File not found: /data/a.txt" and number as 53.
Error::Error(int n, const std::string& detail)
    : std::runtime_error(ErrorText(n) + ": " + detail), number(n) {}

}  // namespace runtime
