// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "IsoVolumeReader.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rivo {

// Files of an ISO 9660 volume found by path, named as a Linux mount of the
// disc names them: the Rock Ridge names where the primary tree has them,
// else the Joliet tree's names, else the primary names in lower case
// without their version. Only volume descriptors, the directories on the
// way and the file asked for are read; each extent is checked against the
// volume and the medium first, each folder is read once, and folders and
// files are read only up to a bound.
class IsoDiscFiles {
public:
    struct File {
        std::vector<std::string> names;   // each component as the disc spells it
        std::int64_t extent = 0;
        std::int64_t size = 0;
    };

    // One record of a folder, named as find names it. A file beyond 4 GiB
    // is several records under one name, each but the last with `continues`.
    struct Entry {
        std::string name;
        std::int64_t extent = 0;
        std::int64_t size = 0;
        bool directory = false;
        bool continues = false;
    };
    // Where a folder's records lie.
    struct Folder {
        std::int64_t extent = 0;
        std::int64_t size = 0;
    };

    explicit IsoDiscFiles(IsoBlockSource& medium);

    // Whether the medium holds an ISO 9660 volume.
    [[nodiscard]] bool valid() const { return valid_; }
    // The Joliet volume identifier (up to 16 characters, UTF-8), trailing
    // blanks removed; "" without a Joliet descriptor.
    [[nodiscard]] const std::string& jolietLabel() const { return jolietLabel_; }

    // A regular file by its components, each matched without regard to
    // case (the exact spelling first); nullopt for a folder or nothing.
    [[nodiscard]] std::optional<File> find(const std::vector<std::string>& components);
    // At most `maxBytes` of a file's bytes.
    [[nodiscard]] std::optional<std::string> read(const File& file, std::size_t maxBytes);

    // The root folder of the tree find reads (Rock Ridge, Joliet or primary).
    [[nodiscard]] Folder root() const { return {rootExtent_, rootSize_}; }
    // A folder's records in the order the disc lists them, read once and
    // kept, within the same bounds as find's; null when it cannot be read.
    [[nodiscard]] const std::vector<Entry>* directory(std::int64_t extent, std::int64_t size);
    // How many blocks of the medium the volume's extents may lie in.
    [[nodiscard]] std::int64_t readableBlocks() const { return readableBlocks_; }

private:
    enum class Naming { RockRidge, Joliet, Lower };

    [[nodiscard]] std::optional<std::vector<Entry>> readDirectory(std::int64_t extent, std::int64_t size);
    [[nodiscard]] bool inside(std::int64_t first, std::int64_t bytes) const;

    IsoBlockSource& medium_;
    bool valid_ = false;
    std::string jolietLabel_;
    std::int64_t readableBlocks_ = 0;
    Naming naming_ = Naming::Lower;
    std::int64_t rootExtent_ = 0;
    std::int64_t rootSize_ = 0;
    std::size_t susSkip_ = 0;
    std::map<std::pair<std::int64_t, std::int64_t>, std::optional<std::vector<Entry>>> directories_;
    std::int64_t bytesRead_ = 0;
};

// The same descriptors and files for an image held in memory, as a fuzzer
// hands it over: the Joliet label, and autorun.inf's first bytes.
struct IsoDiscFilesSummary {
    std::string jolietLabel;
    std::optional<std::string> autorunInf;
};
[[nodiscard]] std::optional<IsoDiscFilesSummary> ReadIsoDiscFilesFromBytes(const std::string& image);

} // namespace rivo
