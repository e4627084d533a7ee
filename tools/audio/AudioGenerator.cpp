// Synthesises the game's two audio clips so that no binary audio lives in
// the repository:
//   <out>/Audio/Music/Main.wav   a calm looping track (32 s, 44.1 kHz, 16-bit stereo)
//   <out>/Audio/Sounds/click.wav a short soft click (40 ms, 44.1 kHz, 16-bit mono)
//
// The music is rendered into a circular buffer: whatever rings past the end
// (pad releases, echoes) wraps round to the start, so the file is exactly
// periodic and loops without a seam. Everything is computed from fixed
// tables and a fixed-seed generator, so the output is the same every run.
//
// Usage: audio_generator OUTPUT_DIR

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int SAMPLE_RATE = 44100;
constexpr double BEAT_SECONDS = 1.0;  // 60 beats per minute
constexpr int BEATS_PER_BAR = 4;
constexpr int BAR_COUNT = 8;
constexpr double LOOP_SECONDS = BEAT_SECONDS * BEATS_PER_BAR * BAR_COUNT;
constexpr double MUSIC_PEAK = 0.45;  // about -7 dBFS: leaves room for sounds on top
constexpr double CLICK_PEAK = 0.35;  // about -9 dBFS
constexpr double CLICK_SECONDS = 0.040;
constexpr double PI = std::numbers::pi;

double MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

/// 0 -> 1 along half a cosine: a rise with no corner at either end.
double SmoothStep(double x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    return 0.5 - 0.5 * std::cos(PI * x);
}

/// A stereo loop whose writes wrap round the end.
class LoopBuffer {
public:
    explicit LoopBuffer(std::size_t frames) : _left(frames, 0.0), _right(frames, 0.0) {}
    std::size_t frames() const { return _left.size(); }
    void Add(long long frame, double left, double right) {
        auto n = static_cast<long long>(_left.size());
        auto i = static_cast<std::size_t>(((frame % n) + n) % n);
        _left[i] += left;
        _right[i] += right;
    }
    std::vector<double>& left() { return _left; }
    std::vector<double>& right() { return _right; }

private:
    std::vector<double> _left, _right;
};

/// Equal-power pan: 0 is hard left, 1 hard right.
void PanGains(double pan, double& left, double& right) {
    left = std::cos(pan * PI / 2);
    right = std::sin(pan * PI / 2);
}

struct Partial {
    double ratio;
    double gain;
};

/// Sum of harmonics with a running phase per partial.
double Tone(const std::vector<Partial>& partials, double phase) {
    double s = 0;
    for (const Partial& p : partials) s += p.gain * std::sin(2 * PI * p.ratio * phase);
    return s;
}

// ------------------------------------------------------------------ music

// Eight bars: Cmaj7 Am7 Fmaj7 G6 | Cmaj7 Em7 Fmaj7 G7sus4, which leads back
// to the first chord at the loop point.
struct Chord {
    int root;                // bass note
    std::vector<int> tones;  // pad and arpeggio notes, low to high
};
const std::vector<Chord> PROGRESSION = {
    {36, {60, 64, 67, 71}},  // Cmaj7
    {45, {57, 60, 64, 67}},  // Am7
    {41, {53, 57, 60, 64}},  // Fmaj7
    {43, {59, 62, 64, 67}},  // G6
    {36, {60, 64, 67, 71}},  // Cmaj7
    {40, {55, 59, 62, 64}},  // Em7
    {41, {53, 57, 60, 64}},  // Fmaj7
    {43, {55, 60, 62, 65}},  // G7sus4
};

struct Note {
    int midi;
    double beat;    // start, in beats from the top of the loop
    double length;  // in beats
};

// A soft melody mostly on chord tones, breathing at bar ends.
const std::vector<Note> MELODY = {
    {76, 0, 1.5},  {74, 1.5, 0.5},  {76, 2, 1},    {79, 3, 1},       // Cmaj7
    {72, 4, 2},    {76, 6, 1},      {74, 7, 1},                      // Am7
    {72, 8, 1.5},  {69, 9.5, 0.5},  {72, 10, 1},   {77, 11, 1},      // Fmaj7
    {76, 12, 2},   {74, 14, 1.5},                                    // G6
    {76, 16, 1},   {79, 17, 1},     {81, 18, 1.5}, {79, 19.5, 0.5},  // Cmaj7
    {79, 20, 2},   {76, 22, 1},     {74, 23, 1},                     // Em7
    {72, 24, 1},   {74, 25, 1},     {76, 26, 1},   {81, 27, 1},      // Fmaj7
    {74, 28, 1.5}, {72, 29.5, 1.5}, {67, 31, 0.9},                   // G7sus4 -> back to C
};

long long ToFrame(double seconds) { return std::llround(seconds * SAMPLE_RATE); }

