// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for the editor's save (bench/editor_save.py): a bare Qt
// Widgets window, titled as the editor, that is one button. A click appends
// a line to the file named on the command line and replaces it durably, as
// any careful program does: the new bytes written to a temporary file beside
// it, fsync, rename over the old file, fsync of the folder; then the program
// ends at once (std::_Exit), with nothing closed in an orderly way: the
// quickest end a program has, and the one the editor takes.
#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteWhole(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = write(fd, bytes.data() + done, bytes.size() - done);
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool ReplaceDurably(const std::string& path, const std::string& line)
{
    std::string bytes;
    if (const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC); in >= 0) {
        struct stat status {};
        fstat(in, &status);
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = read(in, bytes.data() + got, bytes.size() - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        close(in);
    }
    bytes += line;
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    std::string temporary = folder + ".bare-save.XXXXXX";
    const int out = mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0)
        return false;
    const bool written = WriteWhole(out, bytes) && fsync(out) == 0;
    close(out);
    if (!written || rename(temporary.c_str(), path.c_str()) != 0)
        return false;
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fsync(dir);
    close(dir);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fputs("usage: bare_save_window FILE\n", stderr);
        return 2;
    }
    const std::string path = argv[1];
    QPushButton window(QStringLiteral("Update and Exit"));
    window.setWindowTitle(QStringLiteral("Rivo Disk Entry"));
    window.setFixedSize(420, 330);
    QObject::connect(&window, &QPushButton::clicked, [&path] {
        if (!ReplaceDurably(path, "0,0,\"\",\"\",\"\",\"\",\"A DISC NO ENTRY NAMES\",\" 1234\"\r\n"))
            std::perror("bare_save_window");
        std::fflush(nullptr);
        std::_Exit(0);
    });
    window.show();
    return QApplication::exec();
}
