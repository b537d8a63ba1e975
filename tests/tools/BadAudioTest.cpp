// Audio files that lie: headers promising more than the file holds, files cut off, sample
// rates no song can play at. None may crash, stall or become a song.
#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ChildProcesses.h"
#include "tools/audio/AudioFile.h"
#include "tools/audio/Mp3Frames.h"
#include "tools/import/SongImporter.h"

namespace {

namespace fs = std::filesystem;
using namespace tools;

fs::path TempFolder(const std::string& what) {
  const fs::path dir = fs::temp_directory_path() / ("rallybeat-badaudio-" + std::to_string(::getpid()) + "-" + what);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// `frames` frames of a tone in a 16-bit FLAC (libsndfile's own encoding).
void WriteFlac(const fs::path& file, std::int64_t frames, int rate, int channels) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
  std::vector<float> pcm(static_cast<std::size_t>(frames * channels));
  for (std::size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = 0.5f * static_cast<float>(std::sin(static_cast<double>(i / static_cast<std::size_t>(channels)) * 0.05));
  sf_writef_float(out, pcm.data(), frames);
  sf_close(out);
}

// Rewrites the stream's length in a FLAC's STREAMINFO block: 36 bits, at bit 108 of the block
// that follows the "fLaC" mark and the block's 4-byte header.
void SetFlacFrames(const fs::path& file, std::uint64_t frames) {
  std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
  constexpr std::streamoff kAt = 4 + 4 + 13;  // the byte holding the top 4 bits of the length
  io.seekg(kAt);
  char top = 0;
  io.read(&top, 1);
  char bytes[5] = {static_cast<char>((top & 0xF0) | static_cast<char>((frames >> 32) & 0x0F)),
                   static_cast<char>(frames >> 24), static_cast<char>(frames >> 16), static_cast<char>(frames >> 8),
                   static_cast<char>(frames)};
  io.seekp(kAt);
  io.write(bytes, 5);
}

// The address space this process holds now, in bytes.
std::uint64_t AddressSpace() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Runs `body` in a child process and gives its exit code: the body's answer, 93 when an
// exception escaped it, 100 + the signal when it died.
int Forked(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      ::_exit(body());
    } catch (...) {
      ::_exit(93);
    }
  }
  return testsupport::ExitCode(child);
}

// `body` in a child process with `spare` bytes of address space beyond what this one holds now.
int WithSpareMemory(std::uint64_t spare, const std::function<int()>& body) {
  const std::uint64_t limit = AddressSpace() + spare;
  return Forked([&] {
    const rlimit space{limit, limit};
    if (::setrlimit(RLIMIT_AS, &space) != 0) return 90;
    return body();
  });
}

ImportRequest RequestIn(const fs::path& dir, const fs::path& audio, const std::string& title) {
  ImportRequest request;
  request.audio = audio;
  request.title = title;
  request.songsFolder = dir / "songs";
  request.dataDir = dir / "data";
  return request;
}

// A FLAC of a few hundred bytes whose header promises 2^32 - 1 frames (a day at 48 kHz), read
// by the decoder and by the importer with only 2 GB of address space to spare, as on a small
// machine: each must come back with its answer, neither may die asking for the promised room.
TEST(BadAudio, AHeaderPromisingMoreThanTheFileHoldsIsGivenNoRoomForIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no limit can be set under it";
#endif
  const fs::path dir = TempFolder("promise");
  const fs::path flac = dir / "promise.flac";
  WriteFlac(flac, 2000, 48000, 2);
  SetFlacFrames(flac, (std::uint64_t{1} << 32) - 1);
  ASSERT_LT(fs::file_size(flac), 4096u);
  const auto format = AudioFile::Format(flac);
  ASSERT_TRUE(format);
  ASSERT_EQ(format->frames, (std::int64_t{1} << 32) - 1) << "the fixture's header does not promise what it should";

  const int code = WithSpareMemory(std::uint64_t{2} << 30, [&] {
    std::string error;
    for (const bool mono : {false, true}) {
      const auto audio = AudioFile::Read(flac, &error, mono, 4);
      if (audio && audio->Frames() != 2000) return 91;
    }
    return SongImporter::Import(RequestIn(dir, flac, "Promise")).ok ? 92 : 0;
  });
  EXPECT_EQ(code, 0) << "100 + a signal: it died; 91: wrong length; 92: imported; 93: an exception escaped";
  EXPECT_FALSE(fs::exists(dir / "songs" / "promise"));
  fs::remove_all(dir);
}

