#pragma once

#include <QWidget>

struct Program;

// RIVOD, the disc entry editor.
class RivodWindow : public QWidget {
    Q_OBJECT
public:
    explicit RivodWindow(Program& program, QWidget* parent = nullptr);

private:
    Program& program_;
};

// Creates the editor (its start-up runs while it is created) and shows it.
RivodWindow* OpenEditor(Program& program);
