// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiscEntryForm.h"

#include "EditorText.h"
#include "core/LeadingNumber.h"
#include "windows/ControlBuilder.h"

#include <QLineEdit>

namespace {

using H = DiscEntryForm::HintChoice;

} // namespace

const std::array<DiscEntryForm::Field, 7> DiscEntryForm::Fields{{
    // control  member                    hint                                         other hint                                          choice         help
    {"Text1",   nullptr,                  "",                                          "",                                                 H::One,        0},
    {"Text2",   &DiscRecord::Title,       "Enter Title/Description of CD (Optional)",  "Enter Name of Class",                              H::ByEditMode, 0},
    {"Text3",   &DiscRecord::Command,     "Enter Command to Launch CD (Required)",     "Enter Command options for this CD (Optional)",     H::ByClass,    120},
    {"Text4",   &DiscRecord::WorkDir,     "Enter Working Directory",                   "",                                                 H::One,        0},
    {"Text5",   &DiscRecord::VolLabel,    "",                                          "",                                                 H::One,        0},
    {"Text6",   &DiscRecord::SizeText,    "",                                          "",                                                 H::One,        0},
    {"Text7",   &DiscRecord::AltCommand,  "Enter Alt Command to Launch CD (Optional)", "Enter Alt Command options for this CD (Optional)", H::ByClass,    0},
}};

DiscEntryForm::DiscEntryForm(const QWidget* client)
{
    for (std::size_t i = 0; i < Fields.size(); ++i)
        widgets_[i] = ControlNamed<QLineEdit>(client, Fields[i].control);
}

void DiscEntryForm::show(const DiscRecord& record)
{
    shown_ = record;
    encoding_ = TextEncoding::Utf8;
    for (std::size_t i = 1; i < Fields.size(); ++i)
        if (EncodingOf(record.*Fields[i].text) == TextEncoding::Windows1252)
            encoding_ = TextEncoding::Windows1252;
    idField()->setText(DiscIdText(record.DiscId));
    for (std::size_t i = 1; i < Fields.size(); ++i)
        widgets_[i]->setText(FromBytes(record.*Fields[i].text));
}

DiscRecord DiscEntryForm::record() const
{
    DiscRecord record;
    record.DiscId = LeadingNumber<std::int32_t>(ToBytes(idField()->text()));
    for (std::size_t i = 1; i < Fields.size(); ++i)
        record.*Fields[i].text = FieldBytes(widgets_[i]->text(), shown_.*Fields[i].text, encoding_);
    return record;
}

void DiscEntryForm::setText(std::string DiscRecord::*member, const std::string& bytes)
{
    shown_.*member = bytes;
    field(member)->setText(FromBytes(bytes));
}

QLineEdit* DiscEntryForm::field(std::string DiscRecord::*member) const
{
    for (std::size_t i = 1; i < Fields.size(); ++i)
        if (Fields[i].text == member)
            return widgets_[i];
    Q_ASSERT(false);
    return nullptr;
}

QString DiscEntryForm::hintFor(const QObject* control, bool classMode, bool throughClass) const
{
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        if (widgets_[i] != control)
            continue;
        const Field& row = Fields[i];
        const bool other = (row.choice == H::ByEditMode && classMode) || (row.choice == H::ByClass && throughClass);
        return QString::fromUtf8(other ? row.otherHint : row.hint);
    }
    return {};
}

int DiscEntryForm::helpContextOf(const QString& controlName)
{
    for (const Field& row : Fields)
        if (controlName == QLatin1String(row.control))
            return row.helpContext;
    return 0;
}
