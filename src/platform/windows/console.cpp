// The messages of a program of the Windows subsystem: the console it was started from, or a
// message box.
#include <cstdio>
#include <io.h>
#include <iostream>
#include <string>
#include <windows.h>

#include "platform/user_message.h"

namespace {

// The stream is a console, a pipe or a file, not the nothing that a program of the Windows
// subsystem gets from Explorer (the runtime's stream then has no handle behind it).
bool hasHandle(std::FILE* stream) {
    const int fd = _fileno(stream);
    if (fd < 0)
        return false;
    const intptr_t handle = _get_osfhandle(fd);
    return handle != -1 && handle != -2 &&
           GetFileType(reinterpret_cast<HANDLE>(handle)) != FILE_TYPE_UNKNOWN;
}

// Windows does not hand a program of its subsystem the console it was started from; it can be
// taken, once per process.
bool reopenOnParentConsole(std::FILE* stream) {
    static const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    return attached && std::freopen("CONOUT$", "w", stream) != nullptr;
}

// The messages are UTF-8; Windows's narrow calls, and a console's bytes, read the system's code
// page.
std::wstring wide(const std::string& text) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        size);
    return result;
}

// A pipe or a file gets the bytes, a console the characters.
bool writeLine(std::FILE* stream, std::ostream& out, const std::string& line) {
    if (!hasHandle(stream) && !reopenOnParentConsole(stream))
        return false;
    out.clear();
    out.flush();
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring text = wide(line + "\n");
        DWORD written = 0;
        // A write the console refuses falls back to the box, as no stream does.
        return WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written,
                             nullptr) != 0;
    }
    out << line << '\n' << std::flush;
    return true;
}

void showBox(const std::string& line, UINT icon) {
    MessageBoxW(nullptr, wide(line).c_str(), L"planets", MB_OK | icon);
}

BOOL CALLBACK hideWindow(HWND window, LPARAM) {
    ShowWindow(window, SW_HIDE);
    return TRUE;
}

} // namespace

void tellUser(const std::string& line) {
    if (writeLine(stdout, std::cout, line))
        return;
    // The program ends once the box is dismissed: its window, empty and with no message loop
    // behind it while the box is up, would only stand beside it as not responding.
    EnumThreadWindows(GetCurrentThreadId(), hideWindow, 0);
    showBox(line, MB_ICONERROR);
}

void warnUser(const std::string& line) {
    if (!writeLine(stderr, std::cerr, line))
        showBox(line, MB_ICONWARNING);
}
