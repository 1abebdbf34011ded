// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One record of the disc database: eight fields in the file's fixed order.
// Records 1 to 9 are the settings record (1) and the class records (1 to 9);
// disc entries start at record 10.
struct DiscRecord {
    std::int32_t DiscId = 0;
    std::int16_t DiscClass = 0;
    std::string Title;
    std::string Command;
    std::string AltCommand;
    std::string WorkDir;
    std::string VolLabel;
    std::string SizeText;

    bool operator==(const DiscRecord&) const = default;
};

// A record's fields where they already stand (its line in the file, or a
// DiscRecord), valid as long as those do: for reading many records without
// copying their texts.
struct DiscRecordView {
    std::int32_t DiscId = 0;
    std::int16_t DiscClass = 0;
    std::string_view Title;
    std::string_view Command;
    std::string_view AltCommand;
    std::string_view WorkDir;
    std::string_view VolLabel;
    std::string_view SizeText;

    DiscRecordView() = default;
    explicit DiscRecordView(const DiscRecord& r)
        : DiscId(r.DiscId), DiscClass(r.DiscClass), Title(r.Title), Command(r.Command), AltCommand(r.AltCommand), WorkDir(r.WorkDir),
          VolLabel(r.VolLabel), SizeText(r.SizeText)
    {
    }
    [[nodiscard]] DiscRecord record() const
    {
        return {DiscId,
                DiscClass,
                std::string(Title),
                std::string(Command),
                std::string(AltCommand),
                std::string(WorkDir),
                std::string(VolLabel),
                std::string(SizeText)};
    }
};

// Record n holds class n. Class 1 is the audio class: its program, the
// player, is the settings record's.
inline constexpr int SettingsRecord = 1;
inline constexpr int AudioClass = 1;
inline constexpr int LastClassRecord = 9;
inline constexpr int FirstDiscEntry = 10;

// A disc entry's number as the editor shows it, the first entry being 1.
[[nodiscard]] constexpr int EntryNumber(int record)
{
    return record - LastClassRecord;
}
