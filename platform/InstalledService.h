#pragma once
// A process-wide service that a program or a test installs in place of the standard one: message
// boxes, dialogs, the clock, the display, the shell. Until one is installed (and after it is taken
// back with nullptr), the fallback answers; it is made on first use. With no fallback there is
// nothing to answer and callers read installed(), which is null.
#include <type_traits>

namespace platform {

template <class Service, class Fallback = void>
class InstalledService {
public:
    constexpr InstalledService() = default;
    InstalledService(const InstalledService&) = delete;
    InstalledService& operator=(const InstalledService&) = delete;

    Service& get()
        requires(!std::is_void_v<Fallback>)
    {
        if (installed_)
            return *installed_;
        static Fallback fallback;
        return fallback;
    }
    Service* installed() const { return installed_; }
    void install(Service* service) { installed_ = service; }

private:
    Service* installed_ = nullptr;
};

} // namespace platform
