// Chiptune voices rendered into a looping track: pulse lead, triangle bass, noise drums.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace music {

// A mono track of a fixed length that is meant to be played in a loop. Every voice is
// added at a start sample; whatever would sound past the end wraps round to the start, so
// the tails of the last bar sound over the first one exactly as they do when the track
// loops and the loop point is seamless by construction.
class Track {
 public:
  Track(int sampleRate, std::size_t length);

  int SampleRate() const { return sampleRate_; }
  std::size_t Length() const { return samples_.size(); }
  const std::vector<double>& Samples() const { return samples_; }

  // A band-limited pulse wave of the given duty cycle (0..1), free of DC.
  void AddPulse(std::size_t start, std::size_t length, double frequency, double duty,
                double level);
  // A triangle wave.
  void AddTriangle(std::size_t start, std::size_t length, double frequency, double level);
  // A kick drum: a sine whose pitch falls quickly.
  void AddKick(std::size_t start, double level);
  // A snare: noise with a short body tone.
  void AddSnare(std::size_t start, double level);
  // A closed hi-hat: bright noise with a very short decay.
  void AddHat(std::size_t start, double level);

  // Adds `from` delayed by `delay` samples and scaled by `gain` (an echo of one voice).
  void AddEcho(const Track& from, std::size_t delay, double gain);
  // Adds `from` sample for sample, scaled by `gain`.
  void Mix(const Track& from, double gain);
  // A gentle one-pole low-pass that softens the edges of the square waves; run round the
  // loop so the filter's state at the end matches its state at the start.
  void LowPass(double cutoffHz);
  // Scales the track so its largest magnitude is `peak` (of full scale 1.0).
  void Normalise(double peak);

 private:
  void Add(std::size_t index, double value) { samples_[index % samples_.size()] += value; }
  // Attack-decay-sustain with a release that ends the note inside its length: the voice
  // is silent at both ends of every note, so notes never click.
  double NoteEnvelope(std::size_t i, std::size_t length) const;
  double Noise();

  int sampleRate_;
  std::vector<double> samples_;
  std::uint32_t noiseState_ = 0x2545F491u;  // fixed seed: the same file on every build
  double hatLast_ = 0.0;
};

}  // namespace music
