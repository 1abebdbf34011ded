// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/database/DiscRecord.h"
#include "core/LegacyText.h"
#include "windows/ControlBuilder.h"

#include <QString>

#include <array>
#include <string>
#include <vector>

class QObject;

namespace rivo {

// The editor's fields: Text1, the DiscId as a number, and one field for each
// text of the record, with the table that gives each text its control, the
// label naming it, its caption hint and its help topic. A field's text that
// comes back unchanged keeps the bytes it was filled from, so a record the
// user did not touch is written back exactly; an edited one is stored in the
// encoding of the record shown (Windows-1252 when any of its texts is 8-bit)
// where every character fits, else UTF-8.
class DiscEntryForm {
public:
    // What decides which of a field's two hints is shown.
    enum class HintChoice {
        One,           // always the first
        ByEditMode,    // the second while the class records are shown
        ByClass,       // the second for an entry launched through a class
    };

    struct Field {
        std::string DiscRecord::*text = nullptr;   // the record's text it shows
        const char* control = "";                  // the layout's name
        // The label naming it for a screen reader; nullptr for a field of the
        // disc's identity, named by its text's name.
        const char* label = nullptr;
        const char* hint = "";                     // "" for none
        const char* otherHint = "";
        HintChoice choice = HintChoice::One;
        int helpContext = 0;                       // RIVO.HLP topic for F1; 0: the contents
    };

    // The control showing DiscId.
    static constexpr const char* IdControl = "Text1";
    // One row for every text of the record (TextFields), in the window's order.
    static const std::array<Field, TextFields.size()> Fields;

    // The fields are the built controls of those names; a name that is no
    // text box of the editor's layout does not compile.
    explicit DiscEntryForm(const BuiltControls& controls);

    // Fills every field from the record and remembers its bytes.
    void show(const DiscRecord& record);
    // The record as the fields hold it; DiscClass is left 0.
    [[nodiscard]] DiscRecord record() const;
    // Sets one text member's field and the bytes it stands for.
    void setText(std::string DiscRecord::*member, const std::string& bytes);

    [[nodiscard]] QLineEdit* field(std::string DiscRecord::*member) const;
    [[nodiscard]] QLineEdit* idField() const { return idWidget_; }
    // The field of row i of Fields.
    [[nodiscard]] QLineEdit* fieldAt(std::size_t i) const { return widgets_[i]; }
    // The fields the user types into (the entry's own texts), in the
    // window's order.
    [[nodiscard]] std::vector<QLineEdit*> typedFields() const;

    // The caption hint for a control, "" when it is none of the fields or
    // has none.
    [[nodiscard]] QString hintFor(const QObject* control, bool classMode, bool throughClass) const;
    // The help topic of a control by name; 0 when it has none.
    [[nodiscard]] static int helpContextOf(const QString& controlName);

private:
    QLineEdit* idWidget_ = nullptr;
    std::array<QLineEdit*, TextFields.size()> widgets_{};
    DiscRecord shown_;
    TextEncoding encoding_ = TextEncoding::Utf8;   // the shown record's, for edited fields
};

} // namespace rivo
