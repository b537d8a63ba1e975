/*
 * Checks how input events become frames and how recorded frames survive being written as text and
 * read back. InputCollector gathers events until TakeFrame hands them over as one frame;
 * InputRecording keeps those frames with their durations, next to a seed and named meta values.
 * Good text must give back equal values, and bad text must be refused with a message that says
 * what is wrong.
 */
#include "engine/input/InputRecording.h"

#include <gtest/gtest.h>

#include "engine/input/InputCollector.h"

namespace {

using engine::InputCollector;
using engine::InputRecording;
using engine::Key;

TEST(InputCollector, TurnsEventsIntoFramesWithEdges) {
  InputCollector c;
  c.PointerPressed(10, 20);
  c.PointerReleased(11, 20);  // a tap inside one frame
  c.KeyPressed(Key::H);
  auto f = c.TakeFrame();
  // Both edges are kept although the pointer is up again when the frame is taken; looking at the
  // final state alone would lose the tap.
  EXPECT_TRUE(f.pointerDown && f.pointerUp && !f.pointerPressed);
  EXPECT_TRUE(f.keysDown.Has(Key::H) && f.keysHeld.Has(Key::H));
  // Taking a frame uses up the edges but not the held state: H was never released, so it stays
  // held without counting as newly pressed.
  f = c.TakeFrame();
  EXPECT_FALSE(f.pointerDown || f.pointerUp || f.keysDown.Has(Key::H));
  EXPECT_TRUE(f.keysHeld.Has(Key::H));
}

TEST(InputRecording, TextRoundTripsExactly) {
  InputRecording rec;
  rec.seed = 987654321;
  rec.meta["song"] = "Two Words";
  InputCollector c;
  for (int i = 0; i < 50; ++i) {
    if (i == 10) c.PointerPressed(100.25f, 500);
    if (i > 10 && i < 40) c.PointerMoved(100.25f + 0.1f * static_cast<float>(i), 500);
    if (i == 40) c.PointerReleased(1, 2);
    if (i == 45) c.KeyPressed(Key::S);
    // Neither 0.1 / 3 nor 1 / 60 is exact in binary or short in decimal, so the text needs enough
    // digits to restore the very same double. The pointer positions with 0.1f steps ask the same
    // of floats.
    rec.Append(i % 7 == 0 ? 0.1 / 3.0 : 1.0 / 60.0, c.TakeFrame());
  }
  InputRecording back;
  std::string error;
  ASSERT_TRUE(InputRecording::FromText(rec.ToText(), back, &error)) << error;
  EXPECT_EQ(back.seed, rec.seed);
  EXPECT_EQ(back.meta, rec.meta);
  ASSERT_EQ(back.size(), rec.size());
  for (std::size_t i = 0; i < rec.size(); ++i) {
    EXPECT_EQ(back.frames()[i].delta, rec.frames()[i].delta) << i;
    EXPECT_EQ(back.frames()[i].input, rec.frames()[i].input) << i;
  }
}

// A recording saved again by an editor on another system ends its lines in CR LF: it reads as
// it was written.
TEST(InputRecording, LinesEndingInCrLfReadTheSame) {
  // The line "r 2" repeats the frame before it twice more, so the text holds 1 + 2 + 1 = 4 frames.
  const std::string text =
      "rallybeat-input 1\nseed 7\nmeta song Low Tide\nf 0.001 3 4 3 540 960 - -\nr 2\n"
      "f 0.1 5 6 4 540 960 7 7\n";
  std::string crlf;
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  InputRecording lf, back;
  std::string error;
  ASSERT_TRUE(InputRecording::FromText(text, lf, &error)) << error;
  ASSERT_TRUE(InputRecording::FromText(crlf, back, &error)) << error;
  EXPECT_EQ(back.seed, 7u);
  EXPECT_EQ(back.meta, lf.meta);
  // A carriage return left on the line would end up in the title, since a meta value runs to the
  // end of its line and may hold spaces.
  EXPECT_EQ(back.meta.at("song"), "Low Tide");
  ASSERT_EQ(back.size(), 4u);
  for (std::size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back.frames()[i].delta, lf.frames()[i].delta) << i;
    EXPECT_EQ(back.frames()[i].input, lf.frames()[i].input) << i;
  }
}

TEST(InputRecording, BadTextNamesTheLineAndProblem) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "line 0: empty recording"},
      {"hello 1\n", "line 1: not an input recording"},
      {"rallybeat-input 9\n", "unsupported version 9"},
      {"rallybeat-input 1\nr 3\n", "line 2: repeat before any frame"},
      {"rallybeat-input 1\nf 0.1 0 0 9 540 960 - -\n", "line 2: bad frame values"},
      {"rallybeat-input 1\nf 0.1 0 0 1 540 960 300 -\n", "line 2: bad key list"},
      {"rallybeat-input 1\nf nope\n", "line 2: bad frame"},
      // A frame of no time replayed for ever at full speed: the clock never reached the end.
      {"rallybeat-input 1\nf 0 0 0 1 540 960 - -\n", "line 2: a frame of 0 s; a frame lasts 0.001 to 0.1 s"},
      {"rallybeat-input 1\nf 0.1 0 0 1 540 960 - -\nf 1e-09 0 0 1 540 960 - -\n", "line 3: a frame of 1e-09 s"},
      {"rallybeat-input 1\nf 0.2 0 0 1 540 960 - -\n", "line 2: a frame of 0.2 s"},
      {"rallybeat-input 1\njump 3\n", "unknown record 'jump'"},
      // Found by fuzzing: a huge repeat count asked for terabytes and crashed the reader.
      {"rallybeat-input 1\nf 0.1 0 0 1 540 960 - -\nr 106666666666666 160.9 550 1\n",
       "line 3: repeat count 106666666666666 makes the recording longer than 4000000 frames"},
      {"rallybeat-input 1\nf 0.1 0 0 1 540 960 - -\nr 3999999\nr 1\n", "line 4: repeat count 1 makes"},
  };
  for (const auto& c : cases) {
    InputRecording rec;
    std::string error;
    EXPECT_FALSE(InputRecording::FromText(c.text, rec, &error)) << c.text;
    // The expected text is a fragment that may stand anywhere in the message, so some cases leave
    // out the line number or the end of the sentence.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
