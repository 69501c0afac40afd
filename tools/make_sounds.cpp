// Synthesises the game's sound set into content/sounds/ as 16-bit mono WAV.
//
//   make_sounds [output_dir]       (default: content/sounds)
//
// Loops (EngineHum, Rotor, Siren, Music) are built so that the last sample
// runs straight into the first: every periodic part has a whole number of
// cycles per loop, events near the end wrap around to the start, and filters
// run twice round the buffer so their state at the seam is the steady one.
// All randomness comes from fixed seeds, so the output is reproducible.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// Samples per second, used both for synthesis and in the WAV header, so pitch and duration stay
// right if it changes.
constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

using Buffer = std::vector<float>;

std::size_t samples_for(double seconds) { return std::size_t(std::lround(seconds * kRate)); }

// MIDI note 69 is A at 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz.
double note_hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A seeded stream of values between -1 and 1. Sounds that draw from one instance in several places
// depend on the order and number of draws: lengthening an early buffer changes the noise in the
// later ones.
struct Noise {
    std::mt19937 rng;
    std::uniform_real_distribution<float> dist{-1.0f, 1.0f};
    explicit Noise(unsigned seed) : rng(seed) {}
    float operator()() { return dist(rng); }
};

// RBJ biquad. `wrap` runs the filter twice round a looping buffer so that the
// output at the start already carries the state from the end.
struct Biquad {
    // With these defaults the filter passes its input through unchanged. The second row holds the
    // last two inputs and outputs.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    static Biquad make(const char* kind, double hz, double q) {
        Biquad f;
        f.set(kind, hz, q);
        return f;
    }
    // Recomputes the coefficients only and leaves the history alone, so blast() and ouch() can
    // retune a running filter without restarting it. The frequency is held between 10 Hz and 19845
    // Hz, below half the sample rate; q must not be zero. A kind other than "low" or "high" gives
    // the band filter.
    void set(const char* kind, double hz, double q) {
        double w = kTau * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
        double alpha = std::sin(w) / (2 * q), c = std::cos(w);
        double a0 = 1 + alpha;
        std::string k = kind;
        if (k == "low") {
            b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        } else if (k == "high") {
            b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        } else {  // band, 0 dB peak
            b0 = alpha, b1 = 0, b2 = -alpha;
        }
        a1 = -2 * c;
        a2 = 1 - alpha;
        // Dividing by a0 here spares operator() a division per sample.
        b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
    }
    float operator()(float x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The order matters: the older value must be taken over before the newer one is
        // overwritten.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return float(y);
    }
};

// Takes the filter by value, so each call works on its own copy and the caller's history is
// untouched. With wrap, the first pass throws its output away and only builds up the state for the
// second.
void filter(Buffer& b, Biquad f, bool wrap) {
    if (wrap)
        for (float s : b) f(s);
    for (float& s : b) s = f(s);
}

void normalize(Buffer& b, float peak) {
    float m = 0;
    for (float s : b) m = std::max(m, std::fabs(s));
    // A silent buffer stays as it is, since there is no peak to divide by.
    if (m > 0)
        for (float& s : b) s *= peak / m;
}

// Adds `src` into `dst` starting at `at`; past the end it wraps (loops) or is cut.
void mix_in(Buffer& dst, const Buffer& src, std::size_t at, float gain, bool wrap) {
    // With a 100-sample dst, at = 95 and a 10-sample src, the sixth sample has j = 100: it lands
    // on index 0 when wrapping, otherwise mixing stops there. Wrapping needs a dst that is not
    // empty.
    for (std::size_t i = 0; i < src.size(); ++i) {
        std::size_t j = at + i;
        if (j >= dst.size()) {
            if (!wrap) break;
            j %= dst.size();
        }
        dst[j] += src[i] * gain;
    }
}

