// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for the start-up figure: a bare Qt Widgets program that
// shows Rivo's 356x232 picture with one bold label and ends once the window
// has been painted, the way any small Qt program would, with nothing tuned.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace {

class PictureWindow : public QWidget {
public:
    PictureWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), picture_(":/bench/rivo.bmp")
    {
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
        if (!painted_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    QPixmap picture_;
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    PictureWindow window;
    window.show();
    return QApplication::exec();
}
