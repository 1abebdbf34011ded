// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for a launched program: appends one line to the file named by
// $RIVO_RECORD (default "recorded.txt" in its current directory) with its
// working directory and arguments, separated by '|'. While the file named by
// $RIVO_RECORD_HOLD exists it stays running (a program still in use), for a
// minute at most.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* target = std::getenv("RIVO_RECORD");
    std::FILE* out = std::fopen(target ? target : "recorded.txt", "a");
    if (!out)
        return 1;
    char cwd[4096];
    std::fputs(getcwd(cwd, sizeof cwd) ? cwd : "?", out);
    for (int i = 1; i < argc; ++i) {
        std::fputc('|', out);
        std::fputs(argv[i], out);
    }
    std::fputc('\n', out);
    std::fclose(out);
    if (const char* hold = std::getenv("RIVO_RECORD_HOLD"))
        for (int i = 0; i < 3000 && access(hold, F_OK) == 0; ++i)
            usleep(20000);
    return 0;
}
