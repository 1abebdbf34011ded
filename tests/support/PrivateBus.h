// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Process.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A D-Bus daemon of the test's own, standing in for both the session and the
// system bus, with python3-dbusmock servers on it: the notification service
// from dbusmock's template, udisks2 built with busmock.py. Every wait is
// bounded; everything started is killed with the object.
class PrivateBus {
public:
    explicit PrivateBus(const std::filesystem::path& folder);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // False when dbus-daemon or python3-dbusmock is missing or did not start.
    [[nodiscard]] bool ready() const { return ready_; }
    // The variables that point a client at this bus as session and system bus.
    [[nodiscard]] std::map<std::string, std::string> environment() const;

    // The notification service; its calls are logged to notifications().
    // It answers GetCapabilities with `capabilities` (words apart by spaces),
    // else with the template's own list, which holds body-markup.
    bool startNotifications(const std::string& capabilities = "");
    [[nodiscard]] std::string notifications() const;
    // An empty udisks2 (the object manager alone); its calls are logged to udisksCalls().
    bool startUdisks();
    [[nodiscard]] std::string udisksCalls() const;
    // Ends every mock server (udisks2 going away), then, with restart, the
    // bus daemon too and starts it again at the same address; false when it
    // did not come back.
    void stopMocks();
    bool restart();
    // Runs busmock.py with these arguments on this bus; true when it succeeded.
    bool mock(const std::vector<std::string>& arguments) const;
    // What busmock.py with these arguments printed ("" when it failed).
    [[nodiscard]] std::string mockOutput(const std::vector<std::string>& arguments) const;

private:
    bool startDaemon();
    bool startMock(const std::vector<std::string>& arguments, const std::string& name, const std::string& bus);

    std::filesystem::path folder_;
    std::string address_;
    bool ready_ = false;
    std::unique_ptr<Process> daemon_;
    std::vector<std::unique_ptr<Process>> mocks_;
    mutable std::string lastOutput_;
};
