// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rivo {

// One record of the disc database: two numbers, then the texts, in the
// file's fixed order. Records 1 to 9 are the settings record (1) and the
// class records (1 to 9); disc entries start at record 10.
//
// DiscRecord owns its texts; DiscRecordView points at them where they
// already stand (a line of the file, or a DiscRecord), for reading many
// records without copying their texts. Every text has its row in
// TextFieldsOf below, which the file format, the editor and its copies of a
// record go by (a member without its row does not compile). Every member has
// an initialiser, so a record given by its first members, {0, 2, "Title"},
// still compiles without a warning once a text is added.
template <typename Text>
struct BasicDiscRecord {
    std::int32_t DiscId = 0;
    std::int16_t DiscClass = 0;
    Text Title{};
    Text Command{};
    Text AltCommand{};
    Text WorkDir{};
    Text VolLabel{};
    Text SizeText{};

    bool operator==(const BasicDiscRecord&) const = default;
};

using DiscRecord = BasicDiscRecord<std::string>;
using DiscRecordView = BasicDiscRecord<std::string_view>;

// Where a text's value comes from.
enum class FieldRole {
    // Typed by the user: an entry keeps it, and the editor shows the stored
    // entry's.
    Entry,
    // Read from the disc (its volume label, the size of its root files): an
    // entry keeps what the disc showed when it was stored, and the editor
    // shows what the disc in the drive shows, read-only.
    Identity,
};

template <typename Text>
struct BasicTextField {
    Text BasicDiscRecord<Text>::*member;
    const char* name;   // as the editor's label and the format's messages name it
    FieldRole role;
};

// The texts in the file's order, after DiscId and DiscClass.
template <typename Text>
inline constexpr auto TextFieldsOf = std::to_array<BasicTextField<Text>>({
    // member                                name            role
    {&BasicDiscRecord<Text>::Title,       "Description",  FieldRole::Entry},
    {&BasicDiscRecord<Text>::Command,     "Command",      FieldRole::Entry},
    {&BasicDiscRecord<Text>::AltCommand,  "Alt Command",  FieldRole::Entry},
    {&BasicDiscRecord<Text>::WorkDir,     "Directory",    FieldRole::Entry},
    {&BasicDiscRecord<Text>::VolLabel,    "Volume label", FieldRole::Identity},
    {&BasicDiscRecord<Text>::SizeText,    "Size",         FieldRole::Identity},
});

using TextField = BasicTextField<std::string>;
inline constexpr const auto& TextFields = TextFieldsOf<std::string>;

// The name the editor speaks for DiscId, the audio disc's number.
inline constexpr const char* DiscIdName = "Audio number";

namespace detail {

// Stands for any member in a brace initialiser, to count an aggregate's members.
struct AnyMember {
    template <typename T>
    operator T() const;
};

template <typename T, typename... Given>
consteval std::size_t MemberCount()
{
    if constexpr (requires { T{Given{}..., AnyMember{}}; })
        return MemberCount<T, Given..., AnyMember>();
    else
        return sizeof...(Given);
}

} // namespace detail

static_assert(detail::MemberCount<DiscRecord>() == 2 + TextFields.size(),
              "every text of a disc record has its row in TextFieldsOf");

// The row of a text member.
[[nodiscard]] constexpr const TextField& FieldOf(std::string DiscRecord::*member)
{
    for (const TextField& field : TextFields)
        if (field.member == member)
            return field;
    return TextFields.front();   // never reached for a member of the record
}

// A view of the record's fields, valid as long as the record is.
[[nodiscard]] inline DiscRecordView ViewOf(const DiscRecord& record)
{
    DiscRecordView view{record.DiscId, record.DiscClass};
    for (std::size_t i = 0; i < TextFields.size(); ++i)
        view.*TextFieldsOf<std::string_view>[i].member = record.*TextFields[i].member;
    return view;
}

// A record holding copies of the view's fields.
[[nodiscard]] inline DiscRecord RecordOf(const DiscRecordView& view)
{
    DiscRecord record{view.DiscId, view.DiscClass};
    for (std::size_t i = 0; i < TextFields.size(); ++i)
        record.*TextFields[i].member = std::string(view.*TextFieldsOf<std::string_view>[i].member);
    return record;
}

// Copies the texts of one role from one record to another.
inline void CopyTexts(const DiscRecord& from, DiscRecord& to, FieldRole role)
{
    for (const TextField& field : TextFields)
        if (field.role == role)
            to.*field.member = from.*field.member;
}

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

} // namespace rivo
