// Reads a PCM WAV file for the sound tests: the format fields and 16-bit samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavFile {
  std::string problem;  // empty when the file parsed
  std::uint32_t riffSize = 0;
  std::uintmax_t fileSize = 0;
  std::uint16_t format = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t byteRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint32_t dataBytes = 0;
  std::vector<std::int16_t> samples;  // the data chunk read as 16-bit little-endian
};

// Walks the RIFF chunks of `path`, reads "fmt " and "data", and says what is wrong when
// the file is no RIFF/WAVE file or a chunk runs past its end.
WavFile ReadWav(const std::string& path);

// Raw 16-bit little-endian samples, as the disk audio driver writes them.
std::vector<std::int16_t> ReadRawSamples(const std::string& path);
