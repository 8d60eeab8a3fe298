#pragma once

// Line-by-line reading of the tool's text files, shared by the S-record and dump readers.

#include <cstddef>
#include <cstdio>
#include <string_view>
#include <vector>

namespace romsmith {

// Reads a text file line by line as the tool's platform does in text mode: a line ends at a line
// feed, and a carriage return right before it is not part of the line. The last line need not
// end with a line feed.
class LineReader {
  public:
    enum class Status { kLine, kTooLong, kEnd };

    LineReader(std::FILE* file, std::size_t maxLength);

    // The line stays valid until the next call.
    Status Next(std::string_view& line);

  private:
    bool Fill();

    std::FILE* file_;
    std::size_t maxLength_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
};

}  // namespace romsmith
