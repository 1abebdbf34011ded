#include "MediumSource.h"

#include "TrackSheet.h"

#include <cdio/logging.h>
#include <cdio/memory.h>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace {

constexpr unsigned ScsiCdromMajor = 11;

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// "disc.bin" -> "disc.cue", "DISC.BIN" -> "DISC.CUE", as libcdio pairs them.
std::string CueSheetOfBin(const std::string& bin)
{
    return bin.substr(0, bin.size() - 3) + (bin.ends_with("BIN") ? "CUE" : "cue");
}

bool SysfsSaysOptical(dev_t device)
{
    std::ifstream in("/sys/dev/block/" + std::to_string(major(device)) + ":" + std::to_string(minor(device)) +
                     "/device/type");
    int type = -1;
    return (in >> type) && type == 5; // SCSI peripheral type: CD/DVD
}

bool AnswersCdromIoctl(const std::string& device)
{
    const int fd = ::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool optical = ioctl(fd, CDROM_GET_CAPABILITY, 0) >= 0;
    ::close(fd);
    return optical;
}

struct CdioText {
    char* text = nullptr;
    ~CdioText() { cdio_free(text); }
};

std::string TrimTrailingBlanks(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    return text;
}

// ISO 9660 names carry a version ("README.TXT;1", "README.;1"); the name a
// user sees has neither the version nor the dot of an empty extension.
std::string VisibleName(std::string name)
{
    const std::size_t semicolon = name.rfind(';');
    if (semicolon != std::string::npos && semicolon + 1 < name.size() &&
        name.find_first_not_of("0123456789", semicolon + 1) == std::string::npos) {
        name.erase(semicolon);
        if (name.size() > 1 && name.back() == '.')
            name.pop_back();
    }
    return name;
}

std::vector<IsoFileEntry> RootFiles(CdioList_t* list)
{
    std::vector<IsoFileEntry> files;
    CdioListNode_t* node = nullptr;
    _CDIO_LIST_FOREACH(node, list)
    {
        const auto* stat = static_cast<const iso9660_stat_t*>(_cdio_list_node_data(node));
        if (!stat || stat->type == iso9660_stat_s::_STAT_DIR)
            continue;
        const std::string name = VisibleName(stat->filename);
        if (name.empty() || name == "." || name == "..")
            continue;
        // A file beyond 4 GiB is several records under one name, one per extent.
        auto same = std::find_if(files.begin(), files.end(),
                                 [&name](const IsoFileEntry& entry) { return entry.name == name; });
        if (same != files.end())
            same->size += stat->size;
        else
            files.push_back({name, static_cast<std::int64_t>(stat->size)});
    }
    return files;
}

struct FileListDeleter {
    void operator()(CdioList_t* list) const { iso9660_filelist_free(list); }
};
using FileList = std::unique_ptr<CdioList_t, FileListDeleter>;

// The primary tree, not the Joliet one: the label comes from the primary
// volume descriptor, and so do the files it is counted with. Rock Ridge
// names are taken where the disc has them.
constexpr iso_extension_mask_t IsoExtensions = ISO_EXTENSION_ROCK_RIDGE;

IsoVolume VolumeOf(iso9660_pvd_t& pvd, FileList rootList)
{
    IsoVolume volume;
    CdioText label {iso9660_get_volume_id(&pvd)};
    volume.label = label.text ? TrimTrailingBlanks(label.text) : "";
    volume.blocks = iso9660_get_pvd_space_size(&pvd);
    if (rootList)
        volume.rootFiles = RootFiles(rootList.get());
    return volume;
}

std::optional<IsoVolume> ReadFromIsoImage(const std::string& source)
{
    IsoHandle iso(iso9660_open_ext(source.c_str(), IsoExtensions));
    if (!iso)
        return std::nullopt;
    iso9660_pvd_t pvd {};
    if (!iso9660_ifs_read_pvd(iso.get(), &pvd))
        return std::nullopt;
    return VolumeOf(pvd, FileList {iso9660_ifs_readdir(iso.get(), "/")});
}

// Cue sheets, cdrdao tables and Nero images hold the file system inside a
// data track; libiso9660 reads it through libcdio.
std::optional<IsoVolume> ReadFromDisc(CdIo_t* cdio)
{
    iso9660_pvd_t pvd {};
    if (!iso9660_fs_read_pvd(cdio, &pvd))
        return std::nullopt;
    return VolumeOf(pvd, FileList {iso9660_fs_readdir(cdio, "/")});
}

