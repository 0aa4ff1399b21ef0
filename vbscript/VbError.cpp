/*
 * Builds the errors the engine throws and converts text between UTF-16 and UTF-8. A number passes
 * through the text table to become a description, its range decides the source string, and the
 * constructor stores a UTF-8 copy of the description for what(). The table is narrow text, so even
 * a plain numbered error runs through both converters, one for the description and one for the
 * copy. Neither converter reports bad input: each puts U+FFFD in its place and goes on.
 */
#include "vbscript/VbError.h"

#include <unordered_map>

namespace vb {
namespace {

// The table is a function-local static, built on the first call, so an error raised while other
// globals are still being constructed finds it filled.
const std::unordered_map<int, const char*>& ErrorTexts()
{
    // Entries are read as UTF-8 by StandardErrorText. Numbers may have gaps: 1004, for example,
    // has no entry and gets the fallback text.
    static const std::unordered_map<int, const char*> texts = {
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {10, "This array is fixed or temporarily locked"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {14, "Out of string space"},
        {17, "Can't perform requested operation"},
        {28, "Out of stack space"},
        {35, "Sub or Function not defined"},
        {48, "Error in loading DLL"},
        {51, "Internal error"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {67, "Too many files"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {74, "Can't rename with different drive"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable not set"},
        {92, "For loop not initialized"},
        {94, "Invalid use of Null"},
        {322, "Can't create necessary temporary file"},
        {424, "Object required"},
        {429, "ActiveX component can't create object"},
        {430, "Class doesn't support Automation"},
        {432, "File name or class name not found during Automation operation"},
        {438, "Object doesn't support this property or method"},
        {440, "Automation error"},
        {445, "Object doesn't support this action"},
        {446, "Object doesn't support named arguments"},
        {447, "Object doesn't support current locale setting"},
        {448, "Named argument not found"},
        {449, "Argument not optional"},
        {450, "Wrong number of arguments or invalid property assignment"},
        {451, "Object not a collection"},
        {453, "Specified DLL function not found"},
        {455, "Code resource lock error"},
        {457, "This key is already associated with an element of this collection"},
        {458, "Variable uses an Automation type not supported in VBScript"},
        {462, "The remote server machine does not exist or is unavailable"},
        {481, "Invalid picture"},
        {500, "Variable is undefined"},
        {501, "Illegal assignment"},
        {502, "Object not safe for scripting"},
        {503, "Object not safe for initializing"},
        {504, "Object not safe for creating"},
        {505, "Invalid or unqualified reference"},
        {506, "Class not defined"},
        {507, "An exception occurred"},
        {1001, "Out of memory"},
        {1002, "Syntax error"},
        {1003, "Expected ':'"},
        {1005, "Expected '('"},
        {1006, "Expected ')'"},
        {1007, "Expected ']'"},
        {1010, "Expected identifier"},
        {1011, "Expected '='"},
        {1012, "Expected 'If'"},
        {1013, "Expected 'To'"},
        {1014, "Expected 'End'"},
        {1015, "Expected 'Function'"},
        {1016, "Expected 'Sub'"},
        {1017, "Expected 'Then'"},
        {1018, "Expected 'Wend'"},
        {1019, "Expected 'Loop'"},
        {1020, "Expected 'Next'"},
        {1021, "Expected 'Case'"},
        {1022, "Expected 'Select'"},
        {1023, "Expected expression"},
        {1024, "Expected statement"},
        {1025, "Expected end of statement"},
        {1026, "Expected integer constant"},
        {1027, "Expected 'While' or 'Until'"},
        {1028, "Expected 'While', 'Until' or end of statement"},
        {1029, "Expected 'With'"},
        {1030, "Identifier too long"},
        {1031, "Invalid number"},
        {1032, "Invalid character"},
        {1033, "Unterminated string constant"},
        {1034, "Unterminated comment"},
        {1037, "Invalid use of 'Me' keyword"},
        {1038, "'loop' without 'do'"},
        {1039, "Invalid 'exit' statement"},
        {1040, "Invalid 'for' loop control variable"},
        {1041, "Name redefined"},
        {1042, "Must be first statement on the line"},
        {1043, "Cannot assign to non-ByVal argument"},
        {1044, "Cannot use parentheses when calling a Sub"},
        {1045, "Expected literal constant"},
        {1046, "Expected 'In'"},
        {1047, "Expected 'Class'"},
        {1048, "Must be defined inside a Class"},
        {1049, "Expected Let or Set or Get in property declaration"},
        {1050, "Expected 'Property'"},
        {1051, "Number of arguments must be consistent across properties specification"},
        {1052, "Cannot have multiple default property/method in a Class"},
        {1053, "Class initialize or terminate do not have arguments"},
        {1054, "Property set or let must have at least one argument"},
        {1055, "Unexpected 'Next'"},
        {1056, "'Default' can be specified only on 'Property' or 'Function' or 'Sub'"},
        {1057, "'Default' specification must also specify 'Public'"},
        {1058, "'Default' specification can only be on Property Get"},
        {5016, "Regular Expression object expected"},
        {5017, "Syntax error in regular expression"},
        {5018, "Unexpected quantifier"},
        {5019, "Expected ']' in regular expression"},
        {5020, "Expected ')' in regular expression"},
        {5021, "Invalid range in character set"},
        {32811, "Element not found"},
    };
    return texts;
}

} // namespace

// Goes by range alone and does not consult the table, so 1004 counts as a compilation error
// although it has no text, while the regular expression errors 5016 to 5021 count as run-time
// errors.
bool IsCompilationError(int number)
{
    return number >= 1001 && number <= 1099;
}

std::u16string StandardErrorText(int number)
{
    const auto& texts = ErrorTexts();
    // find() leaves the shared table untouched for an unknown number; operator[] would need a
    // non-const map and insert an empty entry.
    const auto found = texts.find(number);
    return FromUtf8(found != texts.end() ? found->second : "Unknown runtime error");
}

VbError::VbError(int number)
    : VbError(number, StandardErrorText(number))
{
}

// The source follows from the number and not from the description, so a custom text keeps the
// standard source: 1002 gives the compilation source, 424 the runtime one. setSource() can replace
// it later.
VbError::VbError(int number, std::u16string description)
    : number_(number)
    , description_(std::move(description))
    , source_(IsCompilationError(number) ? u"Microsoft VBScript compilation error"
                                          : u"Microsoft VBScript runtime error")
{
    // Must run once description_ is set. The parameter of the same meaning has been moved from by
    // now, so updateWhat() reads the member.
    updateWhat();
}

// what() is noexcept and returns a pointer, so the UTF-8 text is made in advance and kept in the
// object. It depends on description_ alone, which is why the setters for source, help and position
// need not call this.
void VbError::updateWhat()
{
    what_ = ToUtf8(description_);
}

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    // One byte per unit is the least the result can take; text outside ASCII makes the string grow
    // further.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate counts as half of a pair if a low one follows; the length test comes
        // before the look at text[i + 1]. Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
        // = U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // Steps over the low half, which the next round would otherwise take for an unpaired
            // surrogate and turn into an extra U+FFFD.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // An unpaired surrogate has no UTF-8 form, so it is written as the replacement
            // character.
            c = 0xFFFD;
        }
        // The size of the code point picks one to four bytes, each byte after the first carrying
        // six bits. Example: U+20AC gives 0xE2, 0x82, 0xAC.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Four bytes are enough, since the highest surrogate pair decodes to U+10FFFF.
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text)
{
    std::u16string out;
    // Enough for the whole result: no sequence yields more units than it has bytes, as four bytes
    // give two units and a bad byte gives one.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and
        // pass the ASCII test below.
        const auto byte = static_cast<unsigned char>(text[i]);
        char32_t c = 0xFFFD;
        std::size_t length = 1;
        if (byte < 0x80) {
            c = byte;
        } else if ((byte & 0xE0) == 0xC0) {
            length = 2;
            c = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
            c = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
            c = byte & 0x07;
        } else {
            // Zero marks a byte that cannot start a sequence: a stray continuation byte (0x80 to
            // 0xBF) or 0xF8 and above.
            length = 0;
        }
        // A sequence cut off by the end of the text is rejected here, before the loop reads its
        // missing bytes.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (next & 0x3F);
        }
        // Only the lead byte is given up, so reading resumes at the very next byte and intact text
        // after the damage survives: 0xE2 0x41 becomes U+FFFD followed by "A".
        if (!valid) {
            c = 0xFFFD;
            length = 1;
        }
        // Above U+FFFF the value is split into a surrogate pair: U+1F600 less 0x10000 is 0xF600,
        // whose upper bits give D83D and lower ten bits DE00.
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            // Four-byte forms can encode values past U+10FFFF; such a sequence is consumed whole
            // and leaves a single U+FFFD.
            out += static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c);
        }
        // length is at least 1 here, because the invalid case reset it, so the loop moves forward
        // on every round.
        i += length;
    }
    return out;
}

} // namespace vb
