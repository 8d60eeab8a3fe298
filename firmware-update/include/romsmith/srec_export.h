#pragma once

#include <win32/types.h>

#include <string>

#include "romsmith/firmware_image.h"
#include "romsmith/plug_list.h"

namespace romsmith {

// Writes the image as S3 records of at most 16 bytes, then the plugs (when given) as records at
// 0xFF000000 and an S7 record. The number of data records + 1; 0 when the file cannot be written.
WORD ExportSrec(const std::string& path, CFirmwareImage& image, CPlugList* plugs);

}  // namespace romsmith
