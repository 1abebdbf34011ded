#pragma once

#include <string>

// The files shipped inside the program: the default database, the default
// tips, the help document and the pictures, by name ("RIVO.DAT").
// "" when no such file is shipped.
[[nodiscard]] std::string ShippedFile(const std::string& name);

// The resource path of a shipped file, for Qt classes that load by path.
[[nodiscard]] std::string ShippedFilePath(const std::string& name);
