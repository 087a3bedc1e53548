#include "sounds/programsounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// An overtone of a note: its frequency as a multiple of the note's, its level against the
// fundamental and how much faster than the fundamental it dies away.
struct Partial
{
    double ratio;
    double level;
    double decayFactor;
};

using Timbre = std::vector<Partial>;

// Struck bells and chimes carry overtones that are not whole multiples, which is what makes
// them sound like metal rather than an organ.
const Timbre Bell{{0.5, 0.35, 0.6}, {1.0, 1.0, 1.0}, {1.19, 0.3, 1.4}, {1.5, 0.25, 1.6},
                  {2.0, 0.45, 1.8}, {2.74, 0.2, 2.4}, {4.07, 0.1, 3.2}};
const Timbre Chime{{1.0, 1.0, 1.0}, {2.0, 0.3, 1.6}, {3.01, 0.12, 2.2}, {5.43, 0.05, 3.0}};
const Timbre Pluck{{1.0, 1.0, 1.0}, {2.0, 0.45, 1.5}, {3.0, 0.2, 2.0}, {4.0, 0.1, 2.5}};
const Timbre Soft{{1.0, 1.0, 1.0}, {2.0, 0.12, 1.5}};
const Timbre Wood{{1.0, 1.0, 1.0}, {2.76, 0.5, 1.8}, {5.4, 0.2, 2.6}};

struct Note
{
    double start;     // seconds into the sound
    double frequency; // Hz at the start
    double length;    // seconds
    double decay;     // exponential decay of the fundamental, per second
    const Timbre *timbre;
    double level = 1.0;
    double endFrequency = 0; // a glide to this frequency over the note; 0: none
};

// A burst of softened noise: rustle and crumple.
struct Noise
{
    double start;
    double length;
    double decay;
    double level;
    double smoothing; // one-pole low-pass: 0 keeps all of the noise, near 1 only its rumble
};

struct Design
{
    QString fileName;
    double seconds;
    std::vector<Note> notes;
    std::vector<Noise> noises = {};
};

constexpr double Attack = 0.004;  // seconds; a sudden start would click
constexpr double Release = 0.02;  // seconds faded out at the end of each note
constexpr double Loudness = 0.6;  // peak against full scale, the same for every sound

double envelope(double t, double length, double decay)
{
    const double attack = std::min(1.0, t / Attack);
    const double release = std::min(1.0, (length - t) / Release);
    return attack * release * std::exp(-decay * t);
}

void addNote(std::vector<double> &mix, const Note &note)
{
    const auto first = std::size_t(note.start * ProgramSoundRate);
    const auto count = std::size_t(note.length * ProgramSoundRate);
    const double glide = note.endFrequency > 0 ? note.endFrequency - note.frequency : 0;
    for (const Partial &partial : *note.timbre) {
        double phase = 0;
        for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = double(i) / ProgramSoundRate;
            const double frequency = (note.frequency + glide * t / note.length) * partial.ratio;
            // Partials above what the rate can carry would fold back as harsh tones.
            if (frequency < ProgramSoundRate / 2.5)
                mix[first + i] += note.level * partial.level * std::sin(phase)
                                  * envelope(t, note.length, note.decay * partial.decayFactor);
            phase += 2 * std::numbers::pi * frequency / ProgramSoundRate;
        }
    }
}

void addNoise(std::vector<double> &mix, const Noise &noise, std::minstd_rand &random)
{
    const auto first = std::size_t(noise.start * ProgramSoundRate);
    const auto count = std::size_t(noise.length * ProgramSoundRate);
    double smoothed = 0;
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        // minstd_rand's sequence is fixed by the standard, so every build writes the same file.
        const double white = double(random() - random.min()) / double(random.max() - random.min()) * 2 - 1;
        smoothed = noise.smoothing * smoothed + (1 - noise.smoothing) * white;
        const double t = double(i) / ProgramSoundRate;
        mix[first + i] += noise.level * smoothed * envelope(t, noise.length, noise.decay);
    }
}

