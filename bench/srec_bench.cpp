// Loading and exporting the largest S-record image the paged image takes, beside srec_cat
// reading and writing the same file as a whole process in the same run.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "romsmith/firmware_image.h"
#include "romsmith/firmware_info.h"
#include "romsmith/plug_list.h"
#include "romsmith/srec_export.h"

// Times S-record loading and export in this process against srec_cat started as a child on the
// same input. The first use of ImageFile writes one pseudo-random image to a temporary folder,
// which the cases then share; exports overwrite a second file beside it, and the folder goes at
// exit. RunQuietly starts the child and turns its outcome into a status, which the srec_cat cases
// check in each iteration. The child is handed environ, so it runs with this process's
// environment.
extern char** environ;

namespace {

using romsmith::CFirmwareImage;

// One image file for the whole run: 100 pages of 2048 bytes, written as 16-byte S3 records.
class ImageFile {
  public:
    // Built on the first call and kept until exit. Benchmarks call it ahead of their loops, so
    // writing the image is not timed.
    static const ImageFile& Get() {
        static const ImageFile file;
        return file;
    }

    ~ImageFile() { std::filesystem::remove_all(folder_); }

    std::string Input() const { return (folder_ / "image.hex").string(); }
    std::string Output() const { return (folder_ / "out.hex").string(); }
    std::size_t Bytes() const { return bytes_; }
    // The size of the S-record text, which is larger than the Bytes() it encodes.
    std::size_t FileBytes() const { return std::filesystem::file_size(Input()); }

  private:
    ImageFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "srec-bench-XXXXXX").string();
        // mkdtemp writes the unique suffix over the six X's in place, so the pattern must be a
        // writable string.
        folder_ = ::mkdtemp(pattern.data());
        CFirmwareImage image;
        std::vector<BYTE> page(CFirmwareImage::kPageSize);
        // A fixed seed gives the same image in every run, which keeps results comparable.
        unsigned state = 1;
        for (WORD p = 0; p < CFirmwareImage::kAppendPageLimit; ++p) {
            for (BYTE& b : page) {
                state = state * 1103515245u + 12345u;
                // Takes bits 16 to 23, because the low bits of such a generator repeat after short
                // periods.
                b = static_cast<BYTE>(state >> 16);
            }
            // Pages follow one another without gaps: page 0 at 0x10000, page 1 at 0x10800, page 99
            // at 0x41800.
            image.Append(page.data(), 0x10000 + p * CFirmwareImage::kPageSize,
                         static_cast<WORD>(page.size()));
        }
        image.SetExecutionAddress(0x10000);
        // 100 pages of 2048 bytes make 204,800; widening the first factor makes the multiplication
        // run in size_t.
        bytes_ = std::size_t{CFirmwareImage::kAppendPageLimit} * CFirmwareImage::kPageSize;
        romsmith::ExportSrec(Input(), image, nullptr);
    }

    std::filesystem::path folder_;
    std::size_t bytes_ = 0;
};

// Runs a program to its end with its output discarded; its exit status, or -1.
int RunQuietly(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        // posix_spawnp takes pointers to non-const char. They borrow the strings in args, which
        // outlive the call.
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // Released before the result is tested, so the failure path frees it too.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    // A child ended by a signal has no exit status and counts as -1, like one that never started.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

bool HaveSrecCat() {
    // Probed once and remembered, so later cases start no extra process.
    static const bool found = RunQuietly({"srec_cat", "-version"}) == 0;
    return found;
}

void CountBytes(benchmark::State& state) {
    // Every case is credited with the input file's size per iteration, exports included, so the
    // rates share one base.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(ImageFile::Get().FileBytes()));
    state.counters["image_bytes"] = static_cast<double>(ImageFile::Get().Bytes());
}

void RomsmithLoad(benchmark::State& state) {
    const ImageFile& file = ImageFile::Get();
    CFirmwareImage image;
    romsmith::CPlugList plugs;
    romsmith::CFirmwareInfo info;
    for (auto _ : state) {
        // Each load starts from an empty image rather than adding pages to those of the previous
        // pass.
        image.Clear();
        const WORD lines = info.LoadFromFile(file.Input(), &image, &plugs);
        if (lines == 0) {
            state.SkipWithError("the image did not load");
            return;
        }
        benchmark::DoNotOptimize(lines);
    }
    CountBytes(state);
}

void RomsmithExport(benchmark::State& state) {
    const ImageFile& file = ImageFile::Get();
    CFirmwareImage image;
    romsmith::CFirmwareInfo info;
    // Loaded once outside the loop, so only the export is timed.
    info.LoadFromFile(file.Input(), &image, nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(romsmith::ExportSrec(file.Output(), image, nullptr));
    }
    CountBytes(state);
}

void RomsmithLoadAndExport(benchmark::State& state) {
    const ImageFile& file = ImageFile::Get();
    CFirmwareImage image;
    romsmith::CFirmwareInfo info;
    // Times both steps together, to match srec_cat, which reads and writes in one process run.
    for (auto _ : state) {
        image.Clear();
        info.LoadFromFile(file.Input(), &image, nullptr);
        benchmark::DoNotOptimize(romsmith::ExportSrec(file.Output(), image, nullptr));
    }
    CountBytes(state);
}

void RunSrecCat(benchmark::State& state, const std::vector<std::string>& args) {
    // Tested before the loop, so a machine without the tool reports a skipped case rather than a
    // failed one.
    if (!HaveSrecCat()) {
        state.SkipWithError("srec_cat is not on PATH (Debian package srecord): case skipped");
        return;
    }
    for (auto _ : state) {
        // The time includes starting the process and waiting for its end.
        if (RunQuietly(args) != 0) {
            state.SkipWithError("srec_cat failed");
            return;
        }
    }
    CountBytes(state);
}

// Reading alone: the whole file is read and parsed, the crop leaves nothing to write.
void SrecCatLoad(benchmark::State& state) {
    const ImageFile& file = ImageFile::Get();
    RunSrecCat(state, {"srec_cat", file.Input(), "-crop", "0", "0", "-o", "/dev/null"});
}

void SrecCatLoadAndExport(benchmark::State& state) {
    const ImageFile& file = ImageFile::Get();
    // Sixteen data bytes per record, as in the input, so both sides write records of the same
    // length.
    RunSrecCat(state, {"srec_cat", file.Input(), "-o", file.Output(), "-obs=16"});
}

}  // namespace

// Wall-clock time, because the work of a child process does not appear in this process's CPU time;
// the in-process cases use it too so that the figures compare.
BENCHMARK(RomsmithLoad)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SrecCatLoad)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RomsmithExport)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RomsmithLoadAndExport)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SrecCatLoadAndExport)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