// Band-limited pulse from two band-limited saws (polyBLEP).
double blep(double t, double dt) {
    // Correction around the jump of a saw; t is the position in the cycle from 0 to 1 and dt the
    // part of a cycle covered by one sample. Right after the jump, t = 0 gives -1, and just before
    // it the value nears 1. Subtracted in saw(), both bring the output to 0, the middle of the
    // jump, in place of a hard step.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}
double saw(double phase, double dt) {
    double p = phase - std::floor(phase);
    return 2 * p - 1 - blep(p, dt);
}
// The ramps of the two shifted saws cancel and leave two levels. With duty 0.25 the result is
// -0.25 for three quarters of the cycle and 0.75 for the last quarter, so the average is 0
// whatever the duty.
double pulse(double phase, double dt, double duty) { return 0.5 * (saw(phase, dt) - saw(phase + duty, dt)); }
double triangle(double phase) {
    // Starts at 1, falls to -1 at half a cycle and rises again. The attack in render_note() hides
    // the non-zero start.
    double p = phase - std::floor(phase);
    return 4 * std::fabs(p - 0.5) - 1;
}

// Returns false if the file can't be opened or a write or the close fails. Numbers are written
// byte by byte, lowest first, so the result doesn't depend on the byte order of the machine.
bool write_wav(const std::filesystem::path& path, const Buffer& b) {
    FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](std::uint32_t v) {
        unsigned char c[4] = {(unsigned char)v, (unsigned char)(v >> 8), (unsigned char)(v >> 16),
                              (unsigned char)(v >> 24)};
        std::fwrite(c, 1, 4, f);
    };
    auto u16 = [&](std::uint16_t v) {
        unsigned char c[2] = {(unsigned char)v, (unsigned char)(v >> 8)};
        std::fwrite(c, 1, 2, f);
    };
    std::uint32_t data = std::uint32_t(b.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data chunk's header, then the samples. The 1764 samples of a 0.04 s click make 3528 data
    // bytes and a value of 3564.
    u32(36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three must agree
    // with the mono 16-bit samples written below.
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(data);
    // Clamping comes before the conversion, because a value beyond full scale would not fit 16
    // bits.
    for (float s : b) u16(std::uint16_t(std::int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    bool ok = std::ferror(f) == 0;
    // Buffered data may only reach the disk on closing, so that result counts too. Calling fclose
    // first also closes the file when an earlier write has failed.
    return std::fclose(f) == 0 && ok;
}

// ---- loops ----------------------------------------------------------------------

// A diesel idle: a 20 Hz engine cycle (harmonics weighted towards the 40 Hz
// firing rate) with combustion noise pulsing at the firing rate.
Buffer engine_hum() {
    const double seconds = 2.0;  // every frequency below is a multiple of 0.5 Hz
    Buffer out(samples_for(seconds), 0.0f);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ph(0, kTau);
    for (int k = 1; k <= 40; ++k) {
        double hz = 20.0 * k;
        // Even harmonics are multiples of 40 Hz and keep full weight, odd ones get 0.35. So k = 1
        // has 0.35 and k = 2 about 0.54, which makes 40 Hz the stronger tone.
        double amp = (k % 2 == 0 ? 1.0 : 0.35) / std::pow(k, 0.9);
        // Random phases keep the harmonics from all peaking at the same moment.
        double phase = ph(rng);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] += float(amp * std::sin(kTau * hz * double(i) / kRate + phase));
    }
    Buffer noise(out.size());
    Noise n(11);
    for (auto& s : noise) s = n();
    filter(noise, Biquad::make("band", 320, 0.8), true);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // The fourth power narrows the cosine to short bursts: 1 at the peak, but only 0.0625 a
        // quarter of a cycle later.
        double fire = std::pow(0.5 + 0.5 * std::cos(kTau * 40 * t), 4);
        // At 0.5 Hz this makes exactly one cycle in the two-second loop.
        double wobble = 1.0 + 0.06 * std::sin(kTau * 0.5 * t);
        out[i] = float((out[i] * 0.55 + noise[i] * 3.0 * fire) * wobble);
    }
    filter(out, Biquad::make("low", 1400, 0.7), true);
    filter(out, Biquad::make("high", 30, 0.7), true);
    // Levelling comes last, because the filters change the peak.
    normalize(out, 0.8f);
    return out;
}

// Main-rotor blade slaps (6 per second), a faster tail-rotor buzz and a turbine whine.
Buffer rotor() {
    const double seconds = 1.5;
    const int slaps = 9;
    Buffer out(samples_for(seconds), 0.0f);
    Noise n(23);
    Buffer slap(samples_for(0.16));
    for (std::size_t i = 0; i < slap.size(); ++i) {
        double t = double(i) / kRate;
        double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.045);
        slap[i] = float(env * (0.8 * n() + 0.9 * std::sin(kTau * 72 * t)));
    }
    filter(slap, Biquad::make("low", 520, 0.9), false);
    for (int k = 0; k < slaps; ++k) {
        // Multiplying before dividing keeps the spacing exact: 66150 samples over 9 slaps puts
        // them 7350 apart. One slap is 7056 samples long, so it ends before the next begins.
        std::size_t at = out.size() * std::size_t(k) / slaps;
        mix_in(out, slap, at, k % 2 == 0 ? 1.0f : 0.85f, true);
    }
    Buffer wash(out.size());
    for (auto& s : wash) s = n();
    filter(wash, Biquad::make("low", 900, 0.7), true);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double beat = 0.5 + 0.5 * std::cos(kTau * (slaps / seconds) * t);
        // Four times the slap rate, 24 Hz, gives 36 cycles per loop. The whine closes as well:
        // 1600 Hz makes 2400 cycles in 1.5 s and 2402 Hz makes 3603. A new length or pitch must
        // keep these whole.
        double tail = 0.5 + 0.5 * std::cos(kTau * (4 * slaps / seconds) * t);
        double whine = 0.035 * std::sin(kTau * 1600 * t) + 0.02 * std::sin(kTau * 2402 * t);
        out[i] += float(wash[i] * (0.25 + 0.35 * beat) + 0.12 * n() * tail * 0.3 + whine);
    }
    filter(out, Biquad::make("high", 35, 0.7), true);
    normalize(out, 0.85f);
    return out;
}

