// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace rivo {

// What the program's argument names. Desktops hand a disc handler a device,
// a mount folder, an image file or a file:// / cdda:// URI of one of these;
// a person types a drive letter. The text alone is read here: only a URI or
// a text holding a '/' is taken for a path; the rest is a drive argument,
// whose rule (IsDataModeArgument) ResolveArgument keeps for a word that is
// neither a drive letter (DriveLetterNamed) nor a name that exists.
enum class ArgumentForm {
    DriveLetter, // the text is the drive argument as it stands (empty: audio mode)
    Path,        // a native path to look at: device, folder or image
    AudioPath,   // a native path of an audio disc (cdda://)
    Invalid,     // a URI that names no disc here; `problem` says why
};

struct DesktopArgument {
    ArgumentForm form = ArgumentForm::DriveLetter;
    std::string path;     // Path, AudioPath: the decoded native path
    std::string problem;  // Invalid: a sentence for the user

    bool operator==(const DesktopArgument&) const = default;
};

[[nodiscard]] DesktopArgument ParseDesktopArgument(const std::string& text);

// The drive a text names as a letter alone, "E", "e", "E:" or "e:\\": the
// letter as typed; nullopt for any other text. Such a text names the drive
// everywhere, whatever files are named so.
[[nodiscard]] std::optional<char> DriveLetterNamed(const std::string& text);

// "%20" and the like turned into their bytes; false for a broken escape or
// an escaped NUL, which no path may hold.
[[nodiscard]] bool PercentDecode(const std::string& text, std::string& decoded);

} // namespace rivo
