#pragma once

#include "platform/HelpEngine.h"

#include <string>

// Shows "RIVO.HLP", an HTML document, in a help window of Rivo's own: looked
// up in the start directory first, then among the installed data.
class QtHelpEngine : public HelpEngine {
public:
    explicit QtHelpEngine(const std::string& startDir);
    ~QtHelpEngine() override;
    void showContents() override;
    void showTopic(int contextNumber) override;

private:
    const std::string& startDir_;
};
