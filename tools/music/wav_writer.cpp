// Writes a track as a 16-bit mono PCM WAV file, little-endian whatever the host.
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace music {

namespace {

// Low byte goes first by shifting, so host byte order has no effect: 0x1234 is stored as 34 12.
void Put16(std::vector<char>& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::vector<char>& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Copies exactly four characters and no terminator, which is why "fmt " carries a trailing space.
void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WriteWav(const Track& track, const std::string& path) {
  constexpr std::uint16_t kChannels = 1, kBits = 16;
  const auto rate = static_cast<std::uint32_t>(track.SampleRate());
  const auto dataBytes = static_cast<std::uint32_t>(track.Length() * kChannels * kBits / 8);
  std::vector<char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size excludes its own tag and size field: 44 header bytes less 8.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, kChannels);
  Put32(out, rate);
  // Bytes per second, e.g. 88200 at 44100 Hz.
  Put32(out, rate * kChannels * kBits / 8);
  Put16(out, kChannels * kBits / 8);
  Put16(out, kBits);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (double s : track.Samples()) {
    // Clamping before scaling keeps the result within ±32767, so the narrowing to 16 bits cannot
    // wrap.
    const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  // Flushing first lets buffered write errors show in the result; a failed open also yields false.
  return static_cast<bool>(file.flush());
}

}  // namespace music
