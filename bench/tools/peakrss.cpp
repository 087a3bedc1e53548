// Runs a program and prints the largest resident size it reached, in kB, on standard output;
// exits with the program's exit code (or 1 when it did not end normally).
//
//   vexpeakrss <program> [arguments...]
//
// A process's peak resident size also counts the memory of the process it was started from,
// up to the moment it replaced itself with the program (fork/exec shares or copies the
// starter's pages until then). The benchmark process holds tens of MB, so it starts the
// program through this small one, whose own size is what the program's figure starts from.

#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vexpeakrss <program> [arguments...]\n");
        return 2;
    }
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return 1;
    std::printf("%ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
