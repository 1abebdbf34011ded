// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says for the editor's controls: a field its label's
// text (Command's label changes with the class), the identity row's three
// read-only fields the names their values have, and each Find button which
// field it fills.

#include "RivodWindow.h"

#include "windows/ControlBuilder.h"

#include <QLabel>

#include <iterator>
#include <vector>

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

} // namespace

void RivodWindow::nameControls()
{
    std::vector<SpokenName> rows(std::begin(SpokenNames), std::end(SpokenNames));
    for (const DiscEntryForm::Field& field : DiscEntryForm::Fields)
        rows.push_back({field.control, field.label, FieldOf(field.text).name});
    for (const SpokenName& row : rows) {
        auto* control = ControlNamed<QWidget>(client_, row.control);
        if (!row.label) {
            control->setAccessibleName(QString::fromUtf8(row.name));
            continue;
        }
        auto* label = ControlNamed<QLabel>(client_, row.label);
        label->setBuddy(control);
        QString text = label->text();
        text.remove(QLatin1Char('&'));
        if (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        control->setAccessibleName(text);
    }
    markAccessKeys();
}
