// Chiptune voices rendered into a looping track.
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace music {

namespace {

// Voices are computed sample by sample, shaped by an envelope and summed into the track through
// Add, which wraps past the end. Finished tracks are then combined with Mix and AddEcho, filtered,
// and normalised last, since the earlier steps change the peak. Snares and hats draw from one
// noise generator whose state runs on between calls, so reordering drum calls changes the samples.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Polynomial band-limited step: the correction, near a unit jump at phase 0, that takes
// the worst aliasing out of a naive pulse wave.
double PolyBlep(double phase, double step) {
  // Just after the jump the correction climbs from -1 to 0 within one sample's worth of phase;
  // just before it, the other branch climbs from 0 to 1. Elsewhere the naive wave is left alone.
  if (phase < step) {
    const double x = phase / step;
    return x + x - x * x - 1.0;
  }
  if (phase > 1.0 - step) {
    const double x = (phase - 1.0) / step;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

}  // namespace

Track::Track(int sampleRate, std::size_t length) : sampleRate_(sampleRate), samples_(length) {}

double Track::NoteEnvelope(std::size_t i, std::size_t length) const {
  const double t = static_cast<double>(i) / sampleRate_;
  const double left = static_cast<double>(length - i) / sampleRate_;
  constexpr double kAttack = 0.004, kDecay = 0.09, kSustain = 0.65, kRelease = 0.03;
  double level;
  if (t < kAttack) {
    level = t / kAttack;
  } else if (t < kAttack + kDecay) {
    level = 1.0 - (1.0 - kSustain) * (t - kAttack) / kDecay;
  } else {
    level = kSustain;
  }
  // The release scales whatever level is reached, so it may overlap the decay: a 2625-sample note
  // at 22050 Hz lasts 119 ms and starts fading at 89 ms, before the decay ends at 94 ms. `i` must
  // not exceed `length`, as the subtraction is unsigned.
  return level * std::clamp(left / kRelease, 0.0, 1.0);
}

void Track::AddPulse(std::size_t start, std::size_t length, double frequency, double duty,
                     double level) {
  const double step = frequency / sampleRate_;
  double phase = 0.0;
  for (std::size_t i = 0; i < length; ++i) {
    // A slight vibrato on held notes, after they have settled.
    const double t = static_cast<double>(i) / sampleRate_;
    // The sine starts from zero at 0.18 s, so the pitch bends by up to 0.4% without a jump.
    const double vibrato = t > 0.18 ? 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * (t - 0.18)) : 1.0;
    // Subtracting the duty centres the wave: at 0.25 it is 0.75 for a quarter of the cycle and
    // -0.25 for the rest, which averages 0.
    double value = (phase < duty ? 1.0 : 0.0) - duty;
    value += 0.5 * PolyBlep(phase, step * vibrato);
    // The falling edge sits at phase == duty; the shift moves it to 0, where PolyBlep expects a
    // jump, and adding 1 first keeps the argument positive.
    value -= 0.5 * PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), step * vibrato);
    Add(start + i, level * NoteEnvelope(i, length) * value);
    phase = std::fmod(phase + step * vibrato, 1.0);
  }
}

void Track::AddTriangle(std::size_t start, std::size_t length, double frequency,
                        double level) {
  const double step = frequency / sampleRate_;
  double phase = 0.25;  // where the wave crosses zero, so it starts without a jump
  for (std::size_t i = 0; i < length; ++i) {
    const double value = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    Add(start + i, level * NoteEnvelope(i, length) * value);
    phase = std::fmod(phase + step, 1.0);
  }
}

void Track::AddKick(std::size_t start, double level) {
  const std::size_t length = static_cast<std::size_t>(0.16 * sampleRate_);
  double phase = 0.0;
  for (std::size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / sampleRate_;
    const double frequency = 48.0 + 110.0 * std::exp(-t / 0.025);
    const double envelope = std::min(1.0, t / 0.002) * std::exp(-t / 0.05) *
                            std::clamp((0.16 - t) / 0.02, 0.0, 1.0);
    Add(start + i, level * envelope * std::sin(phase));
    // Phase is accumulated because the frequency changes every sample, falling from 158 Hz towards
    // 48 Hz.
    phase += kTwoPi * frequency / sampleRate_;
  }
}

void Track::AddSnare(std::size_t start, double level) {
  const std::size_t length = static_cast<std::size_t>(0.18 * sampleRate_);
  double phase = 0.0;
  for (std::size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / sampleRate_;
    const double fade = std::min(1.0, t / 0.001) * std::clamp((0.18 - t) / 0.02, 0.0, 1.0);
    const double noise = Noise() * std::exp(-t / 0.045);
    const double body = std::sin(phase) * std::exp(-t / 0.03);
    Add(start + i, level * fade * (0.8 * noise + 0.5 * body));
    phase += kTwoPi * 185.0 / sampleRate_;
  }
}

void Track::AddHat(std::size_t start, double level) {
  const std::size_t length = static_cast<std::size_t>(0.05 * sampleRate_);
  for (std::size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / sampleRate_;
    const double fade = std::min(1.0, t / 0.0005) * std::clamp((0.05 - t) / 0.01, 0.0, 1.0);
    // The difference of successive noise values keeps only the bright part of the noise.
    const double noise = Noise();
    const double bright = 0.5 * (noise - hatLast_);
    // Kept in the track, so the next hat's first difference uses this hat's last noise value.
    hatLast_ = noise;
    Add(start + i, level * fade * std::exp(-t / 0.012) * bright);
  }
}

void Track::AddEcho(const Track& from, std::size_t delay, double gain) {
  // `from` should be another track: with a delay, echoing a track into itself would read samples
  // this loop has already changed.
  for (std::size_t i = 0; i < from.Length(); ++i) Add(i + delay, gain * from.samples_[i]);
}

void Track::Mix(const Track& from, double gain) { AddEcho(from, 0, gain); }

void Track::LowPass(double cutoffHz) {
  const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / sampleRate_);
  // A separate buffer keeps the input unfiltered for the second lap, which overwrites the first
  // lap's output.
  std::vector<double> out(samples_.size());
  double state = 0.0;
  // The first lap only settles the filter on the end of the loop.
  for (int lap = 0; lap < 2; ++lap) {
    for (std::size_t i = 0; i < samples_.size(); ++i) {
      state += a * (samples_[i] - state);
      out[i] = state;
    }
  }
  samples_ = std::move(out);
}

void Track::Normalise(double peak) {
  double largest = 0.0;
  for (double s : samples_) largest = std::max(largest, std::abs(s));
  // A silent track stays silent instead of dividing by zero.
  if (largest == 0.0) return;
  for (double& s : samples_) s *= peak / largest;
}

double Track::Noise() {
  // xorshift32: uniform in [-1, 1).
  noiseState_ ^= noiseState_ << 13;
  noiseState_ ^= noiseState_ >> 17;
  noiseState_ ^= noiseState_ << 5;
  // Zero would map to itself for ever, but a nonzero seed never reaches it.
  return static_cast<double>(noiseState_) / 2147483648.0 - 1.0;
}

}  // namespace music
