// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// RIVOD, the disc entry editor: the window in which the user enters the
// database entry of the disc in the drive or changes an existing one, steps
// through the other entries and the class records, picks the default CD-ROM
// drive, and saves the database.
//
// How events flow: the main window creates the editor, and the start-up
// (DiscEditorFields.cpp) runs inside the constructor, filling the fields from the
// shared DiscTable and the disc's identity before the window is first shown.
// From then on everything is a reaction to the user: the buttons and menus
// (DiscEditorMenus.cpp) move between records with StoreFields / ShowFields and
// finally write RIVO.DAT through the core and end the program; the Find
// buttons, dropped files, pointer moves and the Command field's focus
// (DiscEditorAids.cpp) only fill fields, change the caption or show tip 5. The
// event filter below routes pointer and focus events of the controls to
// those handlers; DiscEditorKeyboard.cpp gives the window its keys. Only a
// successful write, "Exit w/o Update" or the title bar's close button end
// the program (Esc and the close button ask first when the entry was
// changed); a failed write leaves the editor open.

#include "DiscEditor.h"

#include "EditorText.h"
#include "DiscEditorLayout.h"
#include "windows/ControlBuilder.h"
#include "windows/ScreenPlacement.h"
#include "windows/Program.h"
#include "platform/widgets/Translation.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

#include <vector>

namespace rivo {

namespace {

QAction* Action(const QMenuBar* bar, const char* name)
{
    auto* action = bar->findChild<QAction*>(QString::fromLatin1(name));
    Q_ASSERT(action);
    return action;
}

[[nodiscard]] std::optional<QString> FirstDroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty() || !data->urls().first().isLocalFile())
        return std::nullopt;
    return data->urls().first().toLocalFile();
}

} // namespace

namespace {

// A fixed single border: title bar with minimise and close, no maximise;
// on top of other windows. Given at construction: flags changed later move
// the window as a frame, and a window manager then puts the frame, not the
// client area, at the stored place.
constexpr Qt::WindowFlags EditorFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                                        | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;

} // namespace

DiscEditor::DiscEditor(Program& program, QWidget* parent)
    : QWidget(parent, EditorFlags), program_(program), classes_(program.state.DiscTable)
{
    buildWindow();
    connectEvents();
    runStartup();
    setUpKeyboard();
    rememberShownRecord();
}

void DiscEditor::buildWindow()
{
    const WindowRow& windowRow = DiscEditorLayout();
    setObjectName(QString::fromUtf8(windowRow.name));
    setWindowTitle(Translated(windowRow.caption));
    // Closing from the title bar leaves without saving.
    setFont(EditorDefaultFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, WindowGrey);
    setPalette(palette);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(this);
    bar->setObjectName("MenuBar");
    BuildEditorMenus(bar);
    layout->setMenuBar(bar);

    client_ = new QWidget(this);
    client_->setObjectName("Client");
    client_->setFixedSize(TwipsToPixels(windowRow.width), TwipsToPixels(windowRow.height));
    layout->addWidget(client_);
    controls_ = BuildControls(client_, DiscEditorControlRows);

    // The layout's client area lies below the menu bar: the bar goes above
    // the stored top, the frame (if any) around both.
    const int barHeight = bar->sizeHint().height();
    setFixedSize(client_->width(), barHeight + client_->height());
    PlaceClientArea(this, QRect(TwipsToPixels(windowRow.left), TwipsToPixels(windowRow.top) - barHeight, width(), height()));

    form_.emplace(controls_);
    titleField_ = form_->field(&DiscRecord::Title);
    commandField_ = form_->field(&DiscRecord::Command);
    workDirField_ = form_->field(&DiscRecord::WorkDir);
    altCommandField_ = form_->field(&DiscRecord::AltCommand);
    using K = ControlKind;
    static constexpr auto ClassList = RowNamed<K::DropDownList>(DiscEditorControlRows, "Combo1");
    static constexpr auto FindProgram = RowNamed<K::Button>(DiscEditorControlRows, "Command1");
    static constexpr auto FindWorkDir = RowNamed<K::Button>(DiscEditorControlRows, "Command2");
    static constexpr auto Update = RowNamed<K::Button>(DiscEditorControlRows, "Command3");
    static constexpr auto Exit = RowNamed<K::Button>(DiscEditorControlRows, "Command4");
    static constexpr auto Back = RowNamed<K::Button>(DiscEditorControlRows, "Command5");
    static constexpr auto Forward = RowNamed<K::Button>(DiscEditorControlRows, "Command6");
    static constexpr auto FindAltProgram = RowNamed<K::Button>(DiscEditorControlRows, "Command7");
    static constexpr auto EntryNumber = RowNamed<K::Label>(DiscEditorControlRows, "Label1");
    static constexpr auto CommandLabel = RowNamed<K::Label>(DiscEditorControlRows, "Label4");
    classList_ = controls_[ClassList];
    findProgramButton_ = controls_[FindProgram];
    findWorkDirButton_ = controls_[FindWorkDir];
    updateButton_ = controls_[Update];
    exitButton_ = controls_[Exit];
    backButton_ = controls_[Back];
    forwardButton_ = controls_[Forward];
    findAltProgramButton_ = controls_[FindAltProgram];
    entryNumberLabel_ = controls_[EntryNumber];
    commandLabel_ = controls_[CommandLabel];
    mergeAction_ = Action(bar, "mMerge");
    pasteAction_ = Action(bar, "mPaste");
    classesAction_ = Action(bar, "mClass");
    deleteAction_ = Action(bar, "mDelete");
    defaultDriveAction_ = Action(bar, "mSetup");
    tipsAction_ = Action(bar, "mTips");
    helpAction_ = Action(bar, "mhelp");
    aboutAction_ = Action(bar, "mAbout");
    lookUpAction_ = Action(bar, "mLookUp");
    nameControls();
}

