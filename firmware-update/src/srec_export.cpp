/*
 * Writes an image as S-record text: S3 records of up to 16 data bytes, then one S3 record for each
 * plug at a reserved address, and last the S7 record with the execution address. Records gather in
 * a buffer that RecordWriter writes out in blocks, so Finish has to run before the file is closed.
 * A failed open, write or close gives 0.
 */
#include "romsmith/srec_export.h"

#include <array>
#include <cstdio>

#include "romsmith/text_helpers.h"
#include "win32/shell_side.h"

namespace romsmith {

namespace {

constexpr WORD kRecordBytes = 16;
constexpr DWORD kPlugAddress = 0xFF000000;
constexpr std::size_t kFlushSize = 64 * 1024;

void PutLittleEndian(BYTE* out, DWORD value) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<BYTE>(value >> (8 * i));
    }
}

class RecordWriter {
  public:
    explicit RecordWriter(std::FILE* file) : file_(file) { text_.reserve(kFlushSize + 64); }

    void Put(const std::string& record) {
        text_ += record;
        text_ += "\r\n";
        if (text_.size() >= kFlushSize) {
            Flush();
        }
    }

    bool Finish() {
        Flush();
        return ok_;
    }

  private:
    void Flush() {
        // After one failed write ok_ stays false and later writes are skipped, but the text is
        // still cleared so that the buffer does not grow.
        ok_ = ok_ && std::fwrite(text_.data(), 1, text_.size(), file_) == text_.size();
        text_.clear();
    }

    std::FILE* file_;
    std::string text_;
    bool ok_ = true;
};

}  // namespace

WORD ExportSrec(const std::string& path, CFirmwareImage& image, CPlugList* plugs) {
    std::FILE* file = std::fopen(hvw::win32::HostPathOf(path).c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    RecordWriter writer(file);
    std::string record;
    std::array<BYTE, kRecordBytes> bytes{};
    WORD records = 0;
    DWORD start = 0;
    WORD length = 0;
    image.Rewind();
    while (image.NextChunk(bytes.data(), &start, &length, kRecordBytes, 0)) {
        BuildS3Record(record, std::span<const BYTE>(bytes.data(), length), start);
        writer.Put(record);
        ++records;
    }
    if (plugs != nullptr) {
        plugs->Rewind();
        while (const PlugRecord* plug = plugs->Next()) {
            std::array<BYTE, 12> values{};
            // The order code, target, length is the one ParseDataRecord reads back.
            PutLittleEndian(&values[0], plug->code);
            PutLittleEndian(&values[4], plug->target);
            PutLittleEndian(&values[8], plug->length);
            BuildS3Record(record, values, kPlugAddress);
            writer.Put(record);
        }
    }
    // An S3 record without data reads as the S7 record: its count and checksum fit both.
    BuildS3Record(record, {}, image.HasExecutionAddress() ? image.ExecutionAddress() : 0);
    record[1] = '7';
    writer.Put(record);
    const bool written = writer.Finish();
    // The close comes first in the condition so that it also runs after a failed write.
    if (std::fclose(file) != 0 || !written) {
        return 0;
    }
    // The added one is the S7 record; plug records are not counted.
    return static_cast<WORD>(records + 1);
}

}  // namespace romsmith