// An import that runs out of memory partway, wherever it is (decoding on its threads, making
// the analysers, analysing), is refused in one line that says so; it never ends the program.
TEST(BadAudio, RunningOutOfMemoryRefusesTheImportInOneLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no limit can be set under it";
#endif
  const fs::path dir = TempFolder("memory");
  const fs::path wav = dir / "long.wav";
  constexpr int kRate = 44100;
  std::vector<float> pcm(static_cast<std::size_t>(60 * kRate) * 2);
  for (std::size_t i = 0; i < pcm.size(); ++i) {  // a click every half second, and a tone under them
    const double t = static_cast<double>(i / 2) / kRate, since = std::fmod(t, 0.5);
    pcm[i] = static_cast<float>(0.8 * std::exp(-since / 0.004) * std::sin(2 * M_PI * 2500 * since) +
                                0.15 * std::sin(2 * M_PI * 440 * t));
  }
  ASSERT_TRUE(AudioFile::WriteWav(wav, pcm, kRate, 2, nullptr));
  int refused = 0;
  for (const std::uint64_t spare : {16u << 20, 48u << 20, 96u << 20, 160u << 20, 320u << 20}) {
    const int code = WithSpareMemory(spare, [&] {
      const ImportOutcome outcome = SongImporter::Import(RequestIn(dir, wav, "Long"));
      if (outcome.ok) return 1;
      if (outcome.error.find("not enough memory to") != std::string::npos) return 0;
      std::fprintf(stderr, "refused: %s\n", outcome.error.c_str());
      return 94;
    });
    EXPECT_TRUE(code == 0 || code == 1) << "with " << (spare >> 20) << " MB to spare: "
                                        << (code == 93   ? "an exception escaped"
                                            : code == 94 ? "refused for another reason"
                                                         : "it died (100 + signal)")
                                        << ", code " << code;
    refused += code == 0;
  }
  EXPECT_GT(refused, 0) << "no limit made the import run out of memory: the test shows nothing";
  fs::remove_all(dir);
}

// Twelve seconds of clicks under a tone, in `format`: a file the importer takes as it stands.
// With `constantBitRate`, an MP3 of one bit rate throughout, as encoders that write no header of
// the whole length make them.
void WriteClicks(const fs::path& file, int format, bool constantBitRate = false) {
  constexpr int kRate = 44100;
  std::vector<float> pcm(static_cast<std::size_t>(12 * kRate) * 2);
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    const double t = static_cast<double>(i / 2) / kRate, since = std::fmod(t, 0.5);
    pcm[i] = static_cast<float>(0.8 * std::exp(-since / 0.004) * std::sin(2 * M_PI * 2500 * since) +
                                0.15 * std::sin(2 * M_PI * 440 * t));
  }
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = format;
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
  int constant = SF_BITRATE_MODE_CONSTANT;
  // libsndfile answers 0 here whether or not it took the mode; the "Info" header it then writes
  // (instead of "Xing") shows it did.
  if (constantBitRate) sf_command(out, SFC_SET_BITRATE_MODE, &constant, sizeof constant);
  for (std::size_t at = 0; at < pcm.size() / 2; at += 4096)
    sf_writef_float(out, pcm.data() + 2 * at,
                    static_cast<sf_count_t>(std::min<std::size_t>(4096, pcm.size() / 2 - at)));
  sf_close(out);
}

void KeepBytes(const fs::path& file, std::uintmax_t bytes) { fs::resize_file(file, bytes); }

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Takes the encoder's header frame ("Info", with the whole length in it) out of an MP3 of one bit
// rate, as encoders that write none leave their files: the file then starts at its second frame.
void TakeOutEncoderHeader(const fs::path& file) {
  const std::string bytes = FileBytes(file);
  const std::size_t tag = bytes.find("Info");
  ASSERT_LT(tag, 64u) << "no header of a constant bit rate in the first frame";
  const std::size_t second = bytes.find(bytes.substr(0, 2), tag);
  ASSERT_NE(second, std::string::npos);
  WriteBytes(file, bytes.substr(second));
}

