/*
 * Constructs the main window around a Program that must outlive it.
 */
#include "RivoWindow.h"

RivoWindow::RivoWindow(Program& program, QWidget* parent) : QWidget(parent), program_(program)
{
    setObjectName("RIVO");
}
