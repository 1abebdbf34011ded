// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QTextBrowser;
class QWidget;

namespace rivo {

// The links of the help text, each read by assistive technologies as a link
// of its own, named by its text, after the help window's controls: pressing
// one follows it, focusing one selects it in the text (where Tab moves from
// link to link and Return follows the selected one), and a link Tab selects
// is told to them as focused. The text itself is read through its text
// interface (HelpTextReading.h).
class HelpLinks {
public:
    struct Link {
        int start = 0;   // character positions in the document
        int end = 0;
        QUrl target;
        QString text;
    };

    // `follow` is what a press on a link does.
    HelpLinks(QWidget* window, QTextBrowser* browser, std::function<void(const QUrl&)> follow);
    ~HelpLinks();
    HelpLinks(const HelpLinks&) = delete;
    HelpLinks& operator=(const HelpLinks&) = delete;

    // Reads the links of the document the browser shows now.
    void documentChanged();

    [[nodiscard]] const std::vector<Link>& links() const { return links_; }
    void follow(int index) const;
    void select(int index) const;

    struct Interfaces;

private:
    void announceSelectedLink();
    class TabWatch;

    QWidget* window_;
    QTextBrowser* browser_;
    std::function<void(const QUrl&)> follow_;
    std::vector<Link> links_;
    std::vector<unsigned> ids_;   // the links' accessible interfaces
    int announced_ = -1;          // the link last told of as focused
    std::unique_ptr<TabWatch> tabWatch_;
};

} // namespace rivo
