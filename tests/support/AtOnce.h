#pragma once

#include <functional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

// Runs `child` in `count` forked processes released at the same moment (each blocks on a pipe
// until all are forked), for races between instances of the program. Gives each child's exit
// status in fork order, or -1 where it did not exit normally (or could not be forked). The
// children end with _exit, so nothing of the test process's own state is torn down twice.
namespace testAtOnce
{
inline std::vector<int> runAtOnce (int count, const std::function<int()>& child)
{
    std::vector<int> statuses (static_cast<size_t> (count), -1);
    int start[2];
    if (::pipe (start) != 0)
        return statuses;
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i)
    {
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            ::close (start[1]);
            char go = 0;
            while (::read (start[0], &go, 1) > 0)
            {
            }
            ::_exit (child());
        }
        children.push_back (pid);
    }
    ::close (start[0]);
    ::close (start[1]); // every child reads end-of-file now
    for (size_t i = 0; i < children.size(); ++i)
    {
        int status = 0;
        if (children[i] > 0 && ::waitpid (children[i], &status, 0) == children[i] && WIFEXITED (status))
            statuses[i] = WEXITSTATUS (status);
    }
    return statuses;
}
} // namespace testAtOnce
