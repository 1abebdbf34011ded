// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for the start-up figure: a lean Qt Widgets program that
// shows Rivo's 356x232 picture with one bold label and ends once the window
// has been painted. It does no more than that needs: the picture is read
// from its file as a BMP (no resource to uncompress, no format detection),
// events are let through only until the first paint (no event loop), and it
// ends at once, running no destructors.
#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>

namespace {

bool painted = false;

class PictureWindow : public QWidget {
public:
    PictureWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        QImageReader reader(QStringLiteral(RIVO_PICTURE), "bmp");
        reader.setAutoDetectImageFormat(false);
        picture_ = QPixmap::fromImage(reader.read());
        setFixedSize(356, 232);
        auto* label = new QLabel(QStringLiteral("Rivo"), this);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        label->move(16, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).drawPixmap(0, 0, picture_);
        painted = true;
    }

private:
    QPixmap picture_;
};

} // namespace

int main(int argc, char** argv)
{
    auto* app = new QApplication(argc, argv);
    auto* window = new PictureWindow;
    window->show();
    // The label is painted in the same pass as the window, after it.
    while (!painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    (void)app;
    std::_Exit(0);
}