void AddPad(LoopBuffer& out) {
    const std::vector<Partial> timbre = {{1, 1.0}, {2, 0.22}, {3, 0.07}, {4, 0.03}};
    const double attack = 1.2, noteOff = 3.7, release = 1.8, gain = 0.055;
    const double detuneCents = 3.0;
    for (std::size_t bar = 0; bar < PROGRESSION.size(); ++bar) {
        double start = static_cast<double>(bar) * BEATS_PER_BAR * BEAT_SECONDS;
        for (int midi : PROGRESSION[bar].tones) {
            double f = MidiToHz(midi);
            double fl = f * std::pow(2.0, -detuneCents / 1200), fr = f * std::pow(2.0, detuneCents / 1200);
            long long first = ToFrame(start), count = ToFrame(noteOff + release);
            for (long long i = 0; i < count; ++i) {
                double t = static_cast<double>(i) / SAMPLE_RATE;
                double env = SmoothStep(t / attack) * (1.0 - SmoothStep((t - noteOff) / release));
                // A slow swell keeps the held chord from sounding static.
                env *= 0.85 + 0.15 * std::sin(2 * PI * 0.25 * t);
                out.Add(first + i, gain * env * Tone(timbre, fl * t), gain * env * Tone(timbre, fr * t));
            }
        }
    }
}

void AddBass(LoopBuffer& out) {
    const std::vector<Partial> timbre = {{1, 1.0}, {2, 0.35}, {3, 0.12}};
    const double gain = 0.16;
    struct Hit {
        double beat, length;
        int interval;  // semitones above the root
    };
    const Hit pattern[] = {{0, 2.6, 0}, {3, 0.9, 7}};
    for (std::size_t bar = 0; bar < PROGRESSION.size(); ++bar) {
        for (const Hit& h : pattern) {
            double start = (static_cast<double>(bar) * BEATS_PER_BAR + h.beat) * BEAT_SECONDS;
            double f = MidiToHz(PROGRESSION[bar].root + h.interval);
            double length = h.length * BEAT_SECONDS, release = 0.25;
            long long first = ToFrame(start), count = ToFrame(length + release);
            for (long long i = 0; i < count; ++i) {
                double t = static_cast<double>(i) / SAMPLE_RATE;
                double env = SmoothStep(t / 0.02) * (0.6 + 0.4 * std::exp(-t / 0.5)) *
                             (1.0 - SmoothStep((t - length) / release));
                double s = gain * env * Tone(timbre, f * t);
                out.Add(first + i, s * 0.707, s * 0.707);
            }
        }
    }
}

void AddArpeggio(LoopBuffer& out) {
    const std::vector<Partial> timbre = {{1, 1.0}, {2, 0.3}, {3, 0.05}};
    const int order[] = {0, 2, 1, 3, 2, 1, 3, 2};
    const double gain = 0.045, step = BEAT_SECONDS / 2, ring = 1.4;
    for (std::size_t bar = 0; bar < PROGRESSION.size(); ++bar) {
        const auto& tones = PROGRESSION[bar].tones;
        for (int k = 0; k < 8; ++k) {
            double start = static_cast<double>(bar) * BEATS_PER_BAR * BEAT_SECONDS + k * step;
            double f = MidiToHz(tones[static_cast<std::size_t>(order[k])] + 12);
            double accent = (k % 2 == 0) ? 1.0 : 0.7;
            double pl, pr;
            PanGains(k % 2 == 0 ? 0.35 : 0.65, pl, pr);
            long long first = ToFrame(start), count = ToFrame(ring);
            for (long long i = 0; i < count; ++i) {
                double t = static_cast<double>(i) / SAMPLE_RATE;
                double env = SmoothStep(t / 0.006) * std::exp(-t / 0.28) * (1.0 - SmoothStep((t - ring + 0.2) / 0.2));
                double s = gain * accent * env * Tone(timbre, f * t);
                out.Add(first + i, s * pl, s * pr);
            }
        }
    }
}

void AddMelody(LoopBuffer& out) {
    const std::vector<Partial> timbre = {{1, 1.0}, {2, 0.12}, {3, 0.04}};
    const double gain = 0.15, release = 0.5;
    const double delaySeconds = 0.75, feedback = 0.3;  // a ping-pong echo for space
    const int echoes = 5;
    double pl, pr;
    PanGains(0.45, pl, pr);
    for (const Note& n : MELODY) {
        double f = MidiToHz(n.midi);
        double length = n.length * BEAT_SECONDS;
        long long first = ToFrame(n.beat * BEAT_SECONDS), count = ToFrame(length + release);
        double phase = 0;
        std::vector<double> voice(static_cast<std::size_t>(count));
        for (long long i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / SAMPLE_RATE;
            double vibrato = 1.0 + 0.003 * SmoothStep((t - 0.3) / 0.4) * std::sin(2 * PI * 5.0 * t);
            phase += f * vibrato / SAMPLE_RATE;
            double env =
                SmoothStep(t / 0.03) * (0.7 + 0.3 * std::exp(-t / 0.35)) * (1.0 - SmoothStep((t - length) / release));
            voice[static_cast<std::size_t>(i)] = gain * env * Tone(timbre, phase);
        }
        for (int e = 0; e <= echoes; ++e) {
            double g = std::pow(feedback, e);
            long long offset = first + ToFrame(e * delaySeconds);
            double gl = e == 0 ? pl : (e % 2 ? 0.9 : 0.3), gr = e == 0 ? pr : (e % 2 ? 0.3 : 0.9);
            for (long long i = 0; i < count; ++i) {
                double s = g * voice[static_cast<std::size_t>(i)];
                out.Add(offset + i, s * gl, s * gr);
            }
        }
    }
}

