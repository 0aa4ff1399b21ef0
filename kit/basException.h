#pragma once
// The handler for native faults that no code handled (an invalid memory access, an illegal
// instruction, a division by zero in machine code), and the Windows version tests.
//
// A native fault cannot become an error of the running procedure: the program's state is no
// longer trustworthy. The handler writes the fault's description to standard error, from the
// signal handler and with async-signal-safe calls only, then ends the program with the signal's
// default action (so a core dump or the parent's crash report still happen). It never resumes.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace kit {

// The error number and source of a native fault's report.
inline constexpr std::int32_t NativeFaultErrorNumber = -2147220991; // 0x80040201
inline constexpr const char* NativeFaultErrorSource = "Exception Handler";

// The fault codes by their Windows names.
inline constexpr std::uint32_t ExceptionAccessViolation = 0xC0000005;
inline constexpr std::uint32_t ExceptionBreakpoint = 0x80000003;
inline constexpr std::uint32_t ExceptionIllegalInstruction = 0xC000001D;
inline constexpr std::uint32_t ExceptionArrayBoundsExceeded = 0xC000008C;
inline constexpr std::uint32_t ExceptionFltDivideByZero = 0xC000008E;
inline constexpr std::uint32_t ExceptionFltInvalidOperation = 0xC0000090;
inline constexpr std::uint32_t ExceptionFltOverflow = 0xC0000091;
inline constexpr std::uint32_t ExceptionFltUnderflow = 0xC0000093;
inline constexpr std::uint32_t ExceptionIntDivideByZero = 0xC0000094;
inline constexpr std::uint32_t ExceptionIntOverflow = 0xC0000095;
inline constexpr std::uint32_t ExceptionPrivInstruction = 0xC0000096;

// "EXCEPTION_ACCESS_VIOLATION" ... or "Unknown exception type".
const char* ExceptionName(std::uint32_t code);

// Writes the description into buffer (always terminated; cut to fit) and returns its length:
// "An unhandled error (<name>) " CR LF "occurred at: <address>. <continuation>", the address as a
// signed 32-bit number when it fits in 32 bits (else as a signed 64-bit one), the continuation
// "Ok to continue." for flags 0, "NOT ok to continue." for 1, else "Probably safe to continue,
// but better not.". Async-signal-safe.
std::size_t FormatExceptionDescription(char* buffer, std::size_t size, std::uint32_t code, std::uint32_t flags,
                                       std::int64_t address);
QString ExceptionDescription(std::uint32_t code, std::uint32_t flags, std::int64_t address);

// The fault code that a signal and its si_code stand for.
std::uint32_t ExceptionCodeOfSignal(int signal, int signalCode);

// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGTRAP; always true. A second
// installation is ignored.
bool InstallExceptionHandler();
// Gives the signals back their previous handling.
void RemoveExceptionHandler();
bool IsExceptionHandlerInstalled();

// The version record of the system's version query.
struct WindowsVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    std::uint32_t platformId = 0; // 1: the 95/98/Me family, 2: the NT family
};

// The running system's version record; none here (the query fails on this system).
std::optional<WindowsVersion> QueryWindowsVersion();

// Windows 98, 98 SE and Me: (4 and minor above 0) or (above 4 on platform 1). False when the
// query failed.
bool IsWindows98(const std::optional<WindowsVersion>& version);
// Windows 95: 4.0 on platform 1.
bool IsWindows95(const std::optional<WindowsVersion>& version);
bool IsWindows98();
bool IsWindows95();

} // namespace kit
