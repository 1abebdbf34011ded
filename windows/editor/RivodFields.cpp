// The editor's start-up and the three operations on its fields: ShowFields
// (record CurRec into the window), StoreFields (the window into record
// CurRec) and ApplyClass (what the class of the shown record allows).

#include "RivodWindow.h"

#include "EditorText.h"
#include "core/DiscDatabase.h"
#include "core/DiscIdentity.h"
#include "core/DiscLookup.h"
#include "core/LeadingNumber.h"
#include "windows/FailureReport.h"
#include "windows/Program.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Records are numbered from 1: with a RecCount() of 3, the numbers 1 to 3 pass, while 0 and 4 do
// not.
[[nodiscard]] bool HoldsRecord(const SharedState& state, int record)
{
    return record >= 1 && record <= state.RecCount();
}

} // namespace

void RivodWindow::RunStartup()
{
    SharedState& state = program_.state;
    Services& services = program_.services;

    // The help file needs nothing here: the help engine knows RIVO.HLP, and
    // F1 opens its contents.
    setAcceptDrops(true);
    // In Qt, changing a window flag hides a window already shown, so it has to be shown after
    // this.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (program_.mainWindow)
        program_.mainWindow->hide();
    EditMode = "Disc";

    // The list is filled before the first setShownClass(), which selects by position; the items
    // must keep the order of names() for positionOf() and classAt() to fit.
    for (const std::string& name : classList_.names())
        Combo1->addItem(FromBytes(name));

    Text1->setText(DiscIdText(state.Disc.AudioId));
    // With an AudioId of 0 an Argument of D gives the root D:\. Otherwise the settings record's
    // VolLabel serves as the root, and without that record DiscRoot stays as it was.
    if (state.Disc.AudioId == 0)
        DiscRoot = state.Argument + ":\\";
    else if (HoldsRecord(state, SettingsRecord))
        DiscRoot = state.DiscTable[SettingsRecord].VolLabel;

    const DataDiscKey key = ReadDataDiscKey(DiscRoot, *services.fileSystem);
    Text5->setText(FromBytes(key.label));
    Text6->setText(FromBytes(key.sizeText));
    // What WindowRecord() compares with must match what the fields now show: the disc's own
    // identity and empty entry texts.
    shownRecord_ = DiscRecord{};
    shownRecord_.DiscId = state.Disc.AudioId;
    shownRecord_.VolLabel = key.label;
    shownRecord_.SizeText = key.sizeText;

    setShownClass(0);
    // With no data disc to read, the disc is an audio disc.
    if (IsEmptyDataKey(key))
        setShownClass(AudioClass);

    if (state.DiscFound && HoldsRecord(state, state.CurRec)) {
        mClass->setEnabled(true);
        mDelete->setEnabled(true);
        const DiscRecord& entry = state.DiscTable[state.CurRec];
        // Replaces the class set above. Only the class and the entry's own texts come from the
        // table; the id, label and size stay those of the disc.
        setShownClass(entry.DiscClass);
        Text2->setText(FromBytes(entry.Title));
        Text3->setText(FromBytes(entry.Command));
        Text7->setText(FromBytes(entry.AltCommand));
        Text4->setText(FromBytes(entry.WorkDir));
        shownRecord_.Title = entry.Title;
        shownRecord_.Command = entry.Command;
        shownRecord_.AltCommand = entry.AltCommand;
        shownRecord_.WorkDir = entry.WorkDir;
        Command5->setVisible(true);
        Command6->setVisible(true);
        // The backup is a courtesy: the editor is just as usable without it.
        if (const Result backup = WriteBackup(*services.dataFiles, state.DiscTable); !backup.ok())
            LogFailure(backup.error);
    }

    Text2->setFocus();
}

void RivodWindow::ShowFields()
{
    // CurRec is not checked here, so the caller must have it on an existing record.
    const DiscRecord& record = program_.state.DiscTable[program_.state.CurRec];
    shownRecord_ = record;
    Text1->setText(DiscIdText(record.DiscId));
    Text2->setText(FromBytes(record.Title));
    Text3->setText(FromBytes(record.Command));
    Text4->setText(FromBytes(record.WorkDir));
    Text5->setText(FromBytes(record.VolLabel));
    Text6->setText(FromBytes(record.SizeText));
    Text7->setText(FromBytes(record.AltCommand));
    setShownClass(record.DiscClass);
}

void RivodWindow::StoreFields()
{
    program_.state.DiscTable[program_.state.CurRec] = WindowRecord();
}

DiscRecord RivodWindow::WindowRecord() const
{
    DiscRecord record;
    record.DiscId = LeadingNumber<std::int32_t>(ToBytes(Text1->text()));
    // The class comes from shownClass_, not from Combo1, so a class missing from the list is still
    // stored.
    record.DiscClass = static_cast<std::int16_t>(shownClass_);
    record.Title = FieldBytes(Text2->text(), shownRecord_.Title);
    record.Command = FieldBytes(Text3->text(), shownRecord_.Command);
    record.AltCommand = FieldBytes(Text7->text(), shownRecord_.AltCommand);
    record.WorkDir = FieldBytes(Text4->text(), shownRecord_.WorkDir);
    record.VolLabel = FieldBytes(Text5->text(), shownRecord_.VolLabel);
    record.SizeText = FieldBytes(Text6->text(), shownRecord_.SizeText);
    return record;
}

void RivodWindow::ApplyClass()
{
    // Any class above 0 launches the entry through that class record.
    const bool throughClass = shownClass_ > 0;
    // Through a class, Text3 holds options instead of a command, so its Find button and the
    // directory controls are off; Text7 and Command7 are left alone.
    Command1->setEnabled(!throughClass);
    Command2->setEnabled(!throughClass);
    Text4->setEnabled(!throughClass);
    Label4->setText(throughClass ? QStringLiteral("Cmd Opts:") : QStringLiteral("Command:"));
}

void RivodWindow::setShownClass(int classNumber)
{
    shownClass_ = classNumber;
    // A class not in the list gives -1, which leaves Combo1 without a selection while shownClass_
    // keeps the number.
    Combo1->setCurrentIndex(classList_.positionOf(classNumber).value_or(-1));
    ApplyClass();
}

void RivodWindow::classChosen(int position)
{
    // A position that has no class leaves the shown class as it is.
    if (const std::optional<int> classNumber = classList_.classAt(position))
        setShownClass(*classNumber);
}
