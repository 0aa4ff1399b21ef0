/*
 * Reports fatal signals on standard error and then lets the signal's default action end the
 * program. InstallExceptionHandler registers OnFault and saves the earlier actions, which
 * RemoveExceptionHandler puts back. OnFault turns the signal into an exception code and builds its
 * message in a stack buffer with the same formatter that ExceptionDescription uses for a QString.
 * The Windows version checks stand apart from this and work on an optional version.
 */
#include "kit/basException.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace kit {
namespace {

constexpr int HandledSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP};
constexpr int SignalCount = int(sizeof(HandledSignals) / sizeof(HandledSignals[0]));

bool installed = false;
// Entry i belongs to HandledSignals[i]; filled on installation and read on removal.
struct sigaction previousActions[SignalCount];
// Room for the handler to run on when the fault is a stack overflow.
alignas(16) char alternateStack[64 * 1024];

// Appends text to buffer at position, keeping room for the terminator.
void Append(char* buffer, std::size_t size, std::size_t& position, const char* text)
{
    // Text that does not fit is cut silently. No terminator is written here; the caller adds it
    // where it needs one.
    while (*text && position + 1 < size)
        buffer[position++] = *text++;
}

void AppendNumber(char* buffer, std::size_t size, std::size_t& position, std::int64_t value)
{
    // Enough for the 19 digits of the largest magnitude, 9223372036854775808.
    char digits[24];
    int count = 0;
    const bool negative = value < 0;
    // Work in unsigned to cover the most negative value.
    std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    // Digits come out last first and are copied backwards: -305 stores 5, 0, 3 and prints "-305".
    // The do loop makes zero print as "0".
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        Append(buffer, size, position, "-");
    while (count > 0 && position + 1 < size)
        buffer[position++] = digits[--count];
}

// Runs in the middle of a fault, perhaps with the heap or a library lock in a broken state, so it
// avoids QString, allocation and stdio. Keep it that way, including in the functions it calls.
void OnFault(int signal, siginfo_t* info, void*)
{
    const std::uint32_t code = ExceptionCodeOfSignal(signal, info ? info->si_code : 0);
    const std::int64_t address = info ? std::int64_t(reinterpret_cast<std::intptr_t>(info->si_addr)) : 0;
    char message[512];
    std::size_t length = 0;
    Append(message, sizeof message, length, NativeFaultErrorSource);
    Append(message, sizeof message, length, ": error ");
    AppendNumber(message, sizeof message, length, NativeFaultErrorNumber);
    Append(message, sizeof message, length, ": ");
    // The formatter gets the room that is left and returns the length without its terminator, so
    // the next Append overwrites that terminator. Flags 1 selects "NOT ok to continue."
    length += FormatExceptionDescription(message + length, sizeof message - length, code, 1, address);
    Append(message, sizeof message, length, "\n");
    ssize_t ignored = ::write(STDERR_FILENO, message, length);
    (void)ignored;
    // The handler was reset to the default on entry (SA_RESETHAND) and the signal is not blocked
    // (SA_NODEFER): raising it again ends the program with its default action.
    ::raise(signal);
    ::_exit(128 + signal);
}

} // namespace

const char* ExceptionName(std::uint32_t code)
{
    switch (code) {
    case ExceptionAccessViolation: return "EXCEPTION_ACCESS_VIOLATION";
    case ExceptionBreakpoint: return "EXCEPTION_BREAKPOINT";
    case ExceptionIllegalInstruction: return "EXCEPTION_ILLEGAL_INSTRUCTION";
    case ExceptionArrayBoundsExceeded: return "EXCEPTION_ARRAY_BOUNDS_EXCEEDED";
    case ExceptionFltDivideByZero: return "EXCEPTION_FLT_DIVIDE_BY_ZERO";
    case ExceptionFltInvalidOperation: return "EXCEPTION_FLT_INVALID_OPERATION";
    case ExceptionFltOverflow: return "EXCEPTION_FLT_OVERFLOW";
    case ExceptionIntDivideByZero: return "EXCEPTION_INT_DIVIDE_BY_ZERO";
    case ExceptionIntOverflow: return "EXCEPTION_INT_OVERFLOW";
    case ExceptionPrivInstruction: return "EXCEPTION_PRIV_INSTRUCTION";
    default: return "Unknown exception type";
    }
}

