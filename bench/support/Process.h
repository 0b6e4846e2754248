#pragma once
// Another program run to its end as a process of its own, for a benchmark
// that weighs it from outside: its peak memory and processor time as the
// kernel counted them (wait4), so that nothing of the benchmark's own
// process is counted with it.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace bench {

struct Process {
    int exitCode = -1;       // -1 also when it could not be started or did not exit by itself
    double peakBytes = 0;    // ru_maxrss
    double cpuSeconds = 0;   // user and system time
    double wallSeconds = 0;  // from its start to its end
};

// Runs program with arguments (without the program's own name) and the
// environment given ("NAME=value" each), its standard output thrown away.
inline Process RunProcess(const std::string& program, std::vector<std::string> arguments,
                          std::vector<std::string> environment)
{
    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> p;
        for (std::string& s : strings)
            p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    };
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    Process result;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakBytes = double(usage.ru_maxrss) * 1024.0;  // kilobytes on Linux
    result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return result;
}

// Runs work in a forked child process and gives back what it returned
// (nothing when it failed or the child died): work that makes a process
// large leaves the caller small. T is copied as bytes.
template <typename T>
    requires std::is_trivially_copyable_v<T>
std::optional<T> InChild(const std::function<std::optional<T>()>& work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        ::close(fds[0]);
        const std::optional<T> value = work();
        if (value)
            (void)!::write(fds[1], &*value, sizeof(T));
        ::_exit(value ? 0 : 1);
    }
    ::close(fds[1]);
    T value{};
    const ssize_t read = ::read(fds[0], &value, sizeof value);
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (read != ssize_t(sizeof value) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return value;
}

}  // namespace bench
