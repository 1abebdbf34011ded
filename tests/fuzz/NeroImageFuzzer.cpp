// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Nero images on any bytes, written as a file and read whole: an image is a
// disc or a problem saying where, and its data track reads only inside
// itself.
#include "DiscTableCheck.h"

#include "disc/NeroImage.h"

using namespace rivo;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static const ScratchFolder folder;
    CheckDiscTable(ReadNeroImage(folder.write("disc.nrg", BytesOf(data, size))));
    return 0;
}
