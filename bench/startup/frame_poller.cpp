// Times a program's start from outside, as a person watching the screen would: starts the command on
// an X display and grabs the whole screen every ~10 ms; prints, in ms from the exec, the first change
// of the screen (the first frame) and the last change before the screen stayed still for the settle
// time (the start-up done: the home with its pictures), then ends the program.
//   frame_poller [--settle MS] [--timeout MS] [--changes] -- command [arguments]
// --changes also prints the time of every change, one a line.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A digest of the screen: every pixel of every fourth row.
std::uint64_t digest(const XImage *image)
{
    std::uint64_t hash = 1469598103934665603ULL;
    for (int y = 0; y < image->height; y += 4) {
        const auto *row = reinterpret_cast<const std::uint32_t *>(image->data + std::size_t(y) * image->bytes_per_line);
        for (int x = 0; x < image->width; ++x)
            hash = (hash ^ (row[x] & 0xffffff)) * 1099511628211ULL;
    }
    return hash;
}

} // namespace

int main(int argc, char *argv[])
{
    int settleMs = 3000;
    int timeoutMs = 30000;
    int first = 1;
    bool listChanges = false;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--settle" && first + 1 < argc)
            settleMs = std::atoi(argv[++first]);
        else if (arg == "--timeout" && first + 1 < argc)
            timeoutMs = std::atoi(argv[++first]);
        else if (arg == "--changes")
            listChanges = true;
        else if (arg == "--") {
            ++first;
            break;
        }
    }
    if (first >= argc) {
        std::fputs("usage: frame_poller [--settle MS] [--timeout MS] -- command [arguments]\n", stderr);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display)) {
        std::fputs("no X display with MIT-SHM\n", stderr);
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    XShmSegmentInfo shm{};
    XImage *image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                    nullptr, &shm, DisplayWidth(display, screen), DisplayHeight(display, screen));
    shm.shmid = shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
    shm.shmaddr = image->data = static_cast<char *>(shmat(shm.shmid, nullptr, 0));
    shm.readOnly = False;
    XShmAttach(display, &shm);
    shmctl(shm.shmid, IPC_RMID, nullptr);
    XShmGetImage(display, root, image, 0, 0, AllPlanes);
    const std::uint64_t before = digest(image);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        execvp(argv[first], argv + first);
        std::perror("exec");
        _exit(127);
    }
    std::uint64_t last = before;
    double firstChange = -1;
    double lastChange = -1;
    int changes = 0;
    while (msSince(start) < timeoutMs) {
        const Clock::time_point grab = Clock::now();
        XShmGetImage(display, root, image, 0, 0, AllPlanes);
        const std::uint64_t now = digest(image);
        if (now != last) {
            const double at = msSince(start);
            if (firstChange < 0)
                firstChange = at;
            lastChange = at;
            ++changes;
            if (listChanges)
                std::fprintf(stderr, "change %.1f\n", at);
            last = now;
        } else if (lastChange >= 0 && msSince(start) - lastChange > settleMs) {
            break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fputs("the program ended\n", stderr);
            break;
        }
        std::this_thread::sleep_until(grab + std::chrono::milliseconds(10));
    }
    std::printf("first-change %.1f last-change %.1f changes %d settled %s\n", firstChange, lastChange, changes,
                msSince(start) < timeoutMs ? "yes" : "no");
    kill(-child, SIGTERM);
    for (int i = 0; i < 300 && waitpid(child, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
    XShmDetach(display, &shm);
    shmdt(shm.shmaddr);
    XCloseDisplay(display);
    return firstChange < 0 ? 1 : 0;
}