void DiscEditor::connectEvents()
{
    connect(updateButton_, &QPushButton::clicked, this, &DiscEditor::updateAndExit);
    connect(exitButton_, &QPushButton::clicked, this, &DiscEditor::exitWithoutUpdate);
    connect(backButton_, &QPushButton::clicked, this, &DiscEditor::stepBack);
    connect(forwardButton_, &QPushButton::clicked, this, &DiscEditor::stepForward);
    connect(findProgramButton_, &QPushButton::clicked, this, &DiscEditor::findProgram);
    connect(findWorkDirButton_, &QPushButton::clicked, this, &DiscEditor::findWorkDir);
    connect(findAltProgramButton_, &QPushButton::clicked, this, &DiscEditor::findAltProgram);
    connect(classList_, &QComboBox::activated, this, &DiscEditor::classChosen);

    connect(mergeAction_, &QAction::triggered, this, &DiscEditor::mergeConflictCopy);
    connect(pasteAction_, &QAction::triggered, this, &DiscEditor::paste);
    connect(classesAction_, &QAction::triggered, this, &DiscEditor::showClasses);
    connect(deleteAction_, &QAction::triggered, this, &DiscEditor::deleteCd);
    connect(defaultDriveAction_, &QAction::triggered, this, &DiscEditor::chooseDefaultDrive);
    connect(tipsAction_, &QAction::triggered, this, &DiscEditor::editTips);
    connect(helpAction_, &QAction::triggered, this, &DiscEditor::showHelpContents);
    connect(aboutAction_, &QAction::triggered, this, &DiscEditor::showAbout);
    connect(lookUpAction_, &QAction::triggered, this, &DiscEditor::lookUpOnline);

    // "&Tips" is not in the menu; tips are maintained through this key.
    auto* tipsKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), this);
    tipsKey->setObjectName("TipsShortcut");
    connect(tipsKey, &QShortcut::activated, this, &DiscEditor::editTips);
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    helpKey->setObjectName("HelpShortcut");
    connect(helpKey, &QShortcut::activated, this, &DiscEditor::showHelpForFocus);

    client_->setMouseTracking(true);
    client_->installEventFilter(this);
    // The buttons and the fields the user types into show caption hints.
    std::vector<QWidget*> hinted{updateButton_, exitButton_};
    for (QLineEdit* field : form_->typedFields())
        hinted.push_back(field);
    for (QWidget* control : hinted) {
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }
    // Any other way text arrives (the context menu, the selection's middle
    // click) leaves no line break in a field either.
    for (QLineEdit* field : form_->typedFields()) {
        connect(field, &QLineEdit::textEdited, this, [field](const QString& text) {
            if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
                return;
            const int cursor = field->cursorPosition();
            field->setText(OneLine(text));
            field->setCursorPosition(std::min(cursor, static_cast<int>(field->text().size())));
        });
    }
}

bool DiscEditor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == client_) {
        // A move that a child passed on is not a move over the background.
        if (type == QEvent::MouseMove
            && !client_->childAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
            resetCaption();
        return false;
    }
    if (type == QEvent::MouseMove || type == QEvent::Enter)
        showCaptionHint(watched);
    // Ctrl+V and Shift+Insert paste as Edit, Paste does: on one line.
    if (type == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        paste();
        return true;
    }
    // A hidden editor can still be handed the focus: an activation that the
    // window system reports late passes it on from the field the user was in
    // to the next one. That is not the user entering the Command field.
    if (watched == commandField_ && type == QEvent::FocusIn && isVisible())
        commandFocusIn();
    if (watched == commandField_ && type == QEvent::FocusOut)
        commandFocusOut(static_cast<QFocusEvent*>(event)->reason());
    return false;
}

void DiscEditor::dragEnterEvent(QDragEnterEvent* event)
{
    if (FirstDroppedFile(event->mimeData()))
        event->acceptProposedAction();
}

void DiscEditor::dropEvent(QDropEvent* event)
{
    const std::optional<QString> path = FirstDroppedFile(event->mimeData());
    if (!path)
        return;
    event->acceptProposedAction();
    takeDroppedFile(*path);
}

void DiscEditor::closeEvent(QCloseEvent* event)
{
    if (!leaving_ && !mayLeaveWithoutUpdate()) {
        event->ignore();
        return;
    }
    event->accept();
    if (!leaving_)
        exitWithoutUpdate();
}

void DiscEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (program_.state.AboutMode)
        comeBackFromAbout();
}

DiscEditor* OpenEditor(Program& program)
{
    auto* editor = new DiscEditor(program);
    program.editorWindow = editor;
    editor->show();
    return editor;
}

} // namespace rivo
