#pragma once

// Writing an image as an S-record file, the form the tool reads firmware in.

#include <string>

#include "romsmith/firmware_image.h"
#include "romsmith/plug_list.h"
#include "win32/types.h"

namespace romsmith {

// Writes the image as S3 records of at most 16 bytes, then the plugs (when given) as records at
// 0xFF000000 and an S7 record. The number of data records + 1; 0 when the file cannot be written.
WORD ExportSrec(const std::string& path, CFirmwareImage& image, CPlugList* plugs);

}  // namespace romsmith
