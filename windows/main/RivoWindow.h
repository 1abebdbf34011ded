#pragma once

#include <QWidget>

struct Program;

// RIVO, the main picture window.
class RivoWindow : public QWidget {
    Q_OBJECT
public:
    explicit RivoWindow(Program& program, QWidget* parent = nullptr);

private:
    Program& program_;
};
