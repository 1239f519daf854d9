#pragma once

namespace platform {

// The command line Qt is handed: the program's name alone. The programs
// take no command line, and Qt would otherwise read options of its own
// from it (-reverse mirrors the windows, -qwindowtitle, -style and
// -geometry change them, -platform and -display choose another screen).
class NoCommandLine
{
public:
    explicit NoCommandLine(int argc, char *argv[])
        : m_argc(argc > 0 && argv[0] ? 1 : 0), m_argv{m_argc ? argv[0] : nullptr, nullptr}
    {
    }

    // Qt keeps references to both for the application's lifetime.
    int &argc() { return m_argc; }
    char **argv() { return m_argv; }

private:
    int m_argc;
    char *m_argv[2];
};

} // namespace platform
