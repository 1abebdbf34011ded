// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/HelpEngine.h"

#include <memory>
#include <string>
#include <vector>

class QString;
class QTextBrowser;
class QUrl;
class QWidget;

namespace rivo {

class HelpLinks;

// Shows "RIVO.HLP", an HTML document, in a help window of Rivo's own: looked
// up in the start directory first (the name matched without regard to case),
// then the copy shipped with the program. Links inside the document work;
// links to anything outside it are not followed, and nothing in it runs.
// Back and Forward (Alt+Left, Alt+Right) retrace the links followed; Esc and
// Ctrl+W close the window. Tab goes from Back and Forward into the text and
// there from link to link; Return follows the link selected; the arrow keys
// move a caret through the text, which a screen reader reads from.
class QtHelpEngine : public HelpEngine {
public:
    // The start directory, once the start-up has located it (useFolder);
    // until then only the shipped copy is shown.
    QtHelpEngine();
    explicit QtHelpEngine(std::string startDir);
    void useFolder(std::string startDir);
    ~QtHelpEngine() override;
    QtHelpEngine(const QtHelpEngine&) = delete;
    QtHelpEngine& operator=(const QtHelpEngine&) = delete;

    void showContents() override;
    // Shows the topic anchored with the context number (<a name="N">); a
    // number that names no topic shows the document from the top.
    void showTopic(int contextNumber) override;

    // The help window, nullptr until first shown.
    [[nodiscard]] QWidget* window() const;
    [[nodiscard]] QTextBrowser* browser() const { return browser_; }
    // Where the shown document was read from: a path in the start directory
    // or the shipped copy's resource path; "" when there was none.
    [[nodiscard]] const std::string& documentSource() const { return source_; }

private:
    void load();
    void build();
    // Scrolls to an anchor of the document, remembering where it was.
    void follow(const QString& anchor);
    // Scrolls to an anchor and puts the caret there.
    void showAnchor(const QString& anchor);
    void goBack();
    void goForward();
    // Loads the document and shows the window at the document's top.
    void present();
    // Follows a link the user clicked, or pressed through a screen reader.
    void followLink(const QUrl& url);

    std::string startDir_;
    std::unique_ptr<QWidget> window_;
    QTextBrowser* browser_ = nullptr;
    std::unique_ptr<HelpLinks> links_;
    std::string source_;
    std::vector<int> back_;      // scroll positions left by following links
    std::vector<int> forward_;   // and those left by going back
};

} // namespace rivo