struct CutCase {
  const char* name;
  int format;
  double keep;        // the share of the file's bytes kept; 1: all of it
  int shortBy;        // bytes cut off its end besides
  double promise;     // the factor the header's length is multiplied by (FLAC only)
  bool bare = false;  // MP3 only: without the encoder's header that gives the whole length
};

// A file cut off anywhere, or whose header promises more than it holds, is refused, saying how
// much audio was there, and leaves nothing behind; the file whole is a song.
TEST(BadAudio, ACutOffFileIsNeverASong) {
  const fs::path dir = TempFolder("cut");
  constexpr int kFlac = SF_FORMAT_FLAC | SF_FORMAT_PCM_16, kMp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  const CutCase cases[] = {
      {"whole.flac", kFlac, 1.0, 0, 1.0},
      {"whole.mp3", kMp3, 1.0, 0, 1.0},
      {"tenth.flac", kFlac, 0.1, 0, 1.0},
      {"half.flac", kFlac, 0.5, 0, 1.0},
      {"most.flac", kFlac, 0.9, 0, 1.0},
      {"byteshort.flac", kFlac, 1.0, 1, 1.0},
      {"overstated.flac", kFlac, 1.0, 0, 1.5},
      {"half.mp3", kMp3, 0.5, 0, 1.0},
      {"most.mp3", kMp3, 0.9, 0, 1.0},
      {"bare-whole.mp3", kMp3, 1.0, 0, 1.0, true},
      {"bare-most.mp3", kMp3, 0.6, 0, 1.0, true},
      {"bare-byteshort.mp3", kMp3, 1.0, 100, 1.0, true},
      {"half.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.5, 0, 1.0},
      {"half.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.5, 0, 1.0},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / c.name;
    WriteClicks(file, c.format, c.bare);
    if (c.bare) TakeOutEncoderHeader(file);
    const auto whole = AudioFile::Format(file);
    ASSERT_TRUE(whole);
    const auto bytes = fs::file_size(file);
    KeepBytes(file, static_cast<std::uintmax_t>(static_cast<double>(bytes) * c.keep) -
                        static_cast<std::uintmax_t>(c.shortBy));
    if (c.promise != 1.0)
      SetFlacFrames(file, static_cast<std::uint64_t>(static_cast<double>(whole->frames) * c.promise));
    const fs::path songs = dir / "songs" / c.name;
    ImportRequest request = RequestIn(dir, file, c.name);
    request.songsFolder = songs;
    const ImportOutcome outcome = SongImporter::Import(request);
    if (c.keep == 1.0 && c.shortBy == 0 && c.promise == 1.0) {
      EXPECT_TRUE(outcome.ok) << outcome.error;
      continue;
    }
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(fs::exists(songs) && !fs::is_empty(songs)) << "something was written for a refused file";
    if (c.bare) {
      // Nothing says how long it was: its last frame, short of its bytes, says it was cut.
      EXPECT_EQ(outcome.refusal.kind, ImportProblem::cutOff) << outcome.error;
      EXPECT_NE(outcome.error.find("cut off: it stops partway through its last MP3 frame"), std::string::npos)
          << outcome.error;
      EXPECT_NEAR(outcome.refusal.heldSeconds, 12.0 * c.keep, 0.2);
    } else if (c.format == kFlac || c.format == kMp3) {
      EXPECT_EQ(outcome.refusal.kind, ImportProblem::cutOff) << outcome.error;
      EXPECT_NE(outcome.error.find("cut off: it holds "), std::string::npos) << outcome.error;
      EXPECT_LT(outcome.refusal.heldSeconds, outcome.refusal.promisedSeconds);
      EXPECT_NEAR(outcome.refusal.promisedSeconds, 12.0 * c.promise, 0.1);
    }
  }
  fs::remove_all(dir);
}

// An MP3's frames followed through their headers: where the last one ends tells a whole file
// (tags around the frames left aside) from one cut off; what cannot be followed tells nothing.
TEST(BadAudio, AnMp3sFramesTellWhetherItStopsPartwayThroughOne) {
  const fs::path dir = TempFolder("frames");
  WriteClicks(dir / "header.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, true);
  const std::string withHeader = FileBytes(dir / "header.mp3");
  fs::copy_file(dir / "header.mp3", dir / "bare.mp3");
  TakeOutEncoderHeader(dir / "bare.mp3");
  const std::string bare = FileBytes(dir / "bare.mp3");
  std::string damaged = bare;
  damaged.replace(bare.size() / 2 - 2, 1200, 1200, '\0');
  const std::string id3v2 = std::string("ID3\x03\0\0\0\0\0\x14", 10) + std::string(20, '\0');
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<std::int64_t> shortBy;
  };
  const Case cases[] = {
      {"whole, the encoder's header first", withHeader, 0},
      {"whole, without it", bare, 0},
      {"whole, tagged before and after", id3v2 + bare + "TAG" + std::string(125, ' '), 0},
      {"100 bytes off its end", bare.substr(0, bare.size() - 100), 100},
      {"cut two bytes into a frame's header", bare + "\xFF\xFB", 2},
      {"cut off, the encoder's header first", withHeader.substr(0, withHeader.size() - 7), 7},
      {"text after its frames", bare + "not a frame, not a tag", std::nullopt},
      {"damaged halfway", damaged, std::nullopt},
      {"no MP3 at all", std::string(5000, 'x'), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(dir / "case.mp3", c.bytes);
    const auto followed = Mp3Frames::Follow(dir / "case.mp3");
    EXPECT_EQ(followed ? std::optional(followed->shortBy) : std::nullopt, c.shortBy);
    if (followed && c.shortBy == 0) {
      EXPECT_NEAR(followed->audioFrames, 12 * 44100, 3 * 1152) << "12 s of audio";
    }
  }
  fs::remove_all(dir);
}

// An MP3 whose bit rate varies, without the encoder's header, is decoded only as far as the
// length guessed from its first frames: it is refused, its frames saying how long it is.
TEST(BadAudio, AnMp3WhoseLengthCannotBeReadIsRefused) {
  const fs::path dir = TempFolder("varying");
  const fs::path file = dir / "varying.mp3";
  WriteClicks(file, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
  const std::string bytes = FileBytes(file);
  const std::size_t tag = bytes.find("Xing");
  ASSERT_LT(tag, 64u) << "no header of a varying bit rate in the first frame";
  WriteBytes(file, bytes.substr(bytes.find(bytes.substr(0, 2), tag)));
  const ImportOutcome outcome = SongImporter::Import(RequestIn(dir, file, "Varying"));
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.refusal.kind, ImportProblem::unreadable);
  EXPECT_NE(outcome.error.find("its length cannot be read"), std::string::npos) << outcome.error;
  EXPECT_NE(outcome.error.find("of its 12.0"), std::string::npos) << outcome.error;
  fs::remove_all(dir);
}

// A file at a rate the game cannot play is refused with its reason, however good its audio.
TEST(BadAudio, ARateTheGameCannotPlayIsRefused) {
  const fs::path dir = TempFolder("rate");
  for (const int rate : {1, 4000, 400000}) {
    SCOPED_TRACE(rate);
    const fs::path wav = dir / ("rate" + std::to_string(rate) + ".wav");
    std::vector<float> pcm(static_cast<std::size_t>(rate) * 12);
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = i % 7 == 0 ? 0.9f : -0.1f;
    ASSERT_TRUE(AudioFile::WriteWav(wav, pcm, rate, 1, nullptr));
    const ImportOutcome outcome = SongImporter::Import(RequestIn(dir, wav, "Rate " + std::to_string(rate)));
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("its sample rate of " + std::to_string(rate) + " Hz is outside what the game plays"),
              std::string::npos)
        << outcome.error;
  }
  fs::remove_all(dir);
}

// The importer given a FIFO nobody writes, or a device, refuses it at once.
TEST(BadAudio, TheImporterRefusesASpecialFileAtOnce) {
  const fs::path dir = TempFolder("special");
  ASSERT_EQ(::mkfifo((dir / "song.wav").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "zero.wav");
  for (const char* name : {"song.wav", "zero.wav"}) {
    SCOPED_TRACE(name);
    const int code = Forked([&] {
      ::alarm(10);
      const ImportOutcome outcome = SongImporter::Import(RequestIn(dir, dir / name, "Special"));
      return !outcome.ok && outcome.error.find("not a regular file") != std::string::npos ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "100 + " << SIGALRM << ": still waiting after 10 s";
  }
  fs::remove_all(dir);
}

}  // namespace
