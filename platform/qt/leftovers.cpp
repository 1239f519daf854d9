#include "leftovers.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace platform {

namespace {

std::string ownRuntimeFolder;

const char *env(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

void avoidLeftovers()
{
#ifdef __linux__
    namespace fs = std::filesystem;
    std::error_code failed;
    const char *runtime = env("XDG_RUNTIME_DIR");
    // libdbus looks for the user's bus in the runtime folder, and starts one
    // of its own only where it finds none there.
    if (!env("DBUS_SESSION_BUS_ADDRESS") && !(runtime && fs::exists(fs::path(runtime) / "bus", failed)))
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    if (!runtime) {
        const char *temp = env("TMPDIR");
        std::string folder = std::string(temp ? temp : "/tmp") + "/runtime-XXXXXX";
        // Made for the user alone, as a runtime folder must be.
        if (mkdtemp(folder.data())) {
            ownRuntimeFolder = folder;
            setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        }
    }
#endif
}

void removeLeftovers()
{
    if (ownRuntimeFolder.empty())
        return;
    std::error_code failed;
    std::filesystem::remove_all(ownRuntimeFolder, failed);
    ownRuntimeFolder.clear();
}

} // namespace platform
