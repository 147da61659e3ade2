// Renders the game's sounds and writes them as MP3, or checks a folder of them.
//
//   qm_sound_tool --out <folder> [--only <name>]...   render and encode (in parallel)
//   qm_sound_tool --check <folder> [--report <file>]  decode every file, verify it, write a table
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Catalog.h"
#include "dsp/Mp3Reader.h"
#include "dsp/Mp3Writer.h"

namespace {

using namespace snd;
namespace fs = std::filesystem;

int usage(const char* self) {
    std::fprintf(stderr, "usage: %s --out <folder> [--only <name>]... | --check <folder> [--report <file>]\n",
                 self);
    return 2;
}

int renderAll(const fs::path& folder, const std::vector<std::string>& only) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "sound: cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    std::vector<const SoundSpec*> jobs;
    for (const SoundSpec& s : catalog())
        if (only.empty() || std::find(only.begin(), only.end(), s.name) != only.end()) jobs.push_back(&s);
    if (jobs.empty()) {
        std::fprintf(stderr, "sound: nothing to render\n");
        return 1;
    }
    // Longest first, so the music does not end up alone at the tail of the run.
    std::sort(jobs.begin(), jobs.end(), [](const SoundSpec* a, const SoundSpec* b) {
        return a->seconds * a->channels > b->seconds * b->channels;
    });

    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex logMutex;
    auto worker = [&] {
        for (std::size_t i; (i = next++) < jobs.size();) {
            const SoundSpec& spec = *jobs[i];
            std::string error;
            try {
                const Clip clip = renderSound(spec);
                const Mp3Writer writer(spec.kbps);
                if (writer.write(clip, (folder / (std::string(spec.name) + ".mp3")).string(), error))
                    continue;
            } catch (const std::exception& e) {
                error = e.what();
            }
            failed = true;
            std::lock_guard<std::mutex> lock(logMutex);
            std::fprintf(stderr, "sound: %s: %s\n", spec.name, error.c_str());
        }
    };
    const unsigned threads =
        std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), jobs.size()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
    return failed ? 1 : 0;
}

struct Measure {
    double seconds = 0, peakDb = 0, rmsDb = 0, startDb = 0, endDb = 0;
    int channels = 0, kbps = 0;
    std::uintmax_t bytes = 0;
};

// Loudest sample among the first or the last `n` of a clip.
double edgeLevel(const Clip& c, std::size_t n, bool atEnd) {
    n = std::min(n, c.frames());
    float p = 0.0f;
    for (const Mono& m : c.channels)
        for (std::size_t i = 0; i < n; ++i) p = std::max(p, std::fabs(atEnd ? m[m.size() - 1 - i] : m[i]));
    return gainToDb(p);
}

// Every file must end in silence; a loop must also begin in silence, since the player restarts
// it end to end and any jump at the seam clicks.
constexpr double kSilentEdgeDb = -40.0;

int checkAll(const fs::path& folder, const std::string& reportPath) {
    std::vector<std::string> problems;
    std::vector<Measure> rows(catalog().size());
    auto worker = [&] {
        for (std::size_t i = 0; i < catalog().size(); ++i) {
            const SoundSpec& spec = catalog()[i];
            const fs::path path = folder / (std::string(spec.name) + ".mp3");
            Clip clip;
            Mp3Info info;
            std::string error;
            std::vector<std::string> mine;
            if (!readMp3(path.string(), clip, info, error)) {
                mine.push_back(error);
            } else {
                Measure& m = rows[i];
                m.seconds = toSeconds(clip.frames());
                m.channels = info.channels;
                m.kbps = info.bitrate;
                m.peakDb = gainToDb(peak(clip));
                m.rmsDb = gainToDb(rms(clip));
                m.startDb = edgeLevel(clip, 16, false);
                m.endDb = edgeLevel(clip, toSamples(0.001), true);
                m.bytes = fs::file_size(path);
                const long want = static_cast<long>(toSamples(spec.seconds));
                const long got = static_cast<long>(clip.frames());
                if (info.encoderDelay < 0) mine.push_back("no Info frame (delay and padding unknown)");
                if (std::labs(got - want) > 1)
                    mine.push_back("length " + std::to_string(got) + " samples, expected " +
                                   std::to_string(want));
                if (info.sampleRate != kSampleRate)
                    mine.push_back("sample rate " + std::to_string(info.sampleRate));
                if (info.channels != spec.channels)
                    mine.push_back("channels " + std::to_string(info.channels));
                if (info.bitrate != spec.kbps) mine.push_back("bit rate " + std::to_string(info.bitrate));
                if (m.peakDb > kPeakDbfs + 2.5 || m.peakDb < kPeakDbfs - 3.0)
                    mine.push_back("peak " + std::to_string(m.peakDb) + " dBFS");
                if (m.endDb > kSilentEdgeDb)
                    mine.push_back("end not silent (" + std::to_string(m.endDb) + " dBFS)");
                if (spec.loops && m.startDb > kSilentEdgeDb)
                    mine.push_back("loop start not silent (" + std::to_string(m.startDb) + " dBFS)");
            }
            for (const std::string& p : mine) problems.push_back(std::string(spec.name) + ": " + p);
        }
    };
    // LAME's decoder keeps shared tables and is not safe to run on several threads; decoding
    // every file takes a fraction of a second anyway.
    worker();

    if (!reportPath.empty()) {
        std::FILE* f = std::fopen(reportPath.c_str(), "w");
        if (!f) {
            std::fprintf(stderr, "sound: cannot write %s\n", reportPath.c_str());
            return 1;
        }
        std::fprintf(f, "%-20s %9s %3s %5s %8s %8s %9s %9s %8s %5s\n", "name", "seconds", "ch", "kbps",
                     "peak_dB", "rms_dB", "start_dB", "end_dB", "bytes", "loop");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const SoundSpec& s = catalog()[i];
            const Measure& m = rows[i];
            std::fprintf(f, "%-20s %9.3f %3d %5d %8.2f %8.2f %9.1f %9.1f %8ju %5s\n", s.name, m.seconds,
                         m.channels, m.kbps, m.peakDb, m.rmsDb, m.startDb, m.endDb, m.bytes,
                         s.loops ? "yes" : "no");
        }
        std::fprintf(
            f, "\n%zu files; peak target %.1f dBFS; lengths are after the decoder drops delay and padding\n",
            rows.size(), kPeakDbfs);
        std::fclose(f);
    }
    std::sort(problems.begin(), problems.end());
    for (const std::string& p : problems) std::fprintf(stderr, "sound check: %s\n", p.c_str());
    return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, check, report;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return usage(argv[0]);
        if (a == "--out")
            out = argv[++i];
        else if (a == "--check")
            check = argv[++i];
        else if (a == "--report")
            report = argv[++i];
        else if (a == "--only")
            only.push_back(argv[++i]);
        else
            return usage(argv[0]);
    }
    if (out.empty() == check.empty()) return usage(argv[0]);
    const auto start = std::chrono::steady_clock::now();
    const int rc = out.empty() ? checkAll(check, report) : renderAll(out, only);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("sound: %s %s in %.0f ms\n", out.empty() ? "checked" : "rendered",
                out.empty() ? check.c_str() : out.c_str(), ms);
    return rc;
}