// Two-tone siren, 0.5 s high, 0.5 s low, with short glides between.
Buffer siren() {
    const double seconds = 1.0;
    const double hi = 960, lo = 770, glide = 0.02;
    Buffer out(samples_for(seconds));
    std::vector<double> phase(out.size());
    double p = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double hz;
        // The first glide starts from the low tone, where the previous round of the loop ended.
        if (t < glide)
            hz = lo + (hi - lo) * t / glide;
        else if (t < 0.5)
            hz = hi;
        else if (t < 0.5 + glide)
            hz = hi + (lo - hi) * (t - 0.5) / glide;
        else
            hz = lo;
        // Adding up the phase keeps the wave continuous while the frequency moves. The value is
        // stored before the step, so the first sample has phase 0 and p ends as the total for the
        // whole loop.
        phase[i] = p;
        p += hz / kRate;
    }
    // Spread the leftover fraction of a cycle over the loop so the phase closes.
    double frac = p - std::round(p);
    // One sample past the end, the corrected phase would be exactly round(p), a whole number of
    // cycles and thus the same point as the start. The shift is at most half a cycle over the
    // second, or 0.5 Hz.
    for (std::size_t i = 0; i < out.size(); ++i) {
        double ph = phase[i] - frac * double(i) / double(out.size());
        double x = kTau * ph;
        // Whole multiples of the phase close at the seam along with it.
        out[i] = float(std::sin(x) + 0.33 * std::sin(3 * x) + 0.16 * std::sin(5 * x) + 0.08 * std::sin(7 * x));
    }
    filter(out, Biquad::make("low", 4500, 0.7), true);
    normalize(out, 0.6f);
    return out;
}

struct Note {
    int midi;     // 0 = rest
    int eighths;  // length
};

// Renders one voice's note into a buffer of its own (with release tail).
Buffer render_note(double hz, double seconds, int kind) {
    // The buffer is longer than the requested time by this tail, so a caller that mixes notes must
    // let it overlap the next one.
    const double release = 0.06;
    Buffer b(samples_for(seconds + release));
    double dt = hz / kRate;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double env = std::min(1.0, t / 0.006);
        // Settles from full level to a sustain of 0.75. After the note's time the next line fades
        // it linearly, to half after 0.03 s and to zero after 0.06 s.
        env *= 0.75 + 0.25 * std::exp(-t / 0.08);
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / release);
        double phase = hz * t;
        double s;
        if (kind == 0) {  // lead: 25 % pulse with delayed vibrato
            // The vibrato scales the phase gathered since the start, so its swing in pitch grows
            // the longer the note lasts.
            double vib = t > 0.15 ? 0.004 * std::sin(kTau * 5.5 * t) : 0.0;
            s = pulse(phase * (1 + vib), dt, 0.25);
        } else if (kind == 1) {  // arpeggio: thin 12.5 % pulse, short
            env *= std::exp(-t / 0.09);
            s = pulse(phase, dt, 0.125);
        } else {  // bass
            s = triangle(phase);
        }
        b[i] = float(env * s);
    }
    return b;
}

