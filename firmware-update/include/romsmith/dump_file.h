#pragma once

// Text dump files (.dmp): a firmware image in a form a person can read and edit.

#include <cstdio>
#include <ostream>
#include <string>

#include "romsmith/firmware_image.h"
#include "win32/types.h"

namespace romsmith {

// Text dump: one line "address: wwww,wwww,..." per piece of at most 16 bytes, the bytes as
// little-endian 16-bit words. The number of lines, 0 when the file cannot be written.
WORD ExportDump(const std::string& path, CFirmwareImage& image);

// Reads a text dump into the image; also takes blank and comment lines and fill lines
// "start-end: words". The number of lines read, 0 at the first bad line (reported on
// `diagnostics`, the standard output by default).
WORD ReadDump(const std::string& path, CFirmwareImage& image);
WORD ReadDump(std::FILE* file, CFirmwareImage& image, std::ostream& diagnostics);

}  // namespace romsmith
