// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for the start-up figure: a lean Qt Widgets program that
// shows Rivo's 356x232 picture with one bold label and ends once the window
// has been painted. It does no more than that needs: the picture is read
// from its file as a BMP (no resource to uncompress, no format detection),
// events are let through only until the first paint (no event loop), and it
// ends at once, running no destructors.
//
// With --title-labels it shows instead the five labels the title window
// shows on a known disc, with their texts, fonts, colours and places: the
// same drawing, as a bare program does it.
#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

bool painted = false;

struct TitleLabel {
    const char* text;
    const char* family;
    int pixels;
    QColor colour;
    QRect place;
    bool framed;
};

// The title window's labels, front to back, for the disc "Game".
const TitleLabel TitleLabels[] = {
    {"Click To Edit Disk", "Liberation Sans", 13, QColor(0, 0, 0), QRect(280, 8, 65, 33), true},
    {"Version 1.0", "Liberation Sans", 16, QColor(0, 0, 255), QRect(152, 24, 113, 17), false},
    {"Copyright \u00a9 2026 The Rivo developers", "Liberation Sans", 16, QColor(0, 128, 0), QRect(16, 160, 329, 25), false},
    {"Rivo", "Liberation Serif", 40, QColor(0, 0, 192), QRect(16, 8, 145, 41), false},
    {"Game", "Liberation Sans", 16, QColor(255, 255, 255), QRect(24, 48, 313, 41), false},
};

class PictureWindow : public QWidget {
public:
    explicit PictureWindow(bool titleLabels) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        QImageReader reader(QStringLiteral(RIVO_PICTURE), "bmp");
        reader.setAutoDetectImageFormat(false);
        picture_ = QPixmap::fromImage(reader.read());
        setFixedSize(356, 232);
        if (!titleLabels) {
            auto* label = new QLabel(QStringLiteral("Rivo"), this);
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
            label->move(16, 8);
            return;
        }
        // Created back to front, so that the first lies in front.
        for (auto it = std::rbegin(TitleLabels); it != std::rend(TitleLabels); ++it) {
            auto* label = new QLabel(QString::fromUtf8(it->text), this);
            QFont font(QString::fromLatin1(it->family));
            font.setPixelSize(it->pixels);
            font.setBold(true);
            label->setFont(font);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, it->colour);
            label->setPalette(palette);
            label->setWordWrap(true);
            if (it->framed)
                label->setFrameShape(QFrame::Box);
            label->setGeometry(it->place);
        }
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
    auto* window = new PictureWindow(argc > 1 && std::strcmp(argv[1], "--title-labels") == 0);
    window->show();
    // The label is painted in the same pass as the window, after it.
    while (!painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    (void)app;
    std::_Exit(0);
}
