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
#include "dsp/Loudness.h"
#include "dsp/Mp3Reader.h"
#include "dsp/Mp3Writer.h"
#include "platform/sound/SoundMix.h"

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
                Clip clip = renderSound(spec);
                const Mp3Writer writer(spec.kbps);
                std::vector<std::uint8_t> bytes;
                bool ok = writer.encode(clip, bytes, error);
                // The encoder's low-pass takes a little off bright sounds: the file is levelled
                // once more by what it decodes to.
                Clip back;
                Mp3Info info;
                if (ok && decodeMp3(bytes, back, info, error, spec.name)) {
                    const double off = fileLufs(spec) - loudestMomentary(back, spec.loops);
                    if (std::fabs(off) > 0.1) {
                        relevel(clip, spec, off);
                        ok = writer.encode(clip, bytes, error);
                    }
                }
                if (ok &&
                    Mp3Writer::save(bytes, (folder / (std::string(spec.name) + ".mp3")).string(), error))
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
    double seconds = 0, lufs = 0, peakDb = 0, endDb = 0, seamStep = 0;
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

// Every file but a loop must end in silence; a loop's end must flow into its start.
constexpr double kSilentEdgeDb = -40.0;
// How far the encoder may move a file off its planned loudness and over its peak ceiling.
constexpr double kLoudnessToleranceDb = 1.0;
constexpr double kPeakToleranceDb = 0.6;

// A loop's jump from its last sample to its first, against the largest step inside it (the
// seam is heard as a click when it jumps further than the sound itself ever moves).
double seamRatio(const Clip& c) {
    double seam = 0, inner = 1e-9;
    for (const Mono& m : c.channels) {
        seam = std::max(seam, static_cast<double>(std::fabs(m.front() - m.back())));
        for (std::size_t i = 1; i < m.size(); ++i)
            inner = std::max(inner, static_cast<double>(std::fabs(m[i] - m[i - 1])));
    }
    return seam / inner;
}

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
                m.lufs = loudestMomentary(clip, spec.loops);
                m.peakDb = gainToDb(peak(clip));
                m.endDb = edgeLevel(clip, toSamples(0.001), true);
                m.seamStep = spec.loops ? seamRatio(clip) : 0;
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
                if (std::fabs(m.lufs - fileLufs(spec)) > kLoudnessToleranceDb)
                    mine.push_back("loudness " + std::to_string(m.lufs) + " LUFS, planned " +
                                   std::to_string(fileLufs(spec)));
                if (m.peakDb > peakCeilingDb(spec) + kPeakToleranceDb)
                    mine.push_back("peak " + std::to_string(m.peakDb) + " dBFS over its ceiling " +
                                   std::to_string(peakCeilingDb(spec)));
                if (!spec.loops && m.endDb > kSilentEdgeDb)
                    mine.push_back("end not silent (" + std::to_string(m.endDb) + " dBFS)");
                if (spec.loops && m.seamStep > 1.0)
                    mine.push_back("loop seam jumps " + std::to_string(m.seamStep) +
                                   " times its largest step");
            }
            for (const std::string& p : mine) problems.push_back(std::string(spec.name) + ": " + p);
        }
    };
    // Decoding every file takes a fraction of a second: one thread does.
    worker();

    if (!reportPath.empty()) {
        std::FILE* f = std::fopen(reportPath.c_str(), "w");
        if (!f) {
            std::fprintf(stderr, "sound: cannot write %s\n", reportPath.c_str());
            return 1;
        }
        std::fprintf(f, "%-18s %7s %2s %4s %5s %6s %6s %6s %7s %7s %6s %6s %6s %7s\n", "name", "seconds",
                     "ch", "kbps", "level", "heard", "plan", "LUFS", "peak_dB", "ceiling", "heard", "end_dB",
                     "seam", "bytes");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const SoundSpec& s = catalog()[i];
            const Measure& m = rows[i];
            const double toHeard = gainToDb(s.playedAt) + plat::MasterBus::kGainDb;
            char seam[16] = "-";
            if (s.loops) std::snprintf(seam, sizeof seam, "%.2f", m.seamStep);
            std::fprintf(f, "%-18s %7.3f %2d %4d %5.2f %6.1f %6.1f %6.1f %7.2f %7.2f %6.1f %6.1f %6s %7ju\n",
                         s.name, m.seconds, m.channels, m.kbps, s.playedAt, s.heardLufs, fileLufs(s), m.lufs,
                         m.peakDb, peakCeilingDb(s), m.peakDb + toHeard, s.loops ? 0.0 : m.endDb, seam,
                         m.bytes);
        }
        std::fprintf(
            f,
            "\n%zu files. Loudness is the loudest 400 ms (EBU R128 momentary, LUFS; mono counted on "
            "both sides).\n"
            "level: the loudest caller's; heard: the plan at the output (file + level + the master's "
            "%+.0f dB);\n"
            "plan: the file's own target; ceiling: its highest peak; heard (peak): at the output, "
            "under the limiter's %.0f dBFS.\n"
            "seam: a loop's jump from end to start against its largest inner step (under 1: no "
            "click).\n"
            "Lengths are after the decoder drops the encoder's delay and padding.\n",
            rows.size(), plat::MasterBus::kGainDb,
            plat::MasterBus::kCeilingDb - plat::MasterBus::kKneeDb / 2);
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