// A cheerful 8-bar loop at 140 beats per minute: lead, arpeggio, bass, drums.
Buffer music() {
    const double beat = 60.0 / 140.0;
    const double eighth = beat / 2;
    const int bars = 8;
    // At this tempo the loop is exactly 604800 samples and an eighth exactly 9450, so note starts
    // don't drift through rounding.
    Buffer out(samples_for(bars * 4 * beat), 0.0f);
    auto at = [&](double seconds) { return std::size_t(std::lround(seconds * kRate)) % out.size(); };

    // C G Am F C G F G
    const int roots[bars] = {48, 43, 45, 41, 48, 43, 41, 43};
    const bool minor[bars] = {false, false, true, false, false, false, false, false};
    // The eighths of each row must add up to 8, one bar, or the tune slips against the chords and
    // no longer fills the loop.
    const std::vector<Note> melody = {
        {76, 2}, {79, 1}, {76, 1}, {74, 2}, {72, 2},           // C
        {74, 2}, {71, 1}, {74, 1}, {79, 3}, {0, 1},            // G
        {72, 2}, {76, 1}, {81, 1}, {79, 2}, {76, 2},           // Am
        {77, 2}, {76, 1}, {74, 1}, {72, 2}, {69, 2},           // F
        {76, 1}, {79, 1}, {84, 2}, {83, 1}, {81, 1}, {79, 2},  // C
        {74, 2}, {79, 2}, {83, 2}, {81, 1}, {79, 1},           // G
        {81, 2}, {79, 1}, {77, 1}, {76, 2}, {74, 2},           // F
        {74, 2}, {76, 1}, {77, 1}, {79, 3}, {0, 1},            // G
    };

    Buffer lead(out.size(), 0.0f);
    double t = 0;
    for (const auto& n : melody) {
        // A rest only moves the time on. Notes sound for 92 % of their length, then release.
        if (n.midi) mix_in(lead, render_note(note_hz(n.midi), n.eighths * eighth * 0.92, 0), at(t), 0.26f, true);
        t += n.eighths * eighth;
    }
    // Echo a dotted eighth behind, wrapped so the loop stays seamless.
    std::size_t delay = samples_for(eighth * 1.5);
    // The echo reads from the dry lead and writes to a copy; reading its own output would feed
    // echoes back into themselves.
    Buffer echoed = lead;
    // Adding the size before subtracting keeps the unsigned index from going below zero. For i = 0
    // and a delay of 14175 it reads sample 590625, near the end of the loop.
    for (std::size_t i = 0; i < out.size(); ++i)
        echoed[i] += 0.3f * lead[(i + out.size() - delay) % out.size()] +
                     0.1f * lead[(i + 2 * out.size() - 2 * delay) % out.size()];
    mix_in(out, echoed, 0, 1.0f, true);

    for (int bar = 0; bar < bars; ++bar) {
        int r = roots[bar];
        int third = minor[bar] ? 3 : 4;
        // Root, third, fifth and octave, two octaves above the bass root. For C, r = 48 gives 72,
        // 76, 79 and 84; the minor bar uses a third of 3 steps.
        const int chord[4] = {r + 24, r + 24 + third, r + 31, r + 36};
        const int bass_steps[8] = {0, 0, 12, 0, 0, 7, 12, 7};
        for (int s = 0; s < 8; ++s) {
            double when = (bar * 8 + s) * eighth;
            mix_in(out, render_note(note_hz(r + bass_steps[s]), eighth * 0.8, 2), at(when), 0.32f, true);
        }
        for (int s = 0; s < 16; ++s) {
            double when = (bar * 16 + s) * eighth / 2;
            int idx = s % 4;
            // Groups of four run up and then down the chord: s = 0 to 7 picks the tones 0, 1, 2,
            // 3, 3, 2, 1, 0.
            mix_in(out, render_note(note_hz(chord[s / 4 % 2 == 0 ? idx : 3 - idx]), eighth * 0.4, 1), at(when), 0.07f,
                   true);
        }
    }

    Noise n(5);
    Buffer kick(samples_for(0.16)), snare(samples_for(0.14)), hat(samples_for(0.035));
    double kp = 0;
    for (std::size_t i = 0; i < kick.size(); ++i) {
        double tt = double(i) / kRate;
        // The pitch drops from 135 Hz towards 45 Hz. It is summed step by step, since the
        // frequency changes with each sample.
        kp += (45 + 90 * std::exp(-tt / 0.03)) / kRate;
        kick[i] = float(std::sin(kTau * kp) * std::exp(-tt / 0.05));
    }
    for (std::size_t i = 0; i < snare.size(); ++i) {
        double tt = double(i) / kRate;
        snare[i] = float((0.8 * n() + 0.5 * std::sin(kTau * 190 * tt)) * std::exp(-tt / 0.04));
    }
    // The drum hits start from silence, so their filters run once, without state from the end.
    filter(snare, Biquad::make("band", 1800, 0.6), false);
    for (std::size_t i = 0; i < hat.size(); ++i) hat[i] = float(n() * std::exp(-double(i) / kRate / 0.008));
    filter(hat, Biquad::make("high", 7000, 0.7), false);
    // Kick on even beats, snare on odd ones, with a hat on each beat and a louder one halfway to
    // the next.
    for (int b = 0; b < bars * 4; ++b) {
        double when = b * beat;
        if (b % 2 == 0)
            mix_in(out, kick, at(when), 0.55f, true);
        else
            mix_in(out, snare, at(when), 0.5f, true);
        mix_in(out, hat, at(when + eighth), 0.12f, true);
        mix_in(out, hat, at(when), 0.06f, true);
    }
    filter(out, Biquad::make("low", 9000, 0.7), true);
    normalize(out, 0.85f);
    return out;
}