std::vector<std::int16_t> ToPcm16(const std::vector<std::vector<double>*>& channels, double peak) {
    double maxAbs = 0;
    for (auto* c : channels)
        for (double s : *c) maxAbs = std::max(maxAbs, std::abs(s));
    double scale = maxAbs > 0 ? peak / maxAbs : 0;
    std::size_t frames = channels.front()->size();
    std::vector<std::int16_t> pcm;
    pcm.reserve(frames * channels.size());
    for (std::size_t i = 0; i < frames; ++i)
        for (auto* c : channels) {
            double v = std::clamp((*c)[i] * scale, -1.0, 1.0) * 32767.0;
            pcm.push_back(static_cast<std::int16_t>(std::lround(v)));
        }
    return pcm;
}

std::vector<std::int16_t> SynthesizeMusic() {
    LoopBuffer loop(static_cast<std::size_t>(ToFrame(LOOP_SECONDS)));
    AddPad(loop);
    AddBass(loop);
    AddArpeggio(loop);
    AddMelody(loop);
    return ToPcm16({&loop.left(), &loop.right()}, MUSIC_PEAK);
}

// ------------------------------------------------------------------ click

std::vector<std::int16_t> SynthesizeClick() {
    auto frames = static_cast<std::size_t>(ToFrame(CLICK_SECONDS));
    std::vector<double> s(frames);
    std::uint32_t seed = 0x2545F491u;  // fixed: the click is the same every build
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    };
    double lowpassed = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        // Two damped partials give a soft wooden tick; a touch of smoothed
        // noise gives it an edge without harshness.
        double body = 0.8 * std::sin(2 * PI * 1350 * t) * std::exp(-t / 0.006) +
                      0.35 * std::sin(2 * PI * 2900 * t) * std::exp(-t / 0.0025);
        lowpassed += 0.35 * (noise() - lowpassed);
        double grit = 0.25 * lowpassed * std::exp(-t / 0.0015);
        double env = SmoothStep(t / 0.0008) * (1.0 - SmoothStep((t - (CLICK_SECONDS - 0.008)) / 0.008));
        s[i] = env * (body + grit);
    }
    // Remove any DC left by the noise, then re-taper so the ends stay at 0.
    double mean = 0;
    for (double v : s) mean += v;
    mean /= static_cast<double>(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double env = SmoothStep(t / 0.0008) * (1.0 - SmoothStep((t - (CLICK_SECONDS - 0.008)) / 0.008));
        s[i] = (s[i] - mean) * env;
    }
    return ToPcm16({&s}, CLICK_PEAK);
}

// ------------------------------------------------------------------ WAV

void PutU32(std::ofstream& f, std::uint32_t v) {
    char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                 static_cast<char>(v >> 24)};
    f.write(b, 4);
}
void PutU16(std::ofstream& f, std::uint16_t v) {
    char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    f.write(b, 2);
}

bool WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& pcm, int channels) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Write beside the target and rename, so a broken run never leaves a
    // half-written clip that the build would take as up to date.
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
        f.write("RIFF", 4);
        PutU32(f, 36 + dataBytes);
        f.write("WAVEfmt ", 8);
        PutU32(f, 16);
        PutU16(f, 1);  // PCM
        PutU16(f, static_cast<std::uint16_t>(channels));
        PutU32(f, SAMPLE_RATE);
        PutU32(f, static_cast<std::uint32_t>(SAMPLE_RATE * channels * 2));
        PutU16(f, static_cast<std::uint16_t>(channels * 2));
        PutU16(f, 16);
        f.write("data", 4);
        PutU32(f, dataBytes);
        for (std::int16_t s : pcm) PutU16(f, static_cast<std::uint16_t>(s));
        if (!f) return false;
    }
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    std::filesystem::path root = argv[1];
    std::filesystem::path music = root / "Audio" / "Music" / "Main.wav";
    std::filesystem::path click = root / "Audio" / "Sounds" / "click.wav";
    if (!WriteWav(music, SynthesizeMusic(), 2)) {
        std::fprintf(stderr, "audio_generator: cannot write %s\n", music.string().c_str());
        return 1;
    }
    if (!WriteWav(click, SynthesizeClick(), 1)) {
        std::fprintf(stderr, "audio_generator: cannot write %s\n", click.string().c_str());
        return 1;
    }
    return 0;
}
