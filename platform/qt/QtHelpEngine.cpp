#include "QtHelpEngine.h"

// Placeholder until the help viewer lands.
QtHelpEngine::QtHelpEngine(const std::string& startDir) : startDir_(startDir) {}
QtHelpEngine::~QtHelpEngine() = default;
void QtHelpEngine::showContents() {}
void QtHelpEngine::showTopic(int) {}
