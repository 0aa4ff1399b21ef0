#pragma once
// The typed error of the VBScript library: a standard VBScript error number, its
// description and, once known, the source text and script position.
#include <exception>
#include <string>
#include <string_view>

namespace vb {

// Standard run-time error numbers used throughout the engine.
enum ErrorNumber : int {
    InvalidProcedureCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    ArrayFixedOrLocked = 10,
    DivisionByZero = 11,
    TypeMismatch = 13,
    OutOfStackSpace = 28,
    SubOrFunctionNotDefined = 35,
    ObjectVariableNotSet = 91,
    ForLoopNotInitialized = 92,
    InvalidUseOfNull = 94,
    ObjectRequired = 424,
    CannotCreateObject = 429,
    ObjectDoesNotSupportMember = 438,
    ObjectDoesNotSupportAction = 445,
    NamedArgumentNotFound = 448,
    ArgumentNotOptional = 449,
    WrongNumberOfArguments = 450,
    ObjectNotACollection = 451,
    VariableIsUndefined = 500,
    IllegalAssignment = 501,
    ClassNotDefined = 506,
    ScriptInterrupted = 507,   // "An exception occurred": also used when the host stops a script
    NameRedefined = 1041,
    SyntaxError = 1002,
};

// The standard English text of a VBScript error number ("Unknown runtime error" when none).
std::u16string StandardErrorText(int number);

// True for the numbers of compilation errors (1001..1099).
bool IsCompilationError(int number);

class VbError : public std::exception {
public:
    explicit VbError(int number);
    VbError(int number, std::u16string description);

    int number() const { return number_; }
    const std::u16string& description() const { return description_; }
    // "Microsoft VBScript runtime error" / "...compilation error" unless set otherwise.
    const std::u16string& source() const { return source_; }
    void setSource(std::u16string source) { source_ = std::move(source); }
    // The help file and topic Err.Raise gave (none for the engine's own errors).
    const std::u16string& helpFile() const { return helpFile_; }
    std::int32_t helpContext() const { return helpContext_; }
    void setHelp(std::u16string file, std::int32_t context)
    {
        helpFile_ = std::move(file);
        helpContext_ = context;
    }

    // 1-based position in the script; 0 while unknown.
    int line() const { return line_; }
    int column() const { return column_; }
    void setPosition(int line, int column) { line_ = line; column_ = column; }

    // Name of the script the error happened in (empty when unknown).
    const std::u16string& scriptName() const { return scriptName_; }
    void setScriptName(std::u16string name) { scriptName_ = std::move(name); }

    const char* what() const noexcept override { return what_.c_str(); }

private:
    void updateWhat();

    int number_;
    std::u16string description_;
    std::u16string source_;
    std::u16string scriptName_;
    std::u16string helpFile_;
    std::int32_t helpContext_ = 0;
    int line_ = 0;
    int column_ = 0;
    std::string what_;
};

// UTF-16 <-> UTF-8 helpers shared by the library and its hosts.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

} // namespace vb
