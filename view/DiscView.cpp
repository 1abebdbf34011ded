// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The view's requests come from the kernel on the FUSE channel, several
// at once on threads of their own where the source allows it: a lookup
// finds a node by its folder and name (a name the folder lacks is
// answered as a miss the kernel keeps, so Wine's searches for other
// spellings cost one request each), getattr and readdir describe nodes,
// and read hands out a file's bytes: spliced straight from the image file
// where they lie whole in it, else through DiscTree::readFile. Node n is
// inode n + 1 (FUSE's root is inode 1). Nothing ever changes, so every
// answer may be kept by the kernel for as long as it likes.
#define FUSE_USE_VERSION 312

#include "DiscView.h"

#include "WindowsVolume.h"


#include <fuse_lowlevel.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace rivo {

namespace {

// Nothing in the view changes while it is mounted.
constexpr double ForEver = 365.0 * 24 * 3600;
// The most a read answers at once (the kernel asks for less).
constexpr std::size_t MaxReadBytes = 4 << 20;
// The threads that answer requests of a source that may be read from several.
constexpr unsigned ReadThreads = 4;

OpenedDisc& DiscOf(fuse_req_t request)
{
    return *static_cast<OpenedDisc*>(fuse_req_userdata(request));
}

std::optional<std::size_t> NodeOf(const OpenedDisc& disc, fuse_ino_t inode)
{
    if (inode < 1 || inode > disc.tree.size())
        return std::nullopt;
    return static_cast<std::size_t>(inode - 1);
}

struct stat AttributesOf(const OpenedDisc& disc, std::size_t number)
{
    const DiscTree::Node& node = disc.tree.node(number);
    struct stat st {};
    st.st_ino = number + 1;
    st.st_mode = node.directory ? (S_IFDIR | 0555) : (S_IFREG | 0444);
    st.st_nlink = node.directory ? 2 : 1;
    st.st_uid = getuid();
    st.st_gid = getgid();
    st.st_size = node.directory ? IsoBlockBytes : node.size;
    st.st_blksize = IsoBlockBytes;
    st.st_blocks = (st.st_size + 511) / 512;
    st.st_atim = st.st_mtim = st.st_ctim = disc.time;
    return st;
}

void Lookup(fuse_req_t request, fuse_ino_t parent, const char* name)
{
    const OpenedDisc& disc = DiscOf(request);
    const std::optional<std::size_t> folder = NodeOf(disc, parent);
    if (!folder || !disc.tree.node(*folder).directory) {
        fuse_reply_err(request, ENOTDIR);
        return;
    }
    fuse_entry_param entry {};
    entry.entry_timeout = ForEver;
    entry.attr_timeout = ForEver;
    if (const std::optional<std::size_t> found = disc.tree.child(*folder, name)) {
        entry.ino = *found + 1;
        entry.attr = AttributesOf(disc, *found);
    }
    // Inode 0 with a timeout: a miss the kernel keeps.
    fuse_reply_entry(request, &entry);
}

void GetAttributes(fuse_req_t request, fuse_ino_t inode, fuse_file_info*)
{
    const OpenedDisc& disc = DiscOf(request);
    const std::optional<std::size_t> number = NodeOf(disc, inode);
    if (!number) {
        fuse_reply_err(request, ENOENT);
        return;
    }
    const struct stat st = AttributesOf(disc, *number);
    fuse_reply_attr(request, &st, ForEver);
}

void OpenFolder(fuse_req_t request, fuse_ino_t inode, fuse_file_info* file)
{
    const OpenedDisc& disc = DiscOf(request);
    const std::optional<std::size_t> number = NodeOf(disc, inode);
    if (!number || !disc.tree.node(*number).directory) {
        fuse_reply_err(request, ENOTDIR);
        return;
    }
    file->keep_cache = 1;
    file->cache_readdir = 1;
    fuse_reply_open(request, file);
}

// Entry k of a folder's listing: ".", "..", then its children in name order.
void ReadFolder(fuse_req_t request, fuse_ino_t inode, std::size_t size, off_t offset, fuse_file_info*)
{
    const OpenedDisc& disc = DiscOf(request);
    const std::optional<std::size_t> number = NodeOf(disc, inode);
    if (!number || !disc.tree.node(*number).directory) {
        fuse_reply_err(request, ENOTDIR);
        return;
    }
    const DiscTree::Node& folder = disc.tree.node(*number);
    const std::size_t count = folder.children.size() + 2;
    size = std::min(size, MaxReadBytes);
    std::vector<char> buffer(size);
    std::size_t used = 0;
    for (std::size_t k = offset < 0 ? count : static_cast<std::size_t>(offset); k < count; ++k) {
        struct stat st {};
        const char* name = nullptr;
        if (k < 2) {
            const std::size_t self = k == 0 ? *number : folder.parent;
            st.st_ino = self + 1;
            st.st_mode = S_IFDIR;
            name = k == 0 ? "." : "..";
        } else {
            const std::size_t child = folder.children[k - 2];
            st.st_ino = child + 1;
            st.st_mode = disc.tree.node(child).directory ? S_IFDIR : S_IFREG;
            name = disc.tree.node(child).name.c_str();
        }
        const std::size_t needed =
            fuse_add_direntry(request, buffer.data() + used, size - used, name, &st, static_cast<off_t>(k + 1));
        if (needed > size - used)
            break;
        used += needed;
    }
    fuse_reply_buf(request, buffer.data(), used);
}

void Open(fuse_req_t request, fuse_ino_t inode, fuse_file_info* file)
{
    const OpenedDisc& disc = DiscOf(request);
    const std::optional<std::size_t> number = NodeOf(disc, inode);
    if (!number) {
        fuse_reply_err(request, ENOENT);
        return;
    }
    if (disc.tree.node(*number).directory) {
        fuse_reply_err(request, EISDIR);
        return;
    }
    if ((file->flags & O_ACCMODE) != O_RDONLY) {
        fuse_reply_err(request, EROFS);
        return;
    }
    file->keep_cache = 1;
    fuse_reply_open(request, file);
}

void Read(fuse_req_t request, fuse_ino_t inode, std::size_t size, off_t offset, fuse_file_info*)
{
    OpenedDisc& disc = DiscOf(request);
    const std::optional<std::size_t> number = NodeOf(disc, inode);
    if (!number || disc.tree.node(*number).directory || offset < 0) {
        fuse_reply_err(request, EINVAL);
        return;
    }
    size = std::min(size, MaxReadBytes);
    // Bytes that lie whole in the image file go from it to the kernel
    // without passing through here.
    if (const std::optional<DiscTree::Span> span = disc.tree.spanOf(*number, offset, size)) {
        if (const std::optional<ViewBlocks::FilePlace> place = disc.medium->place(span->first, span->blocks)) {
            fuse_bufvec bytes = FUSE_BUFVEC_INIT(static_cast<std::size_t>(span->bytes));
            bytes.buf[0].flags = static_cast<fuse_buf_flags>(FUSE_BUF_IS_FD | FUSE_BUF_FD_SEEK);
            bytes.buf[0].fd = place->fd;
            bytes.buf[0].pos = place->offset + span->skip;
            fuse_reply_data(request, &bytes, FUSE_BUF_SPLICE_MOVE);
            return;
        }
    }
    thread_local std::vector<char> buffer;
    buffer.resize(size);
    const std::optional<std::size_t> got = disc.tree.readFile(*disc.medium, *number, offset, size, buffer.data());
    if (!got) {
        fuse_reply_err(request, EIO);
        return;
    }
    fuse_reply_buf(request, buffer.data(), *got);
}

void Start(void*, fuse_conn_info* connection)
{
    // Reads answered from the image file are spliced into the channel.
    if (connection->capable & FUSE_CAP_SPLICE_WRITE)
        connection->want |= FUSE_CAP_SPLICE_WRITE;
    if (connection->capable & FUSE_CAP_SPLICE_MOVE)
        connection->want |= FUSE_CAP_SPLICE_MOVE;
}

void StatFileSystem(fuse_req_t request, fuse_ino_t)
{
    const OpenedDisc& disc = DiscOf(request);
    struct statvfs st {};
    st.f_bsize = st.f_frsize = IsoBlockBytes;
    st.f_blocks = static_cast<fsblkcnt_t>(disc.medium->blockCount());
    st.f_files = disc.tree.size();
    st.f_namemax = 255;
    st.f_flag = ST_RDONLY;
    fuse_reply_statfs(request, &st);
}

// FUSE options are separated by commas; a comma or backslash in a value is escaped.
std::string OptionValue(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (c == ',' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

OpenedDiscOutcome OpenDiscForView(const std::string& image)
{
    const std::string failed = "The image " + image + " could not be opened as a disc: ";
    // What to do follows what happened.
    const std::string check = " Check that it is a disc image, then try again.";
    struct stat st {};
    if (::stat(image.c_str(), &st) != 0)
        return {nullptr, failed + std::strerror(errno) + "." + check};
    if (!S_ISREG(st.st_mode))
        return {nullptr, failed + "it is no file." + check};
    auto disc = std::make_unique<OpenedDisc>();
    disc->medium = OpenViewBlocks(image);
    if (!disc->medium || disc->medium->blockCount() == 0)
        return {nullptr, failed + "it holds no data track that can be read." + check};
    std::optional<DiscTree> tree = DiscTree::read(*disc->medium);
    const std::optional<WindowsVolume> volume = WindowsVolumeOf(*disc->medium);
    if (!tree || !volume)
        return {nullptr, failed + "it holds no ISO 9660 file system." + check};
    disc->tree = std::move(*tree);
    disc->tree.addRootFile(".windows-label", volume->label);
    disc->tree.addRootFile(".windows-serial", SerialText(volume->serial) + "\n");
    disc->time = st.st_mtim;
    return {std::move(disc), {}};
}

Result ServeDiscView(OpenedDisc& disc, const std::string& image, const std::string& mountPoint,
                     const std::function<void()>& ready)
{
    fuse_lowlevel_ops operations {};
    operations.init = Start;
    operations.lookup = Lookup;
    operations.getattr = GetAttributes;
    operations.opendir = OpenFolder;
    operations.readdir = ReadFolder;
    operations.open = Open;
    operations.read = Read;
    operations.statfs = StatFileSystem;

    const std::string options = "ro,default_permissions,subtype=rivo,fsname=" + OptionValue(image);
    std::vector<std::string> words {"rivo-view", "-o", options};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    fuse_args args = FUSE_ARGS_INIT(static_cast<int>(argv.size()), argv.data());
    const std::string failed = "The image " + image + " could not be opened as a disc: ";
    fuse_session* session = fuse_session_new(&args, &operations, sizeof operations, &disc);
    fuse_opt_free_args(&args);
    if (!session)
        return Result::failure(failed + "FUSE could not start a view of it. Install fuse3, then try again.");
    if (fuse_set_signal_handlers(session) != 0) {
        fuse_session_destroy(session);
        return Result::failure(failed + "FUSE could not start a view of it. Install fuse3, then try again.");
    }
    if (fuse_session_mount(session, mountPoint.c_str()) != 0) {
        fuse_remove_signal_handlers(session);
        fuse_session_destroy(session);
        return Result::failure(failed + "its view could not be mounted at " + mountPoint +
                               ". Install fuse3 and make sure /dev/fuse is there, then try again.");
    }
    ready();
    if (disc.medium->concurrent()) {
        // The kernel reads ahead with several requests at once.
        fuse_loop_config* loop = fuse_loop_cfg_create();
        fuse_loop_cfg_set_max_threads(loop, ReadThreads);
        fuse_session_loop_mt(session, loop);
        fuse_loop_cfg_destroy(loop);
    } else {
        fuse_session_loop(session);
    }
    fuse_session_unmount(session);
    fuse_remove_signal_handlers(session);
    fuse_session_destroy(session);
    return Result::success();
}

} // namespace rivo
