// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says for the editor's controls: a field its label's
// text (Command's label changes with the class), the identity row's three
// read-only fields the names their values have, and each Find button which
// field it fills.

#include "DiscEditor.h"

#include "DiscEditorLayout.h"

#include "windows/AccessibleRoles.h"
#include "platform/widgets/Translation.h"

#include <QLabel>

#include <iterator>
#include <vector>

namespace rivo {

namespace {

struct SpokenName {
    const char* control;
    const char* label;   // the label naming it, or nullptr
    const char* name;    // the name without a label; for a button its purpose
};

// The controls that are none of the record's texts (DiscEntryForm::Fields
// names those).
constexpr SpokenName SpokenNames[] = {
    {DiscEntryForm::IdControl, nullptr, DiscIdName},
    {"Combo1", "Label2", ""},
    {"Command1", nullptr, "Find the program for Command"},
    {"Command2", nullptr, "Find the Directory"},
    {"Command7", nullptr, "Find the program for Alt Command"},
    {"Command5", nullptr, "Previous entry"},
    {"Command6", nullptr, "Next entry"},
};

// Each names a control of the layout, and its label a label there.
[[nodiscard]] constexpr bool NamesLayoutControls()
{
    for (const SpokenName& row : SpokenNames) {
        const std::size_t at = RowIndexOf(DiscEditorControlRows, row.control);
        if (at == DiscEditorControlRows.size() || DiscEditorControlRows[at].kind == ControlKind::NoVisiblePart
            || (row.label && !HasRow(DiscEditorControlRows, row.label, ControlKind::Label)))
            return false;
    }
    return true;
}
static_assert(NamesLayoutControls(), "every spoken name belongs to a control of DiscEditorLayout.h");

} // namespace

void DiscEditor::nameControls()
{
    std::vector<SpokenName> rows(std::begin(SpokenNames), std::end(SpokenNames));
    for (const DiscEntryForm::Field& field : DiscEntryForm::Fields)
        rows.push_back({field.control, field.label, FieldOf(field.text).name});
    for (const SpokenName& row : rows) {
        QWidget* control = controls_.at(RowIndexOf(DiscEditorControlRows, row.control));
        if (!row.label) {
            control->setAccessibleName(Translated(row.name));
            continue;
        }
        auto* label = static_cast<QLabel*>(controls_.at(RowIndexOf(DiscEditorControlRows, row.label)));
        label->setBuddy(control);
        QString text = label->text();
        text.remove(QLatin1Char('&'));
        if (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        control->setAccessibleName(text);
    }
    ReadAsChoice(classList_);
    markAccessKeys();
}

} // namespace rivo
