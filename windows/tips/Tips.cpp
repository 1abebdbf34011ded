#include "Tips.h"

// Placeholder until the tips window lands: every tip answers OK unseen.
struct Tips::Impl {};

Tips::Tips(SharedState&, Services&, std::string) : impl_(new Impl) {}
Tips::~Tips() { delete impl_; }
int Tips::ShowTip(int, int) { return Ok; }
void Tips::setCaller(QWidget*) {}
void Tips::hideWindow() {}
void Tips::destroyWindow() {}
QWidget* Tips::window() const { return nullptr; }
