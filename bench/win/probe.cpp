// kavro_bench_probe COMMAND LINE...: starts the command line, waits for it
// to end, and reports what the process cost, tab-separated:
//   run_ms    from just before CreateProcessW to the process's end
//   peak_kib  its peak working set, read every few milliseconds while it runs
//   exit      its exit code
// Used for the other installer's silent runs, and for the setup program's
// own wizard, so that both are measured the same way.
#include <windows.h>
#include <psapi.h>

#include <cstdio>

int wmain() {
    // The rest of our own command line, as it was given.
    const wchar_t* line = GetCommandLineW();
    bool quoted = false;
    while (*line && (quoted || (*line != L' ' && *line != L'\t'))) {
        if (*line == L'"') quoted = !quoted;
        ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    if (!*line) {
        fwprintf(stderr, L"usage: kavro_bench_probe COMMAND LINE...\n");
        return 2;
    }
    static wchar_t command[32768];
    lstrcpynW(command, line, 32768);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        fwprintf(stderr, L"kavro_bench_probe: cannot start %ls (error %lu)\n", command, GetLastError());
        return 3;
    }
    CloseHandle(process.hThread);
    // The peak is a high-water mark: the last reading before the end holds it,
    // unless the process grew in its final few milliseconds.
    SIZE_T peak = 0;
    for (;;) {
        PROCESS_MEMORY_COUNTERS memory = {};
        memory.cb = sizeof memory;
        if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory) && memory.PeakWorkingSetSize > peak)
            peak = memory.PeakWorkingSetSize;
        if (WaitForSingleObject(process.hProcess, 5) != WAIT_TIMEOUT) break;
    }
    QueryPerformanceCounter(&end);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    wprintf(L"run_ms\t%.1f\npeak_kib\t%llu\nexit\t%lu\n", ms, static_cast<unsigned long long>(peak / 1024), code);
    return 0;
}
