// RIVOD, the disc entry editor: the window in which the user enters the
// database entry of the disc in the drive or changes an existing one, steps
// through the other entries and the class records, picks the default CD-ROM
// drive, and saves the database.
//
// How events flow: the main window creates the editor, and the start-up
// (RivodFields.cpp) runs inside the constructor, filling the fields from the
// shared DiscTable and the disc's identity before the window is first shown.
// From then on everything is a reaction to the user: the buttons and menus
// (RivodMenus.cpp) move between records with StoreFields / ShowFields and
// finally write RIVO.DAT through the core and end the program; the Find
// buttons, dropped files, pointer moves and the Command field's focus
// (RivodAids.cpp) only fill fields, change the caption or show tip 5. The
// event filter below routes pointer and focus events of the controls to
// those handlers. Only a successful write, "Exit w/o Update" or the title
// bar's close button end the program; a failed write leaves the editor open.

#include "RivodWindow.h"

#include "RivodLayout.h"
#include "windows/ControlBuilder.h"
#include "windows/Program.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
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

namespace {

template <typename T>
T* Child(QObject* parent, const char* name)
{
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT(child);
    return child;
}

[[nodiscard]] std::optional<QString> FirstDroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty() || !data->urls().first().isLocalFile())
        return std::nullopt;
    return data->urls().first().toLocalFile();
}

} // namespace

RivodWindow::RivodWindow(Program& program, QWidget* parent)
    : QWidget(parent), program_(program), classList_(program.state.DiscTable)
{
    buildWindow();
    connectEvents();
    RunStartup();
}

void RivodWindow::buildWindow()
{
    setObjectName("RIVOD");
    setWindowTitle("Rivo Disk Entry");
    // A fixed single border: title bar with minimise and close, no maximise.
    // Closing from the title bar leaves without saving.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(RivodDefaultFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, WindowGrey);
    setPalette(palette);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(this);
    bar->setObjectName("MenuBar");
    BuildRivodMenus(bar);
    layout->setMenuBar(bar);

    client_ = new QWidget(this);
    client_->setObjectName("Client");
    client_->setFixedSize(TwipsToPixels(ClientWidth), TwipsToPixels(ClientHeight));
    layout->addWidget(client_);
    BuildControls(client_, RivodControls());

    setFixedSize(client_->width(), bar->sizeHint().height() + client_->height());
    move(TwipsToPixels(ClientLeft), TwipsToPixels(ClientTop));

    Text1 = Child<QLineEdit>(client_, "Text1");
    Text2 = Child<QLineEdit>(client_, "Text2");
    Text3 = Child<QLineEdit>(client_, "Text3");
    Text4 = Child<QLineEdit>(client_, "Text4");
    Text5 = Child<QLineEdit>(client_, "Text5");
    Text6 = Child<QLineEdit>(client_, "Text6");
    Text7 = Child<QLineEdit>(client_, "Text7");
    Combo1 = Child<QComboBox>(client_, "Combo1");
    Command1 = Child<QPushButton>(client_, "Command1");
    Command2 = Child<QPushButton>(client_, "Command2");
    Command3 = Child<QPushButton>(client_, "Command3");
    Command4 = Child<QPushButton>(client_, "Command4");
    Command5 = Child<QPushButton>(client_, "Command5");
    Command6 = Child<QPushButton>(client_, "Command6");
    Command7 = Child<QPushButton>(client_, "Command7");
    Label1 = Child<QLabel>(client_, "Label1");
    Label4 = Child<QLabel>(client_, "Label4");
    mPaste = Child<QAction>(bar, "mPaste");
    mClass = Child<QAction>(bar, "mClass");
    mDelete = Child<QAction>(bar, "mDelete");
    mSetup = Child<QAction>(bar, "mSetup");
    mTips = Child<QAction>(bar, "mTips");
    mhelp = Child<QAction>(bar, "mhelp");
    mAbout = Child<QAction>(bar, "mAbout");
}

void RivodWindow::connectEvents()
{
    connect(Command3, &QPushButton::clicked, this, [this] { UpdateAndExit(); });
    connect(Command4, &QPushButton::clicked, this, [this] { ExitWithoutUpdate(); });
    connect(Command5, &QPushButton::clicked, this, [this] { StepBack(); });
    connect(Command6, &QPushButton::clicked, this, [this] { StepForward(); });
    connect(Command1, &QPushButton::clicked, this, [this] { FindProgram(); });
    connect(Command2, &QPushButton::clicked, this, [this] { FindWorkDir(); });
    connect(Command7, &QPushButton::clicked, this, [this] { FindAltProgram(); });
    connect(Combo1, &QComboBox::activated, this, [this](int position) { classChosen(position); });

    connect(mPaste, &QAction::triggered, this, [this] { Paste(); });
    connect(mClass, &QAction::triggered, this, [this] { ShowClasses(); });
    connect(mDelete, &QAction::triggered, this, [this] { DeleteCd(); });
    connect(mSetup, &QAction::triggered, this, [this] { ChooseDefaultDrive(); });
    connect(mTips, &QAction::triggered, this, [this] { EditTips(); });
    connect(mhelp, &QAction::triggered, this, [this] { ShowHelpContents(); });
    connect(mAbout, &QAction::triggered, this, [this] { ShowAbout(); });

    // "&Tips" is not in the menu; tips are maintained through this key.
    auto* tipsKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), this);
    tipsKey->setObjectName("TipsShortcut");
    connect(tipsKey, &QShortcut::activated, this, [this] { EditTips(); });
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    helpKey->setObjectName("HelpShortcut");
    connect(helpKey, &QShortcut::activated, this, [this] { ShowHelpForFocus(); });

    client_->setMouseTracking(true);
    client_->installEventFilter(this);
    for (QWidget* control : {static_cast<QWidget*>(Command3), static_cast<QWidget*>(Command4),
                             static_cast<QWidget*>(Text2), static_cast<QWidget*>(Text3),
                             static_cast<QWidget*>(Text4), static_cast<QWidget*>(Text7)}) {
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }
}

bool RivodWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == client_) {
        // A move that a child passed on is not a move over the background.
        if (type == QEvent::MouseMove
            && !client_->childAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
            ResetCaption();
        return false;
    }
    if (type == QEvent::MouseMove || type == QEvent::Enter)
        ShowCaptionHint(watched);
    // A hidden editor can still be handed the focus: an activation that the
    // window system reports late passes it on from the field the user was in
    // to the next one. That is not the user entering the Command field.
    if (watched == Text3 && type == QEvent::FocusIn && isVisible())
        CommandFocusIn();
    if (watched == Text3 && type == QEvent::FocusOut)
        CommandFocusOut(static_cast<QFocusEvent*>(event)->reason());
    return false;
}

void RivodWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (FirstDroppedFile(event->mimeData()))
        event->acceptProposedAction();
}

void RivodWindow::dropEvent(QDropEvent* event)
{
    const std::optional<QString> path = FirstDroppedFile(event->mimeData());
    if (!path)
        return;
    event->acceptProposedAction();
    TakeDroppedFile(*path);
}

void RivodWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (!leaving_)
        ExitWithoutUpdate();
}

void RivodWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (focusBeforeAbout_)
        focusBeforeAbout_->setFocus();
    focusBeforeAbout_ = nullptr;
}

RivodWindow* OpenEditor(Program& program)
{
    auto* editor = new RivodWindow(program);
    program.editorWindow = editor;
    editor->show();
    return editor;
}
