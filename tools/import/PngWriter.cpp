/*
 * Builds a whole PNG in memory and writes it to disk in one go. WriteIndexed filters the rows, has
 * Compress turn them into a zlib stream, and wraps header, palette and stream in checksummed
 * chunks. Compress drives a bit writer through literals and runs, and must flush it before
 * appending the byte-aligned checksum.
 */
#include "tools/import/PngWriter.h"

#include <algorithm>
#include <fstream>

namespace tools {
namespace {

// Deflate writes its bits from the least significant bit of each byte on.
class BitWriter {
 public:
  void Bits(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1u);
  }
  // Huffman codes go most significant bit first.
  void Code(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1u);
  }
  // Pads a partly filled last byte with zero bits. The buffer is moved out, so this must be the
  // writer's last call.
  std::vector<std::uint8_t> Finish() {
    if (used_ > 0) bytes_.push_back(current_);
    used_ = 0;
    current_ = 0;
    return std::move(bytes_);
  }

 private:
  void Bit(std::uint32_t bit) {
    current_ = static_cast<std::uint8_t>(current_ | (bit << used_));
    if (++used_ == 8) {
      bytes_.push_back(current_);
      used_ = 0;
      current_ = 0;
    }
  }
  std::vector<std::uint8_t> bytes_;
  std::uint8_t current_ = 0;
  int used_ = 0;
};

// The fixed literal/length code of deflate for a symbol 0..287.
void FixedSymbol(BitWriter& out, int symbol) {
  // Four ranges with their own code lengths: symbol 65 goes out as 0x71 in 8 bits, symbol 256 as
  // seven zero bits.
  if (symbol < 144) out.Code(static_cast<std::uint32_t>(0x30 + symbol), 8);
  else if (symbol < 256) out.Code(static_cast<std::uint32_t>(0x190 + symbol - 144), 9);
  else if (symbol < 280) out.Code(static_cast<std::uint32_t>(symbol - 256), 7);
  else out.Code(static_cast<std::uint32_t>(0xC0 + symbol - 280), 8);
}

// A match of `length` (3..258) bytes at distance 1.
void Run(BitWriter& out, int length) {
  static constexpr int kBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static constexpr int kExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  // Finds the largest base not above the length; the extra bits carry the remainder. Length 20
  // stops at code 12 (base 19), so symbol 269 is followed by the value 1 in two bits. Length 258
  // has its own code without extra bits.
  int code = 28;
  while (kBase[code] > length) --code;
  FixedSymbol(out, 257 + code);
  out.Bits(static_cast<std::uint32_t>(length - kBase[code]), kExtra[code]);
  out.Code(0, 5);  // distance code 0: distance 1
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Inverted on entry and again on return, so passing an earlier result as `crc` continues that
  // checksum over further data.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

// Most significant byte first, as both PNG fields and the zlib checksum need it.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length field counts the data alone, while the checksum covers the type and the data but not
// the length. `type` must have at least four characters.
void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
  Put32(png, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  Put32(png, Crc32(body.data(), body.size()));
}

}  // namespace

std::vector<std::uint8_t> PngWriter::Compress(const std::vector<std::uint8_t>& data) {
  BitWriter bits;
  bits.Bits(1, 1);  // the last block
  bits.Bits(1, 2);  // fixed codes
  std::size_t i = 0;
  while (i < data.size()) {
    // A match at distance 1 repeats the byte before it, so the first byte is always a literal.
    // Five equal bytes at the start become one literal and a match of 4. Repeats shorter than 3 go
    // out as literals because deflate has no shorter match, and those beyond 258 continue in
    // another match.
    std::size_t run = 0;
    if (i > 0)
      while (i + run < data.size() && run < 258 && data[i + run] == data[i - 1]) ++run;
    if (run >= 3) {
      Run(bits, static_cast<int>(run));
      i += run;
    } else {
      FixedSymbol(bits, data[i]);
      ++i;
    }
  }
  // Symbol 256 ends the block; it is written even when the data is empty.
  FixedSymbol(bits, 256);
  std::vector<std::uint8_t> out{0x78, 0x01};
  const std::vector<std::uint8_t> deflated = bits.Finish();
  out.insert(out.end(), deflated.begin(), deflated.end());
  // Adler-32 of the uncompressed bytes. Reducing at each step keeps both sums below 65521, so each
  // fits its 16-bit half: the single byte 5 gives a = 6 and b = 6.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : data) {
    a = (a + byte) % 65521u;
    b = (b + a) % 65521u;
  }
  Put32(out, (b << 16) | a);
  return out;
}

// `pixels` must hold at least width × height entries, since the loops index it unchecked.
bool PngWriter::WriteIndexed(const std::filesystem::path& file, int width, int height,
                             const std::vector<std::uint8_t>& pixels, const std::vector<Rgb>& palette,
                             std::string* error) {
  // Each row starts with its filter type; "up" (2) stores the difference from the row above,
  // which is zero wherever the plot is flat vertically, so long runs of zeros compress well.
  const auto w = static_cast<std::size_t>(width);
  std::vector<std::uint8_t> raw;
  raw.reserve((w + 1) * static_cast<std::size_t>(height));
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    raw.push_back(2);
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint8_t above = y > 0 ? pixels[(y - 1) * w + x] : 0;
      // The difference wraps modulo 256, and a decoder's addition wraps back: 2 below 5 is stored
      // as 253. The first row counts the row above as zeros.
      raw.push_back(static_cast<std::uint8_t>(pixels[y * w + x] - above));
    }
  }
  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit palette indices, no interlace
  Chunk(png, "IHDR", header);
  std::vector<std::uint8_t> colours;
  for (const Rgb& c : palette) colours.insert(colours.end(), c.begin(), c.end());
  Chunk(png, "PLTE", colours);
  Chunk(png, "IDAT", Compress(raw));
  Chunk(png, "IEND", {});

  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A file that could not be opened leaves the stream failed, so it is reported here too; `error`
  // may be null.
  if (!out) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace tools
