// Start-up and idle cost of whole programs, measured from outside under an
// X server: nothing in the measured programs takes part.
//
// First paint: the moment the X server reports the first damage, that is the
// first drawing, to a window that the program created. Qt creates its windows
// without a background, so mapping one draws nothing; the first damage is the
// program's own first frame.

#include "benchstats.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

using namespace bench;

namespace {

struct Program {
    std::string name;
    std::string path;
};

[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "bench_process: %s\n", why.c_str());
    std::exit(1);
}

class Display {
public:
    Display()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            fail("no X display (run under xvfb-run)");
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no DAMAGE extension");
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(
            m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~Display() { xcb_disconnect(m_connection); }

    // Handles the server's events until a window created since the last
    // call has been drawn into, or until the deadline. Every new top-level
    // window gets a damage record as soon as the server announces it.
    bool waitForFirstPaint(pid_t child, Clock::time_point deadline)
    {
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const int type = event->response_type & 0x7f;
                if (type == XCB_CREATE_NOTIFY) {
                    const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                    xcb_damage_create(m_connection, xcb_generate_id(m_connection), created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    xcb_flush(m_connection);
                } else if (type == m_damageEvent) {
                    free(event);
                    return true;
                }
                free(event);
            }
            if (waitpid(child, nullptr, WNOHANG) == child)
                return false;
            pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&fd, 1, 5);
        }
        return false;
    }

    // Lets the server's events pass for a while, unheeded.
    void drain(std::chrono::milliseconds span)
    {
        const auto until = Clock::now() + span;
        while (Clock::now() < until) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
                free(event);
            pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&fd, 1, 5);
        }
    }

private:
    xcb_connection_t *m_connection;
    int m_damageEvent = 0;
};

