/*
 * Runs an external program from a background task, which stays with it until it ends so that no
 * zombie process remains.
 */
#include "platform/Programs.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Task.h"

namespace Platform {

void RunProgram(std::vector<std::string> arguments) {
    Engine::RunTask([arguments = std::move(arguments)] {
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        // The pointers lead into the strings the task owns, which live until the wait is over.
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));  // NOLINT: posix_spawn takes what it does not change
        }
        // The list must end in a null pointer.
        argv.push_back(nullptr);
        pid_t child = 0;
        if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(child, &status, 0);
        }
    });
}

}  // namespace Platform
