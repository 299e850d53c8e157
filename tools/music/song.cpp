// The title theme: chords, bass line, lead melody and drums, bar by bar.
#include "song.h"

#include <array>
#include <cmath>
#include <vector>

namespace music {

namespace {

// 126 beats a minute in 4/4 gives a sixteenth note of exactly 2625 samples, so every bar
// (and the loop, sixteen bars, about 30.5 s) is a whole number of samples.
constexpr int kBeatsPerMinute = 126;
static_assert(kSampleRate * 60 % (kBeatsPerMinute * 4) == 0);
constexpr std::size_t kStep = kSampleRate * 60 / (kBeatsPerMinute * 4);
constexpr int kStepsPerBar = 16;
constexpr int kBars = 16;
constexpr std::size_t kBar = kStep * kStepsPerBar;

struct Chord {
  int bassRoot;               // MIDI note of the bass
  std::array<int, 3> tones;   // MIDI notes of the arpeggio
};

// Am F C G | Am F G E | F G Em Am | Dm F G E — the last E leads back into the first Am.
const std::array<Chord, kBars> kChords = {{
    {45, {69, 72, 76}}, {41, {65, 69, 72}}, {48, {72, 76, 79}}, {43, {67, 71, 74}},
    {45, {69, 72, 76}}, {41, {65, 69, 72}}, {43, {67, 71, 74}}, {40, {68, 71, 76}},
    {41, {65, 69, 72}}, {43, {67, 71, 74}}, {40, {67, 71, 76}}, {45, {69, 72, 76}},
    {38, {65, 69, 74}}, {41, {65, 69, 72}}, {43, {67, 71, 74}}, {40, {68, 71, 76}},
}};

struct Note {
  int midi;   // 0 is a rest
  int steps;  // length in sixteenths
};

// The melody, one line per bar (each bar adds up to sixteen sixteenths). Bars 1-4 ask and
// bars 5-8 answer with a cadence on E; bars 9-16 climb an octave and fall back to B, the
// fifth that the loop resolves from.
const std::vector<std::vector<Note>> kMelody = {
    {{76, 6}, {74, 2}, {72, 2}, {74, 2}, {76, 4}},
    {{77, 2}, {76, 2}, {72, 4}, {69, 6}, {0, 2}},
    {{67, 2}, {72, 2}, {76, 6}, {79, 2}, {77, 2}, {76, 2}},
    {{74, 10}, {0, 2}, {71, 2}, {74, 2}},
    {{76, 6}, {74, 2}, {72, 2}, {74, 2}, {76, 2}, {81, 2}},
    {{81, 4}, {79, 2}, {77, 2}, {76, 4}, {72, 4}},
    {{74, 4}, {71, 2}, {74, 2}, {79, 4}, {77, 2}, {74, 2}},
    {{76, 4}, {71, 2}, {68, 2}, {71, 4}, {0, 4}},
    {{81, 4}, {84, 4}, {81, 2}, {79, 2}, {77, 4}},
    {{79, 4}, {83, 4}, {79, 2}, {77, 2}, {74, 4}},
    {{76, 2}, {79, 2}, {83, 4}, {81, 2}, {79, 2}, {76, 4}},
    {{81, 12}, {0, 4}},
    {{77, 2}, {76, 2}, {74, 2}, {77, 2}, {81, 4}, {77, 4}},
    {{84, 4}, {81, 2}, {77, 2}, {72, 4}, {77, 4}},
    {{83, 4}, {79, 2}, {74, 2}, {79, 2}, {81, 2}, {83, 4}},
    {{80, 4}, {76, 2}, {74, 2}, {71, 6}, {0, 2}},
};

double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

std::size_t At(int bar, int step) { return static_cast<std::size_t>(bar) * kBar + step * kStep; }

Track Lead(std::size_t length) {
  Track lead(kSampleRate, length);
  for (int bar = 0; bar < kBars; ++bar) {
    int step = 0;
    for (const Note& note : kMelody[bar]) {
      if (note.midi != 0)
        lead.AddPulse(At(bar, step), note.steps * kStep, Frequency(note.midi), 0.25, 1.0);
      step += note.steps;
    }
  }
  return lead;
}

// Eighth notes on the root, its octave and its fifth.
Track Bass(std::size_t length) {
  constexpr std::array<int, 8> kPattern = {0, 0, 12, 0, 7, 0, 12, 7};
  Track bass(kSampleRate, length);
  for (int bar = 0; bar < kBars; ++bar)
    for (int eighth = 0; eighth < 8; ++eighth)
      bass.AddTriangle(At(bar, 2 * eighth), 2 * kStep - kStep / 4,
                       Frequency(kChords[bar].bassRoot + kPattern[eighth]), 1.0);
  return bass;
}

// A thin sixteenth-note arpeggio of the chord, from the second half of the first part on.
Track Arpeggio(std::size_t length) {
  constexpr std::array<int, 4> kOrder = {0, 1, 2, 1};
  Track arp(kSampleRate, length);
  for (int bar = 4; bar < kBars; ++bar) {
    const double level = bar < 8 ? 0.6 : 1.0;
    for (int step = 0; step < kStepsPerBar; ++step)
      arp.AddPulse(At(bar, step), kStep, Frequency(kChords[bar].tones[kOrder[step % 4]]),
                   0.125, level);
  }
  return arp;
}

Track Drums(std::size_t length) {
  Track drums(kSampleRate, length);
  for (int bar = 0; bar < kBars; ++bar) {
    const bool second = bar >= 8;
    const bool fill = bar % 8 == 7;
    drums.AddKick(At(bar, 0), 1.0);
    drums.AddKick(At(bar, 8), 1.0);
    if (second && bar % 2 == 1) drums.AddKick(At(bar, 10), 0.7);
    drums.AddSnare(At(bar, 4), 0.55);
    drums.AddSnare(At(bar, 12), 0.55);
    if (fill) {
      drums.AddSnare(At(bar, 14), 0.4);
      drums.AddSnare(At(bar, 15), 0.5);
    }
    for (int step = 0; step < kStepsPerBar; ++step) {
      if (!second && step % 2 == 1) continue;
      drums.AddHat(At(bar, step), step % 4 == 2 ? 0.45 : 0.3);
    }
  }
  return drums;
}

}  // namespace

Track RenderTheme() {
  const std::size_t length = kBar * kBars;
  const Track lead = Lead(length);
  Track theme(kSampleRate, length);
  theme.Mix(lead, 0.28);
  theme.AddEcho(lead, 3 * kStep, 0.09);
  theme.Mix(Bass(length), 0.28);
  theme.Mix(Arpeggio(length), 0.06);
  theme.Mix(Drums(length), 0.30);
  theme.LowPass(7000.0);
  theme.Normalise(0.8);
  return theme;
}

}  // namespace music