std::size_t FormatExceptionDescription(char* buffer, std::size_t size, std::uint32_t code, std::uint32_t flags,
                                       std::int64_t address)
{
    // Without room even for a terminator nothing is written. Otherwise the result is terminated,
    // cut if need be, and the returned length leaves the terminator out.
    if (size == 0)
        return 0;
    std::size_t position = 0;
    Append(buffer, size, position, "An unhandled error (");
    Append(buffer, size, position, ExceptionName(code));
    Append(buffer, size, position, ") \r\noccurred at: ");
    // An address that fits 32 bits is printed as a signed 32-bit number: 0x1000 gives 4096,
    // 0xFFFFFFFF gives -1. Larger ones print in full, so 0x100000000 gives 4294967296.
    const bool fits32 = address >= 0 && std::uint64_t(address) <= 0xFFFFFFFFull;
    AppendNumber(buffer, size, position, fits32 ? std::int64_t(std::int32_t(std::uint32_t(address))) : address);
    Append(buffer, size, position, ". ");
    Append(buffer, size, position,
           flags == 0 ? "Ok to continue." : flags == 1 ? "NOT ok to continue." : "Probably safe to continue, but better not.");
    buffer[position] = '\0';
    return position;
}

QString ExceptionDescription(std::uint32_t code, std::uint32_t flags, std::int64_t address)
{
    char buffer[512];
    const std::size_t length = FormatExceptionDescription(buffer, sizeof buffer, code, flags, address);
    return QString::fromLatin1(buffer, qsizetype(length));
}

// signalCode is the si_code from siginfo_t, which tells apart the causes of SIGILL and SIGFPE. The
// other signals ignore it, and a case without a mapping gives 0.
std::uint32_t ExceptionCodeOfSignal(int signal, int signalCode)
{
    switch (signal) {
    case SIGSEGV:
    case SIGBUS:
        return ExceptionAccessViolation;
    case SIGTRAP:
        return ExceptionBreakpoint;
    case SIGILL:
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? ExceptionPrivInstruction : ExceptionIllegalInstruction;
    case SIGFPE:
        switch (signalCode) {
        case FPE_INTDIV: return ExceptionIntDivideByZero;
        case FPE_INTOVF: return ExceptionIntOverflow;
        case FPE_FLTDIV: return ExceptionFltDivideByZero;
        case FPE_FLTOVF: return ExceptionFltOverflow;
        case FPE_FLTUND: return ExceptionFltUnderflow;
        case FPE_FLTINV: return ExceptionFltInvalidOperation;
        case FPE_FLTSUB: return ExceptionArrayBoundsExceeded;
        default: return 0;
        }
    default:
        return 0;
    }
}

bool InstallExceptionHandler()
{
    // A second pass would save OnFault itself as the previous action, and removal could no longer
    // restore the real one.
    if (installed)
        return true;
    stack_t stack{};
    stack.ss_sp = alternateStack;
    // An alternate stack holds only for the thread that registers it, so the calling thread is the
    // one covered for stack overflow.
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_sigaction = OnFault;
    // SA_SIGINFO passes the fault address and si_code to OnFault; SA_ONSTACK makes it run on the
    // alternate stack.
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < SignalCount; ++i)
        ::sigaction(HandledSignals[i], &action, &previousActions[i]);
    installed = true;
    return true;
}

void RemoveExceptionHandler()
{
    if (!installed)
        return;
    // The alternate stack stays registered; its storage is static and so remains valid.
    for (int i = 0; i < SignalCount; ++i)
        ::sigaction(HandledSignals[i], &previousActions[i], nullptr);
    installed = false;
}

bool IsExceptionHandlerInstalled()
{
    return installed;
}

std::optional<WindowsVersion> QueryWindowsVersion()
{
    // With no version to report, the checks without an argument return false.
    return std::nullopt;
}

bool IsWindows98(const std::optional<WindowsVersion>& version)
{
    if (!version)
        return false;
    // Version 4.10 passes whatever its platformId, 5.0 passes with platformId 1 alone, and 4.0
    // fails. An unknown version is answered with false above.
    return (version->major == 4 && version->minor > 0) || (version->major > 4 && version->platformId == 1);
}

bool IsWindows95(const std::optional<WindowsVersion>& version)
{
    if (!version)
        return false;
    // Accepts just 4.0 with platformId 1, so no version passes both this check and IsWindows98.
    return version->minor == 0 && version->major == 4 && version->platformId == 1;
}

bool IsWindows98()
{
    return IsWindows98(QueryWindowsVersion());
}

bool IsWindows95()
{
    return IsWindows95(QueryWindowsVersion());
}

} // namespace kit
