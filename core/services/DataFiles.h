// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FileBytes.h"
#include "base/FileStamp.h"
#include "base/Result.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rivo {

// The program's data files (RIVO.DAT, RIVO.SAV, RIVO.TIP), always in the
// start directory, named without regard to case: "rivo.dat" and "RIVO.DAT"
// are one file. A replace never leaves a half-written file behind, and no two
// copies of the program write the data files of one folder at once, on one
// machine or several.
class DataFiles {
public:
    // A read that did not fail found the file (its bytes) or found none.
    struct ReadResult : Result {
        bool found = false;
        FileBytes bytes;
        // The file's stamp when it vouches for the bytes: as long as the file
        // has that stamp it holds them. None when a change made moments before
        // the read could hide one made right after it in the same stamp.
        std::optional<FileStamp> stamp;
        // update() only: the file is still the one the caller holds (it has
        // the stamp the caller gave), so it was not read again; `bytes` is
        // empty and this is the caller's copy of its bytes.
        std::optional<std::string_view> held;
        // update() only, for the change to set: the new contents start with
        // this many of the bytes the file holds now (current()), and the
        // bytes the change gives are those that follow them. Kept bytes are
        // not copied: the bytes in here must then stay where they are.
        std::size_t kept = 0;

        // What the file holds, as read or as held.
        [[nodiscard]] std::string_view current() const { return held ? *held : bytes.view(); }

        [[nodiscard]] static ReadResult contents(FileBytes bytes, std::optional<FileStamp> stamp = std::nullopt)
        {
            return {{}, true, std::move(bytes), stamp, std::nullopt, 0};
        }
        [[nodiscard]] static ReadResult missing() { return {}; }
        [[nodiscard]] static ReadResult failed(std::string message)
        {
            return {Result::failure(std::move(message)), false, {}, std::nullopt, std::nullopt, 0};
        }
    };

    // The bytes of an earlier read that a caller still holds, and that read's
    // stamp.
    struct HeldFile {
        std::string_view bytes;
        FileStamp stamp;
    };

    // A file read from its start a piece at a time, each piece into the
    // caller's room, for a reader that needs a little of a large file and
    // must not hold all of it.
    class PieceReader {
    public:
        // The number of bytes read; 0 at the file's end.
        using Piece = ResultOf<std::size_t>;
        virtual ~PieceReader() = default;
        [[nodiscard]] virtual Piece read(char* into, std::size_t room) = 0;
    };
    struct FileInPieces : Result {
        bool found = false;
        std::unique_ptr<PieceReader> pieces;
    };

    // Where setAside put a file: its name now.
    struct SetAside : Result {
        std::string name;
    };

    virtual ~DataFiles() = default;
    [[nodiscard]] virtual ReadResult read(const std::string& name) = 0;

    // The conflict copies of RIVO.DAT that sync tools left beside it
    // (IsConflictCopyName), by their names in the folder, sorted.
    [[nodiscard]] virtual std::vector<std::string> conflictCopies() { return {}; }
    // Of those, the ones not yet told of in this session, which are then
    // noted as told: each copy is told once.
    [[nodiscard]] virtual std::vector<std::string> conflictCopiesToTell() { return conflictCopies(); }
    // The file to be read in pieces; one that is not there is not found. What
    // the pieces hold is what read() would give.
    [[nodiscard]] virtual FileInPieces readInPieces(const std::string& name)
    {
        ReadResult whole = read(name);
        if (!whole.ok() || !whole.found)
            return {{whole.error}, false, nullptr};
        return {{}, true, std::make_unique<BytesInPieces>(std::move(whole.bytes))};
    }
    // Renames the file, whole, to the first free one of `asName`,
    // `asName`.2, `asName`.3 ... in its folder (no other file is replaced),
    // so that a file put in its place takes nothing of it.
    [[nodiscard]] virtual SetAside setAside(const std::string& name, const std::string& asName) = 0;
    // The file's contents become exactly `bytes`, or it is left as it was.
    [[nodiscard]] virtual Result replace(const std::string& name, std::string_view bytes) = 0;

    // Read, check and write as one step: `change` gets the file as it is now
    // and gives the bytes that replace it (after the `kept` ones), or a
    // refusal (then nothing is written). No other copy of the program
    // replaces the file in between. A caller that holds the file's bytes from
    // an earlier read names them in `held`: a file that still has their stamp
    // is then not read again, where the file system's stamps move on every
    // write (a local disk's; a network or synced folder's file is always
    // read again).
    using Change = std::function<Result(ReadResult& now, FileBytes& bytes)>;
    [[nodiscard]] virtual Result update(const std::string& name, const Change& change,
                                        const std::optional<HeldFile>& held = std::nullopt)
    {
        (void)held;
        ReadResult now = read(name);
        FileBytes bytes;
        if (Result refused = change(now, bytes); !refused.ok())
            return refused;
        if (now.kept == 0)
            return replace(name, bytes);
        return replace(name, std::string(now.current().substr(0, now.kept)) + bytes.str());
    }

protected:
    // The pieces of bytes read whole.
    class BytesInPieces final : public PieceReader {
    public:
        explicit BytesInPieces(FileBytes bytes) : bytes_(std::move(bytes)) {}
        Piece read(char* into, std::size_t room) override
        {
            const std::size_t size = std::min(room, bytes_.size() - at_);
            std::memcpy(into, bytes_.data() + at_, size);
            at_ += size;
            return Piece::success(size);
        }

    private:
        FileBytes bytes_;
        std::size_t at_ = 0;
    };
};

} // namespace rivo