// ---- one-shots --------------------------------------------------------------------

Buffer blast() {
    Buffer out(samples_for(2.2), 0.0f);
    Noise n(99);
    Biquad lp = Biquad::make("low", 3000, 0.8);
    double boom = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // The noise darkens from 3000 Hz towards 200 Hz and is near 1230 Hz after 0.25 s. Retuning
        // every 32 samples saves most of the trigonometry and keeps the filter's history.
        if (i % 32 == 0) lp.set("low", 200 + 2800 * std::exp(-t / 0.25), 0.8);
        double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.5);
        boom += (28 + 40 * std::exp(-t / 0.15)) / kRate;
        double sub = std::sin(kTau * boom) * std::exp(-t / 0.4);
        out[i] = float(lp(n()) * env * 1.4 + sub * 0.9);
    }
    // Debris crackles, thinning out.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 1);
    for (int k = 0; k < 60; ++k) {
        // Squaring the random number crowds the crackles towards the start: 0.5 gives 0.375 s, not
        // 0.7 s. The latest start is 1.35 s, so the gain below stays positive.
        double when = 0.05 + 1.3 * std::pow(u(rng), 2.0);
        Buffer c(samples_for(0.012));
        for (std::size_t i = 0; i < c.size(); ++i) c[i] = float(n() * std::exp(-double(i) / kRate / 0.003));
        mix_in(out, c, samples_for(when), float(0.35 * (1.0 - when / 1.5)), false);
    }
    // Rounds off loud peaks softly. It must run before normalize(), because the amount of
    // distortion depends on the raw level.
    for (auto& s : out) s = std::tanh(1.6f * s);
    normalize(out, 0.95f);
    return out;
}

// "Ow!": a glottal buzz through formant filters gliding from /a/ to /u/.
Buffer ouch() {
    const double seconds = 0.5;
    Buffer out(samples_for(seconds), 0.0f);
    Noise n(17);
    Biquad f1, f2, f3;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // The pitch rises from 330 to 430 Hz in 0.07 s, then falls to 230 Hz by 0.45 s and stays
        // there.
        double f0 = t < 0.07 ? 330 + 100 * t / 0.07 : 430 - 200 * std::min(1.0, (t - 0.07) / 0.38);
        f0 *= 1 + 0.01 * std::sin(kTau * 7 * t);
        phase += f0 / kRate;
        // The vowel position: 0 until 0.12 s, 1 from 0.37 s on. It moves all three formants
        // together.
        double m = std::clamp((t - 0.12) / 0.25, 0.0, 1.0);
        // Also true for the first sample, so the filters are tuned before they are used.
        if (i % 16 == 0) {
            f1.set("band", 820 + (360 - 820) * m, 6);
            f2.set("band", 1250 + (760 - 1250) * m, 8);
            f3.set("band", 2600 + (2300 - 2600) * m, 10);
        }
        double source = saw(phase, f0 / kRate) + 0.08 * n();
        double voiced = f1(float(source)) * 1.0 + f2(float(source)) * 0.6 + f3(float(source)) * 0.25;
        // The fade reaches zero at 0.49 s, just before the buffer ends, so the sound isn't cut off
        // with a click.
        double env = std::min(1.0, t / 0.02) * (t > 0.32 ? std::max(0.0, 1 - (t - 0.32) / 0.17) : 1.0);
        out[i] = float(voiced * env);
    }
    normalize(out, 0.85f);
    return out;
}

