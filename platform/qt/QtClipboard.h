/*
 * Clipboard text for callers that know only the Clipboard interface.
 */
#pragma once

#include "platform/Clipboard.h"

class QtClipboard : public Clipboard {
public:
    std::string text() override;
};