QList<qint16> render(const Design &design)
{
    std::vector<double> mix(std::size_t(design.seconds * ProgramSoundRate), 0.0);
    for (const Note &note : design.notes)
        addNote(mix, note);
    std::minstd_rand random(20260101);
    for (const Noise &noise : design.noises)
        addNoise(mix, noise, random);

    double peak = 0;
    for (const double value : mix)
        peak = std::max(peak, std::abs(value));
    const double scale = peak > 0 ? Loudness * 32767 / peak : 0;
    QList<qint16> samples;
    samples.reserve(qsizetype(mix.size()));
    for (const double value : mix)
        samples.append(qint16(std::lround(value * scale)));
    return samples;
}

// Two alternating high chimes in two bursts, like a telephone bell.
Design ringing()
{
    Design design{QStringLiteral("ringing.wav"), 1.7, {}};
    for (const double burst : {0.0, 0.85}) {
        for (int strike = 0; strike < 8; ++strike)
            design.notes.push_back({burst + strike * 0.08, strike % 2 ? 1046.50 : 1318.51, 0.25,
                                    12, &Chime, 0.8});
    }
    return design;
}

std::vector<Design> designs()
{
    return {
        ringing(),
        // One deep bell stroke for the full hour.
        {QStringLiteral("bigben.wav"), 2.0, {{0, 164.81, 2.0, 1.6, &Bell}}},
        // Ding-dong for the quarter hours.
        {QStringLiteral("Time.wav"), 0.9,
         {{0, 783.99, 0.6, 5, &Chime}, {0.3, 659.25, 0.6, 5, &Chime}}},
        // A rising major arpeggio: finished.
        {QStringLiteral("done.wav"), 0.55,
         {{0, 523.25, 0.34, 8, &Pluck, 0.8},
          {0.08, 659.25, 0.34, 8, &Pluck, 0.8},
          {0.16, 783.99, 0.34, 8, &Pluck, 0.8},
          {0.24, 1046.50, 0.3, 7, &Pluck}}},
        // A falling tritone: given up.
        {QStringLiteral("undone.wav"), 0.5,
         {{0, 392.00, 0.3, 6, &Soft}, {0.15, 277.18, 0.35, 6, &Soft}}},
        // One low blip that sinks: silenced.
        {QStringLiteral("mute.wav"), 0.3, {{0, 220.00, 0.28, 12, &Soft, 1, 170}}},
        // Two quick knocks on wood: busy.
        {QStringLiteral("atwork.wav"), 0.35,
         {{0, 880.00, 0.15, 25, &Wood}, {0.14, 880.00, 0.15, 25, &Wood}}},
        // A soft rising fifth: getting ready.
        {QStringLiteral("prepare.wav"), 0.6,
         {{0, 587.33, 0.35, 5, &Soft}, {0.18, 880.00, 0.4, 5, &Soft}}},
        // A tone that glides up an octave and is handed on with a tap.
        {QStringLiteral("delegated.wav"), 0.55,
         {{0, 440.00, 0.36, 2, &Soft, 1, 880}, {0.36, 1760.00, 0.18, 20, &Chime, 0.6}}},
        // Crumpled paper falling into the bin, then the bin's thud.
        {QStringLiteral("recycle.wav"), 0.65,
         {{0.38, 90.00, 0.26, 12, &Soft}},
         {{0, 0.08, 20, 0.8, 0.5},
          {0.07, 0.06, 25, 0.6, 0.3},
          {0.14, 0.09, 18, 0.9, 0.6},
          {0.24, 0.07, 22, 0.5, 0.4},
          {0.38, 0.12, 30, 0.5, 0.9}}},
    };
}

} // namespace

QList<ProgramSound> programSounds()
{
    QList<ProgramSound> sounds;
    for (const Design &design : designs())
        sounds.append({design.fileName, render(design)});
    return sounds;
}