Buffer click() {
    Buffer out(samples_for(0.04), 0.0f);
    Noise n(1);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // The tones die away within a few milliseconds. Noise is drawn only in the first 1.5 ms,
        // for the hard edge of the click.
        out[i] = float(std::exp(-t / 0.004) * (std::sin(kTau * 1900 * t) + 0.5 * std::sin(kTau * 3300 * t)) +
                       (t < 0.0015 ? 0.6 * n() : 0.0));
    }
    normalize(out, 0.6f);
    return out;
}

Buffer bell(double hz, double seconds, double decay) {
    Buffer b(samples_for(seconds));
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double env = std::min(1.0, t / 0.003) * std::exp(-t / decay);
        // The third partial is slightly off a whole multiple and has its own faster decay, which
        // gives the strike a metallic start and a purer ring.
        b[i] = float(env * (std::sin(kTau * hz * t) + 0.45 * std::sin(kTau * 2 * hz * t) +
                            0.2 * std::sin(kTau * 3.01 * hz * t) * std::exp(-t / 0.1)));
    }
    return b;
}

Buffer success() {
    Buffer out(samples_for(1.5), 0.0f);
    const int arp[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) mix_in(out, bell(note_hz(arp[k]), 0.6, 0.22), samples_for(0.09 * k), 0.5f, false);
    // The chord enters at 0.4 s, over the end of the run, and its 1.1 s end exactly with the 1.5 s
    // buffer.
    for (int m : {84, 88, 91}) mix_in(out, bell(note_hz(m), 1.1, 0.45), samples_for(0.4), 0.35f, false);
    normalize(out, 0.8f);
    return out;
}

// The classic sad descent: three short steps down and a long wobbling note.
Buffer fail() {
    Buffer out(samples_for(1.7), 0.0f);
    const struct {
        int midi;
        double start, length;
    } notes[] = {{67, 0.0, 0.24}, {66, 0.28, 0.24}, {65, 0.56, 0.24}, {64, 0.84, 0.8}};
    for (const auto& nt : notes) {
        Buffer b(samples_for(nt.length + 0.05));
        double hz = note_hz(nt.midi), p = 0;
        for (std::size_t i = 0; i < b.size(); ++i) {
            double t = double(i) / kRate;
            // Only the long last note wobbles, and the effect fades in over 0.2 s. The same length
            // test makes it sink to 40 % of its level by the end.
            double wob = nt.length > 0.5 ? 1 + 0.012 * std::sin(kTau * 6 * t) * std::min(1.0, t / 0.2) : 1.0;
            p += hz * wob / kRate;
            double env = std::min(1.0, t / 0.01) * (t > nt.length ? std::max(0.0, 1 - (t - nt.length) / 0.05) : 1.0);
            if (nt.length > 0.5) env *= 1 - 0.6 * t / nt.length;
            b[i] = float(env * pulse(p, hz / kRate, 0.5));
        }
        mix_in(out, b, samples_for(nt.start), 0.5f, false);
    }
    filter(out, Biquad::make("low", 1800, 0.7), false);
    normalize(out, 0.6f);
    return out;
}

Buffer beep() {
    Buffer out(samples_for(0.18));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate, end = double(out.size()) / kRate;
        // The smallest of the three wins: a 10 ms rise, a flat middle and a 20 ms fall that
        // reaches zero at the buffer's end.
        double env = std::min({1.0, t / 0.01, (end - t) / 0.02});
        out[i] = float(env * (std::sin(kTau * 880 * t) + 0.15 * std::sin(kTau * 1760 * t)));
    }
    normalize(out, 0.6f);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir = argc > 1 ? argv[1] : "content/sounds";
    std::error_code ec;
    // A directory that already exists is no error here.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "make_sounds: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    // The name becomes the file name, so a new sound needs only its function and a row here.
    struct Job {
        const char* name;
        Buffer (*make)();
    } jobs[] = {{"EngineHum", engine_hum},
                {"Rotor", rotor},
                {"Siren", siren},
                {"Music", music},
                {"Blast", blast},
                {"Ouch", ouch},
                {"Click", click},
                {"Success", success},
                {"Fail", fail},
                {"Beep", beep}};
    int failures = 0;
    for (const auto& j : jobs) {
        Buffer b = j.make();
        auto path = dir / (std::string(j.name) + ".wav");
        // One failed file doesn't stop the others; the exit code reports it at the end.
        if (!write_wav(path, b)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.string().c_str());
            ++failures;
            continue;
        }
        std::printf("%-10s %6.2f s\n", j.name, double(b.size()) / kRate);
    }
    return failures ? 1 : 0;
}
