// Reads a PCM WAV file for the sound tests.
#include "wav_reader.h"

#include <fstream>
#include <iterator>

namespace {

// A file that cannot be opened gives an empty vector, just like an empty file: ReadWav then
// reports that it is not RIFF/WAVE, and ReadRawSamples returns no samples.
std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Folds from the last byte down, so the byte at `at` ends up lowest: 44 AC (hex) gives 0xAC44,
// 44100. Nothing is bounds-checked here; callers make sure `at + bytes` stays within `b`.
std::uint32_t Le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

std::vector<std::int16_t> Samples(const std::vector<unsigned char>& b, std::size_t at,
                                  std::size_t bytes) {
  // Halving rounds down, so an odd last byte is dropped: 5 bytes give 2 samples.
  std::vector<std::int16_t> out(bytes / 2);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::int16_t>(Le(b, at + 2 * i, 2));
  return out;
}

}  // namespace

WavFile ReadWav(const std::string& path) {
  WavFile wav;
  const std::vector<unsigned char> b = ReadBytes(path);
  wav.fileSize = b.size();
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    wav.problem = "not a RIFF/WAVE file";
    return wav;
  }
  wav.riffSize = Le(b, 4, 4);
  bool haveFormat = false, haveData = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const std::uint32_t size = Le(b, at + 4, 4);
    const std::size_t body = at + 8;
    // Checked before the body is touched, since the reads below rely on it. Fields from earlier
    // chunks stay filled in.
    if (body + size > b.size()) {
      wav.problem = "chunk '" + id + "' runs past the end of the file";
      return wav;
    }
    // A longer chunk is accepted and its extra bytes skipped; a shorter one counts as missing.
    if (id == "fmt " && size >= 16) {
      wav.format = static_cast<std::uint16_t>(Le(b, body, 2));
      wav.channels = static_cast<std::uint16_t>(Le(b, body + 2, 2));
      wav.sampleRate = Le(b, body + 4, 4);
      wav.byteRate = Le(b, body + 8, 4);
      wav.blockAlign = static_cast<std::uint16_t>(Le(b, body + 12, 2));
      wav.bitsPerSample = static_cast<std::uint16_t>(Le(b, body + 14, 2));
      haveFormat = true;
    } else if (id == "data") {
      wav.dataBytes = size;
      wav.samples = Samples(b, body, size);
      haveData = true;
    }
    // An odd-sized chunk is followed by a pad byte that its size leaves out: body 20 with size 5
    // puts the next header at 26.
    at = body + size + (size & 1);
  }
  if (!haveFormat || !haveData) wav.problem = "no 'fmt ' or no 'data' chunk";
  return wav;
}

std::vector<std::int16_t> ReadRawSamples(const std::string& path) {
  const std::vector<unsigned char> b = ReadBytes(path);
  return Samples(b, 0, b.size());
}
