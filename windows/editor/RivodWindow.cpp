#include "RivodWindow.h"

#include "windows/Program.h"

RivodWindow::RivodWindow(Program& program, QWidget* parent) : QWidget(parent), program_(program)
{
    setObjectName("RIVOD");
}

RivodWindow* OpenEditor(Program& program)
{
    auto* editor = new RivodWindow(program);
    program.editorWindow = editor;
    editor->show();
    return editor;
}
