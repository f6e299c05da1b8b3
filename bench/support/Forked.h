#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// Runs child(fd) in a process of its own, forked from this one: the child
// writes its figures to fd and ends with _exit. What it wrote comes back in
// bytes; false when the fork failed or the child did not exit 0.
template <typename Child>
bool runForked(Child child, std::string* bytes)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        child(fds[1]);
        _exit(2);
    }
    close(fds[1]);
    bytes->clear();
    char buffer[4096];
    ssize_t got = 0;
    while (pid > 0 && (got = read(fds[0], buffer, sizeof buffer)) > 0) {
        bytes->append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    int status = 0;
    if (pid > 0) {
        waitpid(pid, &status, 0);
    }
    return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
