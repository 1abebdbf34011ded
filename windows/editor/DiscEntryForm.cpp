// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiscEntryForm.h"

#include "platform/widgets/Translation.h"

#include "EditorText.h"
#include "DiscEditorLayout.h"
#include "base/LeadingNumber.h"

#include <QLineEdit>

namespace rivo {

namespace {

using H = DiscEntryForm::HintChoice;

// Links each text of a DiscRecord to a line edit through one table, which is checked at compile
// time against TextFields and the layout. Index i means the same row in Rows, Fields, FieldRows
// and widgets_, so the loops below rely on that shared order. show() fills the fields and keeps
// the record and its encoding; record() later compares each field with that kept copy to decide
// whether the old bytes are returned or the text is encoded anew.
constexpr std::array<DiscEntryForm::Field, TextFields.size()> Rows{{
    // text                     control  label     hint                                         other hint                                          choice         help
    {&DiscRecord::Title,       "Text2", "Label3", "Enter Title/Description of CD (Optional)",  "Enter Name of Class",                              H::ByEditMode, 0},
    {&DiscRecord::Command,     "Text3", "Label4", "Enter Command to Launch CD (Required)",     "Enter Command options for this CD (Optional)",     H::ByClass,    120},
    {&DiscRecord::WorkDir,     "Text4", "Label5", "Enter Working Directory",                   "",                                                 H::One,        0},
    {&DiscRecord::VolLabel,    "Text5", nullptr,  "",                                          "",                                                 H::One,        0},
    {&DiscRecord::SizeText,    "Text6", nullptr,  "",                                          "",                                                 H::One,        0},
    {&DiscRecord::AltCommand,  "Text7", "Label7", "Enter Alt Command to Launch CD (Optional)", "Enter Alt Command options for this CD (Optional)", H::ByClass,    0},
}};

// Each text of the record has exactly one row, and only the entry's own
// texts are typed into (have a label the user reads).
[[nodiscard]] constexpr bool CoversEveryText()
{
    for (const TextField& text : TextFields) {
        int rows = 0;
        for (const DiscEntryForm::Field& row : Rows)
            if (row.text == text.member) {
                // Counting instead of stopping at the first match also catches a text listed
                // twice, where two fields would compete for one member.
                ++rows;
                if ((row.label != nullptr) != (text.role == FieldRole::Entry))
                    return false;
            }
        if (rows != 1)
            return false;
    }
    return true;
}
static_assert(CoversEveryText(), "every text of DiscRecord has one row in DiscEntryForm::Fields");

// Each row names a text box of the layout, and its label a label there.
[[nodiscard]] constexpr bool NamesLayoutControls()
{
    for (const DiscEntryForm::Field& row : Rows)
        if (!HasRow(DiscEditorControlRows, row.control, ControlKind::TextBox)
            || (row.label && !HasRow(DiscEditorControlRows, row.label, ControlKind::Label)))
            return false;
    return true;
}
static_assert(NamesLayoutControls(), "every row of DiscEntryForm::Fields names its text box and label in DiscEditorLayout.h");

constexpr auto IdRow = RowNamed<ControlKind::TextBox>(DiscEditorControlRows, DiscEntryForm::IdControl);

// The layout's row of each field, in the order of Fields.
constexpr std::array<RowOf<ControlKind::TextBox>, TextFields.size()> FieldRows = [] {
    std::array<RowOf<ControlKind::TextBox>, TextFields.size()> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = {RowIndexOf(DiscEditorControlRows, Rows[i].control)};
    return rows;
}();

} // namespace

// Initialised from a constant, so the table is ready before any dynamic initialisation runs.
const std::array<DiscEntryForm::Field, TextFields.size()> DiscEntryForm::Fields = Rows;

DiscEntryForm::DiscEntryForm(const BuiltControls& controls) : idWidget_(controls[IdRow])
{
    for (std::size_t i = 0; i < Fields.size(); ++i)
        widgets_[i] = controls[FieldRows[i]];
}

void DiscEntryForm::show(const DiscRecord& record)
{
    // Kept whole because record() needs the original bytes of each text, not just what the field
    // displays.
    shown_ = record;
    encoding_ = TextEncoding::Utf8;
    // One 8-bit text is enough to switch the whole record; starting from Utf8 keeps the previous
    // record's encoding from carrying over.
    for (const Field& row : Fields)
        if (EncodingOf(record.*row.text) == TextEncoding::Windows1252)
            encoding_ = TextEncoding::Windows1252;
    idField()->setText(DiscIdText(record.DiscId));
    for (std::size_t i = 0; i < Fields.size(); ++i)
        widgets_[i]->setText(FromBytes(record.*Fields[i].text));
}

DiscRecord DiscEntryForm::record() const
{
    DiscRecord record;
    record.DiscId = LeadingNumber<std::int32_t>(ToBytes(idField()->text()));
    // An untouched field showing é from the single byte E9 gives back E9. Typing an a after it
    // makes the text differ, so it is encoded as Windows-1252 and stored as E9 61.
    for (std::size_t i = 0; i < Fields.size(); ++i)
        record.*Fields[i].text = FieldBytes(widgets_[i]->text(), shown_.*Fields[i].text, encoding_);
    return record;
}

void DiscEntryForm::setText(std::string DiscRecord::*member, const std::string& bytes)
{
    // Without this, record() would compare the new text with the old bytes and encode it anew.
    // encoding_ stays as show() set it.
    shown_.*member = bytes;
    field(member)->setText(FromBytes(bytes));
}

QLineEdit* DiscEntryForm::field(std::string DiscRecord::*member) const
{
    for (std::size_t i = 0; i < Fields.size(); ++i)
        if (Fields[i].text == member)
            return widgets_[i];
    // Reached only for a member without a row. Release builds drop the assertion and return
    // nullptr, which setText() would dereference, so callers must pass a member listed in
    // TextFields.
    Q_ASSERT(false);
    return nullptr;
}

std::vector<QLineEdit*> DiscEntryForm::typedFields() const
{
    std::vector<QLineEdit*> typed;
    // The static check ties this role to having a label, so the result is Text2, Text3, Text4 and
    // Text7.
    for (std::size_t i = 0; i < Fields.size(); ++i)
        if (FieldOf(Fields[i].text).role == FieldRole::Entry)
            typed.push_back(widgets_[i]);
    return typed;
}

QString DiscEntryForm::hintFor(const QObject* control, bool classMode, bool throughClass) const
{
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        if (widgets_[i] != control)
            continue;
        const Field& row = Fields[i];
        // Each row heeds only its own flag: Text3 with throughClass set gives the "Command
        // options" hint whatever classMode is, while Text2 looks at classMode alone.
        const bool other = (row.choice == H::ByEditMode && classMode) || (row.choice == H::ByClass && throughClass);
        return Translated(other ? row.otherHint : row.hint);
    }
    return {};
}

int DiscEntryForm::helpContextOf(const QString& controlName)
{
    // Matches by name, so no built form is needed; "Text3" gives 120.
    for (const Field& row : Fields)
        if (controlName == QLatin1String(row.control))
            return row.helpContext;
    return 0;
}

} // namespace rivo
