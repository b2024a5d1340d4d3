// The game binary as a player starts it, run as a child process: a warm start
// (a save past the tutorial, consent given in an earlier run) to the first
// frame of the town map, beside a run that only prints `--help`; and the
// process's peak resident memory on the map with the null and the software
// backend, read from the child's rusage when it is reaped. The shared
// libraries the binary loads before `main` are counted with ldd.

#include "bench/BenchFixtureSave.h"
#include "bench/BenchRatio.h"

#include "engine/io/IoResult.h"
#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kClock = "2026-07-01T09:00:00Z";

// The first start on this data: consent given, then the map reached.
constexpr const char* kFirstStart = R"(wait 4
expect-scene 1
wait 3
tap-name Accept
expect-scene 2
wait 2
quit
)";

constexpr const char* kToFirstFrame = R"(expect-scene 2
frames 1
quit
)";

// A few seconds on the map under the start's windows; a backend that draws
// draws one frame (the null backend has no pixels to take).
std::string OnTheMap(const std::filesystem::path& picture, bool drawn) {
    const std::string shot =
        drawn ? "layout-off\nscreenshot " + picture.string() + "\n" : std::string();
    return "expect-scene 2\nwait 3\n" + shot + "wait 1\nquit\n";
}

// The binary built with this bench, or another one to compare with
// (LANTERNHALL_START_BENCH_GAME=/path/to/lanternhall).
std::string Game() {
    const char* other = std::getenv("LANTERNHALL_START_BENCH_GAME");
    return other != nullptr && *other != '\0' ? std::string(other) : LANTERNHALL_BENCH_GAME;
}

struct Child {
    bool ok = false;
    double seconds = 0.0;
    long peakKb = 0;
    std::string error;
};

Child Run(const std::vector<std::string>& args) {
    Child out;
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        out.error = "cannot start " + args[0];
        return out;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        out.error = "lost the child";
        return out;
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.peakKb = usage.ru_maxrss;
    out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!out.ok) {
        out.error = args[0] + " ended with status " + std::to_string(status);
    }
    return out;
}

// A data folder with the fixture player (three stars, the tutorial done) who
// has started the game once; removed at exit.
class WarmData {
public:
    WarmData()
        : folder_(std::filesystem::temp_directory_path() /
                  ("lanternhall-startbench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        error_ = bench::PlaceFixtureSave(LANTERNHALL_BENCH_DATA_DIR, folder_, "video_packs.json");
        if (error_.empty()) {
            Child first = Play(kFirstStart, "null");
            if (!first.ok) {
                error_ = "the first start failed: " + first.error;
            }
        }
    }
    ~WarmData() { std::filesystem::remove_all(folder_); }

    const std::string& error() const { return error_; }

    const std::filesystem::path& folder() const { return folder_; }

    Child Play(const std::string& script, const std::string& video) {
        const std::filesystem::path file = folder_ / "run.txt";
        std::ofstream(file) << script;
        return Run({Game(), "--headless", "--video", video, "--size", "1920x1080", "--audio",
                    "null", "--clock", kClock, "--log-level", "error", "--data-dir",
                    folder_.string(), "--script", file.string()});
    }

private:
    std::filesystem::path folder_;
    std::string error_;
};

WarmData& Data() {
    static WarmData data;
    return data;
}

void Report(benchmark::State& state, const Child& child) {
    if (!child.ok) {
        state.SkipWithError(child.error.c_str());
        return;
    }
    state.SetIterationTime(child.seconds);
}

void BM_HelpRun(benchmark::State& state) {
    for (auto _ : state) {
        Report(state, Run({Game(), "--help"}));
    }
}
BENCHMARK(BM_HelpRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_WarmStartToMapFrame(benchmark::State& state) {
    if (!Data().error().empty()) {
        state.SkipWithError(Data().error().c_str());
        return;
    }
    for (auto _ : state) {
        Report(state, Data().Play(kToFirstFrame, "null"));
    }
}
BENCHMARK(BM_WarmStartToMapFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The peak of a run on the map, in MB, against the goal for its backend.
void PeakOnMap(benchmark::State& state, const char* video, double goalMb) {
    if (!Data().error().empty()) {
        state.SkipWithError(Data().error().c_str());
        return;
    }
    long peakKb = 0;
    for (auto _ : state) {
        Child child = Data().Play(
            OnTheMap(Data().folder() / "peak.png", std::string(video) != "null"), video);
        Report(state, child);
        peakKb = std::max(peakKb, child.peakKb);
    }
    const double mb = static_cast<double>(peakKb) / 1024.0;
    state.counters["peak_mb"] = mb;
    state.counters["vs_goal"] = mb / goalMb;
}
void BM_PeakOnMapNull(benchmark::State& state) {
    PeakOnMap(state, "null", 100.0);
}
void BM_PeakOnMapSoftware(benchmark::State& state) {
    PeakOnMap(state, "software", 150.0);
}
BENCHMARK(BM_PeakOnMapNull)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PeakOnMapSoftware)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// Shared libraries the loader maps before `main`, as ldd lists them.
void BM_LibrariesAtStart(benchmark::State& state) {
    int count = -1;
    for (auto _ : state) {
        const std::string command = "ldd '" + Game() + "' 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) {
            state.SkipWithError("cannot run ldd");
            return;
        }
        count = 0;
        char line[1024];
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            ++count;
        }
        ::pclose(pipe);
    }
    state.counters["libraries"] = count;
    state.counters["vs_75"] = count / 75.0;
}
BENCHMARK(BM_LibrariesAtStart)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {
            {"warm_start_vs_help", "BM_WarmStartToMapFrame", "BM_HelpRun", 0.0, 6.0, {}},
            bench::Ratio::ToBudget("warm_start_vs_200ms", "BM_WarmStartToMapFrame", 200e6, 1.0),
            bench::Ratio::FromCounter("peak_memory_null_vs_100MB", "BM_PeakOnMapNull", "vs_goal",
                                      1.0),
            bench::Ratio::FromCounter("peak_memory_software_vs_150MB", "BM_PeakOnMapSoftware",
                                      "vs_goal", 1.0),
            bench::Ratio::FromCounter("libraries_at_start_vs_75", "BM_LibrariesAtStart", "vs_75",
                                      1.0),
        });
}
