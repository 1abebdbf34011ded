/* SPDX-FileCopyrightText: 2026 The Rivo developers */
/* SPDX-License-Identifier: GPL-3.0-or-later */
/* A Windows program (built with MinGW, run under Wine) that prints what
 * Windows says of a drive: its type, its volume's label, file system and
 * serial, and the first bytes of RUN.TXT in its root. */
#include <stdio.h>
#include <windows.h>

int main(int argc, char** argv)
{
    const char* root = argc > 1 ? argv[1] : "E:\\";
    char label[MAX_PATH + 1] = {0};
    char fileSystem[MAX_PATH + 1] = {0};
    char path[MAX_PATH];
    char text[64] = {0};
    DWORD serial = 0;
    const UINT type = GetDriveTypeA(root);
    const BOOL volume = GetVolumeInformationA(root, label, sizeof label, &serial, NULL, NULL, fileSystem, sizeof fileSystem);
    snprintf(path, sizeof path, "%sRUN.TXT", root);
    FILE* file = fopen(path, "rb");
    if (file) {
        if (fread(text, 1, sizeof text - 1, file) == 0)
            text[0] = '\0';
        fclose(file);
    }
    printf("type %u\nvolume %d\nlabel %s\nfs %s\nserial %08lX\nfile %s\n", type, volume, label, fileSystem,
           (unsigned long)serial, text);
    return 0;
}
