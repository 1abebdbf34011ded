// Saving and leaving, stepping through the entries and class records, and the
// entries of the editor's menus.

#include "RivodWindow.h"

#include "EditorText.h"
#include "RivodLayout.h"
#include "core/DiscDatabase.h"
#include "windows/Program.h"
#include "windows/tips/TipPrompt.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int FirstDriveScanned = 4;   // D
constexpr int LastDriveScanned = 26;   // Z

// The letter of the first drive, D to Z, that answers as a CD-ROM drive
// does: no free space and a total of exactly 134,215,680 bytes.
[[nodiscard]] std::string ProposedCdromDrive(DiskSpace& diskSpace)
{
    for (int drive = FirstDriveScanned; drive <= LastDriveScanned; ++drive) {
        const std::optional<std::int32_t> free = diskSpace.freeSpace(drive);
        const std::optional<std::int32_t> total = diskSpace.totalSpace(drive);
        if (free && total && *free == 0 && *total == CdromTotalSpace)
            return std::string(1, static_cast<char>('A' + drive - 1));
    }
    return {};
}

// The first character of a UTF-8 answer, all of its bytes.
[[nodiscard]] std::string FirstCharacter(const std::string& text)
{
    std::size_t length = text.empty() ? 0 : 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return text.substr(0, length);
}

} // namespace

void RivodWindow::UpdateAndExit()
{
    SharedState& state = program_.state;
    DataFiles& files = *program_.services.dataFiles;
    // The data files are opened by their path in StartDir, so a file dialog
    // that moved the current directory cannot redirect the write.
    WriteResult result;
    if (state.DiscFound) {
        DiscRecord record = WindowRecord();
        record.DiscId = state.DiscTable[state.CurRec].DiscId;
        state.DiscTable[state.CurRec] = record;
        result = RewriteDatabase(files, state.DiscTable);
    } else {
        result = AppendToDatabase(files, WindowRecord(), state.DiscTable);
    }
    if (!result.ok()) {
        // Nothing was written; the user keeps everything typed and may try
        // again or leave without saving.
        program_.services.dialogs->reportError(result.error);
        return;
    }
    Leave();
}

void RivodWindow::ExitWithoutUpdate()
{
    Leave();
}

void RivodWindow::Leave()
{
    leaving_ = true;
    program_.tips.destroyWindow();
    if (program_.endProgram)
        program_.endProgram();
}

void RivodWindow::StepBack()
{
    const SharedState& state = program_.state;
    if ((state.DiscFound && state.CurRec > FirstDiscEntry) || (ClassMode && state.CurRec > SettingsRecord))
        StepRecord(-1);
}

void RivodWindow::StepForward()
{
    const SharedState& state = program_.state;
    if ((state.DiscFound && !ClassMode && state.CurRec < state.RecCount())
        || (ClassMode && state.CurRec < LastClassRecord))
        StepRecord(+1);
}

void RivodWindow::StepRecord(int step)
{
    StoreFields();
    program_.state.CurRec += step;
    ShowFields();
    Label1->setText(QString::number(program_.state.CurRec - 9));
}

void RivodWindow::ShowClasses()
{
    ClassMode = true;
    EditMode = "Class";
    mClass->setEnabled(false);
    mDelete->setEnabled(false);
    Combo1->hide();
    Label1->hide();
    StoreFields();
    program_.state.CurRec = 2;
    ShowFields();
}

void RivodWindow::DeleteCd()
{
    SharedState& state = program_.state;
    if (state.DiscFound) {
        const WriteResult result = RewriteDatabaseWithout(*program_.services.dataFiles, state.DiscTable, state.CurRec);
        if (!result.ok()) {
            program_.services.dialogs->reportError(result.error);
            return;
        }
    }
    Leave();
}

void RivodWindow::ChooseDefaultDrive()
{
    SharedState& state = program_.state;
    const std::string proposal = ProposedCdromDrive(*program_.services.diskSpace);
    const std::string answer = program_.services.dialogs->inputBox("Enter letter of default CD-ROM Drive", "", proposal);
    if (answer.empty())
        return;
    const std::string root = FirstCharacter(answer) + ":\\";
    state.DiscTable[SettingsRecord].VolLabel = root;
    // Record 1 on screen (class mode) must show the new drive, or the next
    // step would store the old one back over it.
    if (ClassMode && state.CurRec == SettingsRecord) {
        shownRecord_.VolLabel = root;
        Text5->setText(FromBytes(root));
    }
}

void RivodWindow::Paste()
{
    auto* field = qobject_cast<QLineEdit*>(focusWidget());
    if (!field || !field->isEnabled() || field->isReadOnly())
        return;
    field->insert(FromBytes(program_.services.clipboard->text()));
}

void RivodWindow::EditTips()
{
    program_.tips.ShowTip(1, 9);
    program_.tips.destroyWindow();
}

void RivodWindow::ShowHelpContents()
{
    program_.services.help->showContents();
}

void RivodWindow::ShowHelpForFocus()
{
    const QWidget* focused = focusWidget();
    const int topic = focused ? HelpContextOf(focused->objectName()) : 0;
    if (topic > 0)
        program_.services.help->showTopic(topic);
    else
        ShowHelpContents();
}

void RivodWindow::ShowAbout()
{
    program_.state.AboutMode = true;
    if (program_.mainWindow)
        program_.mainWindow->show();
    hide();
}
