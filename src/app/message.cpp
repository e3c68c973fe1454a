#include "app/message.h"

#include <iostream>

#if defined(_WIN32)
#include <cstdio>
#include <io.h>
#include <windows.h>

namespace {

// Standard output is a console, a pipe or a file, not the nothing that a program of the
// Windows subsystem gets from Explorer (the runtime's stdout then has no handle behind it).
bool hasStandardOutput() {
    const int fd = _fileno(stdout);
    if (fd < 0)
        return false;
    const intptr_t handle = _get_osfhandle(fd);
    return handle != -1 && handle != -2 &&
           GetFileType(reinterpret_cast<HANDLE>(handle)) != FILE_TYPE_UNKNOWN;
}

} // namespace

void tellUser(const char* line) {
    if (hasStandardOutput()) {
        std::cout << line << '\n';
        return;
    }
    // Started from a console, which Windows does not hand to a program of its subsystem.
    if (AttachConsole(ATTACH_PARENT_PROCESS) && std::freopen("CONOUT$", "w", stdout)) {
        std::cout.clear();
        std::cout << line << '\n';
        return;
    }
    MessageBoxA(nullptr, line, "planets", MB_OK | MB_ICONERROR);
}
#else
void tellUser(const char* line) {
    std::cout << line << '\n';
}
#endif