enum class ImageFormat {
    IsoImage, // plain 2048-byte blocks: .iso, .img and any other name
    CueSheet,
    BinOfCueSheet, // the .bin a cue sheet of the same name describes
    TocFile,
    NeroImage,
};

// The image's name decides how it is read, as libcdio's own choice by
// name does; nothing is read to guess.
ImageFormat FormatOf(const std::string& source)
{
    const std::size_t dot = source.rfind('.');
    if (dot == std::string::npos || source.find('/', dot) != std::string::npos)
        return ImageFormat::IsoImage;
    const std::string extension = source.substr(dot + 1);
    if (extension == "cue" || extension == "CUE")
        return ImageFormat::CueSheet;
    if ((extension == "bin" || extension == "BIN") &&
        ClassifyMedium(CueSheetOfBin(source)) == MediumKind::DiscImage)
        return ImageFormat::BinOfCueSheet;
    if (EqualIgnoringAsciiCase(extension, "toc"))
        return ImageFormat::TocFile;
    if (EqualIgnoringAsciiCase(extension, "nrg"))
        return ImageFormat::NeroImage;
    return ImageFormat::IsoImage;
}

cdio_log_handler_t DefaultLogHandler = nullptr;

void QuietLogHandler(cdio_log_level_t level, const char message[])
{
    if (level >= CDIO_LOG_ASSERT && DefaultLogHandler)
        DefaultLogHandler(level, message);
}

} // namespace

MediumKind ClassifyMedium(const std::string& source)
{
    if (source.empty())
        return MediumKind::Missing;
    struct stat st {};
    if (stat(source.c_str(), &st) != 0)
        return MediumKind::Missing;
    if (S_ISREG(st.st_mode))
        return MediumKind::DiscImage;
    if (S_ISBLK(st.st_mode)) {
        if (major(st.st_rdev) == ScsiCdromMajor || SysfsSaysOptical(st.st_rdev) || AnswersCdromIoctl(source))
            return MediumKind::OpticalDevice;
        return MediumKind::OtherDevice;
    }
    return MediumKind::Other;
}

bool IsCdMedium(MediumKind kind)
{
    return kind == MediumKind::OpticalDevice || kind == MediumKind::DiscImage;
}

CdioHandle OpenDisc(const std::string& source)
{
    QuietCdioLog();
    switch (ClassifyMedium(source)) {
    case MediumKind::OpticalDevice:
    case MediumKind::OtherDevice:
        return CdioHandle(cdio_open(source.c_str(), DRIVER_DEVICE));
    case MediumKind::DiscImage:
        switch (FormatOf(source)) {
        case ImageFormat::CueSheet:
            return IsReadableCueSheet(source) ? CdioHandle(cdio_open_cue(source.c_str())) : nullptr;
        case ImageFormat::BinOfCueSheet: {
            const std::string sheet = CueSheetOfBin(source);
            return IsReadableCueSheet(sheet) ? CdioHandle(cdio_open_cue(sheet.c_str())) : nullptr;
        }
        case ImageFormat::TocFile:
            return IsReadableTocFile(source) ? CdioHandle(cdio_open_cdrdao(source.c_str())) : nullptr;
        case ImageFormat::NeroImage:
            return IsReadableNrgImage(source) ? CdioHandle(cdio_open_nrg(source.c_str())) : nullptr;
        case ImageFormat::IsoImage:
            return nullptr;
        }
        return nullptr;
    default:
        return nullptr;
    }
}

std::optional<IsoVolume> ReadIsoVolume(const std::string& source)
{
    QuietCdioLog();
    const MediumKind kind = ClassifyMedium(source);
    if (kind == MediumKind::Missing || kind == MediumKind::Other)
        return std::nullopt;
    if (kind == MediumKind::DiscImage && FormatOf(source) != ImageFormat::IsoImage) {
        CdioHandle disc = OpenDisc(source);
        return disc ? ReadFromDisc(disc.get()) : std::nullopt;
    }
    return ReadFromIsoImage(source);
}

void QuietCdioLog()
{
    static const bool installed = [] {
        DefaultLogHandler = cdio_log_set_handler(QuietLogHandler);
        return true;
    }();
    (void)installed;
}
