/*
 * Runs a command as a child process whose standard streams go to files in one directory, and reads
 * back what it wrote and how it ended. The constructor prepares paths, arguments and environment,
 * then forks and executes. After that running() is the look at the child that does not block:
 * waitForExit() polls it, and the destructor asks it whether anything is left to end. They share
 * the stored status, because a child can be reaped only once.
 */
#include "e2e/program_run.h"

#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

#include "e2e/x_server.h"

namespace {
// A file that cannot be opened gives "", just as an empty one does.
std::string slurp(const std::filesystem::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}
} // namespace

scratchDir::scratchDir() {
    // The process id keeps concurrent test processes apart, the count the directories within one:
    // process 4242 gets planets_e2e_4242_0, then planets_e2e_4242_1.
    static std::atomic<int> count{0};
    dir = std::filesystem::temp_directory_path() /
          ("planets_e2e_" + std::to_string(getpid()) + "_" + std::to_string(count++));
    // A killed process leaves its directory behind, and its id may come round again.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
}

scratchDir::~scratchDir() {
    std::error_code ignored;
    // With an error_code a failed removal does not throw, which in a destructor would end the test
    // process.
    std::filesystem::remove_all(dir, ignored);
}

void scratchDir::write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
}

programRun::programRun(const std::vector<std::string>& command, const std::filesystem::path& dir,
                       const std::string& display)
    : outFile(dir / "stdout.txt"), errFile(dir / "stderr.txt") {
    // Everything the child needs is prepared here: after fork it only calls async-signal-safe
    // functions (and prctl).
    const std::string dirText = dir.string(), outText = outFile.string(),
                      errText = errFile.string();
    // The test's own environment, but for the display, and a home of the scratch directory's:
    // what the child keeps there (Mesa's shader cache, openbox's log and sessions, Wine's menus)
    // goes when the directory does.
    const std::string ownVars[] = {"DISPLAY=" + display,
                                   "HOME=" + dirText,
                                   "XDG_CONFIG_HOME=" + dirText + "/.config",
                                   "XDG_CACHE_HOME=" + dirText + "/.cache",
                                   "XDG_DATA_HOME=" + dirText + "/.local/share",
                                   "XDG_STATE_HOME=" + dirText + "/.local/state"};
    // The comparison takes in the '=': for HOME it covers the 5 characters "HOME=", so a variable
    // HOMEPAGE is kept.
    const auto isOwn = [&ownVars](const char* var) {
        for (const std::string& own : ownVars)
            if (std::strncmp(var, own.c_str(), own.find('=') + 1) == 0)
                return true;
        return false;
    };
    // Only the file to execute is looked up; argv[0] stays the word as given. A name not found
    // gives "", on which execve fails.
    const std::string file =
        command.at(0).find('/') == std::string::npos ? onPath(command[0]) : command[0];
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** var = environ; *var; ++var)
        if (!isOwn(*var))
            envp.push_back(*var);
    for (const std::string& own : ownVars)
        envp.push_back(const_cast<char*>(own.c_str()));
    envp.push_back(nullptr);
    const pid_t parent = getpid();
    child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        endWithParent(parent); // a killed test leaves no program behind
        // Opened before chdir, since dir may be relative to the test's own working directory.
        const int out = open(outText.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errText.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || chdir(dirText.c_str()) != 0)
            _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // After chdir, a relative file such as ./planets is looked for in dir.
        execve(file.c_str(), argv.data(), envp.data());
        // Reached only when execve fails. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
}

programRun::~programRun() {
    // A reaped child must not be signalled: its id may already belong to another process.
    if (running()) {
        kill(child, SIGTERM);
        if (!waitForExit(std::chrono::milliseconds(2000))) {
            kill(child, SIGKILL);
            int ignored;
            waitpid(child, &ignored, 0);
        }
    }
}

bool programRun::running() {
    if (status)
        return false;
    int s;
    // WNOHANG makes waitpid return 0 while the child runs; its id comes back once, when it has
    // ended.
    if (waitpid(child, &s, WNOHANG) == child)
        status = s;
    return !status;
}

std::optional<int> programRun::waitForExit(std::chrono::milliseconds timeout) {
    const auto start = std::chrono::steady_clock::now();
    // running() is asked first, so even a timeout of 0 looks at the child once.
    while (running() && std::chrono::steady_clock::now() - start < timeout)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!status || !WIFEXITED(*status))
        return std::nullopt;
    return WEXITSTATUS(*status);
}

std::string programRun::standardOutput() const {
    return slurp(outFile);
}
std::string programRun::standardError() const {
    return slurp(errFile);
}

std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "";
    // For "/usr/bin::/bin" the ranges are 0 to 8, 9 to 9 (empty, skipped) and 10 to 14; from is
    // then 15, past the size of 14, which ends the loop.
    for (std::size_t from = 0; from <= dirs.size();) {
        std::size_t to = dirs.find(':', from);
        if (to == std::string::npos)
            to = dirs.size();
        const std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(from, to - from)) / name;
        if (to > from && access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        from = to + 1;
    }
    return "";
}

double cpuSeconds(pid_t pid) {
    const std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
    // The command name, in parentheses, may hold spaces: count the fields after its end.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    // The first field read is number 3. At 100 ticks a second, a utime of 150 and an stime of 50
    // make 2 seconds.
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) // utime, stime
            ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}
