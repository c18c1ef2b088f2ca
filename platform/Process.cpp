/*
 * Runs shell commands with their standard output captured, and asks the system for the working
 * folder.
 */
#include "platform/Process.h"

#include <cerrno>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

int RunCommand(const std::string& command, std::string* output)
{
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char chunk[4096];
    size_t n = 0;
    // Reading to the end of the output before pclose keeps the child from blocking on a full pipe.
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
    {
        if (output != nullptr)
            output->append(chunk, n);
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string WorkingFolder()
{
    std::vector<char> path(256);
    while (getcwd(path.data(), path.size()) == nullptr)
    {
        // The buffer doubles from 256 bytes. A path that still won't fit in 65536 bytes, or any
        // other error, gives the empty answer.
        if (errno != ERANGE || path.size() >= 65536)
            return std::string();
        path.resize(path.size() * 2);
    }
    return path.data();
}
