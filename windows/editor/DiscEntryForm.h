// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DiscRecord.h"
#include "core/LegacyText.h"

#include <QString>

#include <array>
#include <string>

class QLineEdit;
class QObject;
class QWidget;

// The editor's seven fields, Text1 to Text7, and the one table that maps
// each to the member of the record it shows, its caption hint and its help
// topic. A field's text that comes back unchanged keeps the bytes it was
// filled from, so a record the user did not touch is written back exactly;
// an edited one is stored in the encoding of the record shown (Windows-1252
// when any of its texts is 8-bit) where every character fits, else UTF-8.
class DiscEntryForm {
public:
    // What decides which of a field's two hints is shown.
    enum class HintChoice {
        One,           // always the first
        ByEditMode,    // the second while the class records are shown
        ByClass,       // the second for an entry launched through a class
    };

    struct Field {
        const char* control;               // the layout's name
        std::string DiscRecord::*text;     // nullptr for Text1, the DiscId as a number
        const char* hint = "";             // "" for none
        const char* otherHint = "";
        HintChoice choice = HintChoice::One;
        int helpContext = 0;               // RIVO.HLP topic for F1; 0: the contents
    };

    // Text1 to Text7, in that order.
    static const std::array<Field, 7> Fields;

    // The fields are the controls of those names among `client`'s children.
    explicit DiscEntryForm(const QWidget* client);

    // Fills every field from the record and remembers its bytes.
    void show(const DiscRecord& record);
    // The record as the fields hold it; DiscClass is left 0.
    [[nodiscard]] DiscRecord record() const;
    // Sets one text member's field and the bytes it stands for.
    void setText(std::string DiscRecord::*member, const std::string& bytes);

    [[nodiscard]] QLineEdit* field(std::string DiscRecord::*member) const;
    [[nodiscard]] QLineEdit* idField() const { return widgets_[0]; }

    // The caption hint for a control, "" when it is none of the fields or
    // has none.
    [[nodiscard]] QString hintFor(const QObject* control, bool classMode, bool throughClass) const;
    // The help topic of a control by name; 0 when it has none.
    [[nodiscard]] static int helpContextOf(const QString& controlName);

private:
    std::array<QLineEdit*, 7> widgets_{};
    DiscRecord shown_;
    TextEncoding encoding_ = TextEncoding::Utf8;   // the shown record's, for edited fields
};
