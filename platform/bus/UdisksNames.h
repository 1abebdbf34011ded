// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace rivo {

// udisks2's names on the bus: its service, its object manager's path, the
// interfaces Rivo uses.
namespace Udisks2 {

inline constexpr const char* Service = "org.freedesktop.UDisks2";
inline constexpr const char* Root = "/org/freedesktop/UDisks2";
inline constexpr const char* DriveInterface = "org.freedesktop.UDisks2.Drive";
inline constexpr const char* BlockInterface = "org.freedesktop.UDisks2.Block";
inline constexpr const char* FilesystemInterface = "org.freedesktop.UDisks2.Filesystem";
inline constexpr const char* LoopInterface = "org.freedesktop.UDisks2.Loop";

} // namespace Udisks2

// The names of the D-Bus errors udisks2 answers with, as its own error
// domain names them; a caller that acts on a kind of failure compares these,
// never the words of the message.
namespace UdisksError {

inline constexpr const char* Failed = "org.freedesktop.UDisks2.Error.Failed";
inline constexpr const char* Cancelled = "org.freedesktop.UDisks2.Error.Cancelled";
inline constexpr const char* AlreadyCancelled = "org.freedesktop.UDisks2.Error.AlreadyCancelled";
inline constexpr const char* NotAuthorized = "org.freedesktop.UDisks2.Error.NotAuthorized";
inline constexpr const char* NotAuthorizedCanObtain = "org.freedesktop.UDisks2.Error.NotAuthorizedCanObtain";
inline constexpr const char* NotAuthorizedDismissed = "org.freedesktop.UDisks2.Error.NotAuthorizedDismissed";
inline constexpr const char* AlreadyMounted = "org.freedesktop.UDisks2.Error.AlreadyMounted";
inline constexpr const char* NotMounted = "org.freedesktop.UDisks2.Error.NotMounted";
inline constexpr const char* OptionNotPermitted = "org.freedesktop.UDisks2.Error.OptionNotPermitted";
inline constexpr const char* MountedByOtherUser = "org.freedesktop.UDisks2.Error.MountedByOtherUser";
inline constexpr const char* AlreadyUnmounting = "org.freedesktop.UDisks2.Error.AlreadyUnmounting";
inline constexpr const char* NotSupported = "org.freedesktop.UDisks2.Error.NotSupported";
inline constexpr const char* Timedout = "org.freedesktop.UDisks2.Error.Timedout";
inline constexpr const char* WouldWakeup = "org.freedesktop.UDisks2.Error.WouldWakeup";
inline constexpr const char* DeviceBusy = "org.freedesktop.UDisks2.Error.DeviceBusy";

} // namespace UdisksError

} // namespace rivo
