/*
 * Starts and runs other programs with posix_spawnp and a PATH search, giving each one the null
 * device as standard input. StartProgram sends output to the null device and leaves a detached
 * thread to reap the child. RunProgram connects output to a pipe, reads it to the end while
 * keeping at most maxOutput bytes, then waits for the exit code. FindProgram searches PATH itself
 * for an executable regular file.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/environment.h"

extern char** environ;

namespace vesk::platform {

namespace {

std::vector<char*> ArgvOf(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    // The pointers borrow argv's strings, so argv must outlive the spawn. The list ends with the
    // null pointer that exec needs.
    for (const std::string& a : argv) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

int Wait(pid_t pid) {
    int status = 0;
    // The wait is retried when a signal interrupts it, and any other failure gives -1.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    // Death by a signal also gives -1, so it cannot be told apart from a failed wait.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Spawns with standard input from the null device, standard output to
// outFd (or the null device when -1), standard error kept.
bool Spawn(const std::vector<std::string>& argv, int outFd, pid_t& pid) {
    // An empty argv or an empty program name is refused before anything is spawned.
    if (argv.empty() || argv[0].empty()) return false;
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args = ArgvOf(argv);
    // posix_spawnp returns the error number itself, and any nonzero value means the program was
    // not started.
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0;
}

}  // namespace

std::string FindProgram(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return {};
    const std::string path = GetEnv("PATH").value_or("/usr/bin:/bin");
    std::size_t start = 0;
    // The test uses <= so that a trailing ':' yields a last empty entry, and empty entries mean
    // the current folder. For example, PATH "/bin:" searches /bin, then ".".
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + name;
        struct stat st {};
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

bool StartProgram(const std::vector<std::string>& argv) {
    pid_t pid = 0;
    if (!Spawn(argv, -1, pid)) return false;
    // Reaped when it ends, so it never lingers as a zombie.
    std::thread([pid] { Wait(pid); }).detach();
    return true;
}

TProgramResult RunProgram(const std::vector<std::string>& argv, std::size_t maxOutput) {
    TProgramResult result;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return result;
    pid_t pid = 0;
    const bool started = Spawn(argv, fds[1], pid);
    // The parent's copy of the write end is closed, so that read sees end of file once the child
    // and its own children close theirs.
    close(fds[1]);
    if (!started) {
        close(fds[0]);
        return result;
    }
    result.Started = true;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Output past maxOutput is still read, so the child never stalls on a full pipe, but it is
        // dropped. For example, with maxOutput 10 and 8 bytes kept, a read of 4096 adds only 2.
        const std::size_t room = maxOutput - std::min(maxOutput, result.Output.size());
        result.Output.append(buf, std::min(room, static_cast<std::size_t>(n)));
    }
    close(fds[0]);
    result.ExitCode = Wait(pid);
    return result;
}

}  // namespace vesk::platform