pid_t launch(const Program &program)
{
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork failed");
    if (pid == 0) {
        // The desktop's own platform, whatever the caller used.
        unsetenv("QT_QPA_PLATFORM");
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execl(program.path.c_str(), program.path.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    return pid;
}

// Ends a program and returns its peak resident memory in KiB.
long finish(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

struct Start {
    double milliseconds;
    double peakKiB;
};

Start startOnce(Display &display, const Program &program)
{
    const auto start = Clock::now();
    const pid_t pid = launch(program);
    if (!display.waitForFirstPaint(pid, start + std::chrono::seconds(30)))
        fail(program.name + " showed nothing");
    const double ms = milliseconds(Clock::now() - start);
    // Shown and settled, as a player would first see it.
    display.drain(std::chrono::milliseconds(300));
    return {ms, double(finish(pid))};
}

// Each game against the yardstick, in turns (yardstick, reference, games,
// and round again), one unmeasured round first to warm the system's caches.
// The reference, if any, is shown beside the yardstick for comparison only.
void startup(const Program &yardstick, const Program *reference, const std::vector<Program> &games,
             int rounds)
{
    std::vector<Program> all{yardstick};
    if (reference)
        all.push_back(*reference);
    all.insert(all.end(), games.begin(), games.end());

    Display display;
    for (const Program &p : all)
        startOnce(display, p);
    std::map<std::string, std::vector<double>> times, peaks;
    for (int round = 0; round < rounds; ++round) {
        for (const Program &p : all) {
            const Start s = startOnce(display, p);
            times[p.name].push_back(s.milliseconds);
            peaks[p.name].push_back(s.peakKiB);
        }
    }
    const auto compare = [&](const Program &p, const Program &base, bool goal) {
        const double time = median(times[p.name]), baseTime = median(times[base.name]);
        const double peak = median(peaks[p.name]), basePeak = median(peaks[base.name]);
        const std::string against = goal ? "" : " (against the " + base.name + ")";
        row("Start-up: " + p.name + " to first paint" + against,
            format("%.0f ms", time) + " vs " + format("%.0f ms", baseTime) + " = "
                + format("%.2f", time / baseTime),
            goal ? "ratio ≤ 1.15" : "-", goal ? verdict(time / baseTime <= 1.15) : "-");
        row("Start-up: " + p.name + " peak memory" + against,
            format("%.1f MiB", peak / 1024) + " vs " + format("%.1f MiB", basePeak / 1024) + " = "
                + format("%.2f", peak / basePeak),
            goal ? "ratio ≤ 1.15" : "-", goal ? verdict(peak / basePeak <= 1.15) : "-");
    };
    for (const Program &p : games)
        compare(p, yardstick, true);
    if (reference) {
        compare(*reference, yardstick, false);
        for (const Program &p : games)
            compare(p, *reference, false);
    }
}

struct Usage {
    double cpuMs = 0;
    double wakeups = 0;
};

// CPU time and voluntary context switches (each a sleep that ended in a
// wake-up), summed over all threads of a process.
Usage usageOf(pid_t pid)
{
    Usage u;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        fail("cannot read " + tasks);
    while (dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string task = tasks + "/" + entry->d_name;
        std::ifstream schedstat(task + "/schedstat");
        double ns = 0;
        schedstat >> ns;
        u.cpuMs += ns / 1e6;
        std::ifstream status(task + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                u.wakeups += std::stod(line.substr(line.find(':') + 1));
        }
    }
    closedir(dir);
    return u;
}

// Every game started and left alone, no game running: what it uses in ten
// seconds once it has shown its window and settled for a second.
void idle(const std::vector<Program> &programs, int rounds)
{
    Display display;
    std::map<std::string, std::vector<double>> cpu, wakeups;
    for (int round = 0; round < rounds; ++round) {
        std::vector<pid_t> pids;
        for (const Program &p : programs) {
            const pid_t pid = launch(p);
            if (!display.waitForFirstPaint(pid, Clock::now() + std::chrono::seconds(30)))
                fail(p.name + " showed nothing");
            pids.push_back(pid);
        }
        display.drain(std::chrono::seconds(1));
        std::vector<Usage> before;
        for (pid_t pid : pids)
            before.push_back(usageOf(pid));
        display.drain(std::chrono::seconds(10));
        for (std::size_t i = 0; i < pids.size(); ++i) {
            const Usage after = usageOf(pids[i]);
            cpu[programs[i].name].push_back(after.cpuMs - before[i].cpuMs);
            wakeups[programs[i].name].push_back(after.wakeups - before[i].wakeups);
            finish(pids[i]);
        }
    }
    for (const Program &p : programs) {
        const double ms = median(cpu[p.name]), n = median(wakeups[p.name]);
        row("Idle: " + p.name + ", CPU time in 10 s", format("%.2f ms", ms), "0", verdict(ms < 0.005));
        row("Idle: " + p.name + ", wake-ups in 10 s", format("%.0f", n), "0", verdict(n == 0));
    }
}

Program parseProgram(const char *given)
{
    const char *eq = std::strchr(given, '=');
    if (!eq)
        fail(std::string("not NAME=PATH: ") + given);
    return {std::string(given, std::size_t(eq - given)), eq + 1};
}

} // namespace

int main(int argc, char *argv[])
{
    const bool start = argc > 2 && std::strcmp(argv[1], "startup") == 0;
    const bool rest = argc > 2 && std::strcmp(argv[1], "idle") == 0;
    if (!start && !rest) {
        std::fprintf(stderr,
                     "usage: %s startup YARDSTICK=PATH [--reference NAME=PATH] GAME=PATH...\n"
                     "       %s idle GAME=PATH...\n",
                     argv[0], argv[0]);
        return 2;
    }
    std::vector<Program> programs;
    std::optional<Program> reference;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reference") == 0 && i + 1 < argc)
            reference = parseProgram(argv[++i]);
        else
            programs.push_back(parseProgram(argv[i]));
    }
    if (start) {
        const Program yardstick = programs.front();
        programs.erase(programs.begin());
        startup(yardstick, reference ? &*reference : nullptr, programs, runs(10));
    } else {
        idle(programs, runs(3));
    }
    return 0;
}
