// Starts the stamped game and the bare-window baseline alternately and reports the median
// time from process start to the swaps that show the game's first frame and its first
// loaded frame, and the baseline's 10th frame.
// Usage: mogu_startup_bench GAME BASELINE [RUNS]
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Each round spawns the two programs one after the other, with stdout on a pipe, and reads their
// "<label> <ns>" lines until the pipe closes. The stamps are absolute monotonic readings, which
// parent and child share, so subtracting the parent's reading from before the spawn gives the
// elapsed time. main stops at the first round that lacks a stamp, so the medians rest on complete
// rounds.
extern char** environ;

namespace {

long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Runs `path` once; returns each printed label's time after the start, in milliseconds.
std::map<std::string, double> runOnce(const std::string& path) {
    int fds[2];
    // An empty map is also what a failed spawn returns; main sees the labels missing and ends the
    // benchmark.
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    // Read before the spawn, so that creating the process counts towards the start-up time.
    const long long start = monotonicNs();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its copy of the write end, or read would not report end of file
    // after the child exits.
    close(fds[1]);
    std::map<std::string, double> stamps;
    if (err != 0) {
        close(fds[0]);
        std::fprintf(stderr, "cannot start %s\n", path.c_str());
        return stamps;
    }
    // A child that hangs is stopped after 30 s.
    std::string out;
    pollfd pfd{fds[0], POLLIN, 0};
    while (monotonicNs() - start < 30'000'000'000LL) {
        // The one-second timeout brings a silent child back to the deadline check above.
        if (poll(&pfd, 1, 1000) <= 0) continue;
        char buf[256];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    // A child that has already exited stays a zombie until waitpid, so its pid still belongs to it
    // and the signal changes nothing.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    size_t at = 0;
    while (at < out.size()) {
        const size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end == std::string::npos ? end : end - at);
        at = end == std::string::npos ? out.size() : end + 1;
        char label[32];
        long long ns = 0;
        // The width of 31 leaves room for the terminator in label. Other output is skipped unless
        // it is a word followed by a number, and a repeated label keeps its last time. With start
        // at 5000000000, "frame 5120000000" is stored as 120 ms.
        if (std::sscanf(line.c_str(), "%31s %lld", label, &ns) == 2)
            stamps[label] = static_cast<double>(ns - start) / 1e6;
    }
    return stamps;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An even count averages the middle two: 10, 20, 30, 50 gives 25.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s GAME BASELINE [RUNS]\n", argv[0]);
        return 2;
    }
    // Text that is not a number becomes 0 in atoi and is raised to one run.
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;
    std::vector<double> gameFrame, gameLoad, baseFrame;
    for (int i = 0; i < runs; ++i) {
        auto game = runOnce(argv[1]);
        auto base = runOnce(argv[2]);
        if (!game.count("frame") || !game.count("load") || !base.count("frame")) {
            std::fprintf(stderr, "run %d: a program printed no stamp\n", i + 1);
            return 1;
        }
        gameFrame.push_back(game["frame"]);
        gameLoad.push_back(game["load"]);
        baseFrame.push_back(base["frame"]);
        std::printf(
            "run %2d: baseline 10th frame %7.1f ms   game frame %7.1f ms   game load %7.1f ms\n",
            i + 1, base["frame"], game["frame"], game["load"]);
    }
    const double base = median(baseFrame);
    const double frame = median(gameFrame);
    const double load = median(gameLoad);
    std::printf("median of %d runs: baseline 10th frame %.1f ms, game first frame %.1f ms, "
                "game first loaded frame %.1f ms\n",
                runs, base, frame, load);
    std::printf("ratio game loaded frame / baseline 10th frame: %.2f (target <= 1.5)\n",
                load / base);
    std::printf("ratio game frame / baseline frame: %.2f\n", frame / base);
    return 0;
}
