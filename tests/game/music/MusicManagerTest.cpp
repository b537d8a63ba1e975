/*
 * Drives a loaded match frame by frame and checks how songs are announced, started, paused,
 * resumed and looked up. Tests that need a song list fill songList before LoadMatch, then act
 * through the music manager, the game state manager or the onSongDataChanged event. Results are
 * read back from the audio source, the rhythm manager, an event listener and the captured log. One
 * frame is 1/64 s, so frame counts stand for exact times. A lookup that finds no song gives null,
 * and a start based on it must leave the match as it was.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"
#include "match/EventsProvider.h"
#include "tests/game/support/MatchScene.h"

namespace testing_match {
namespace {

class MusicManagerTest : public MatchSceneTest {};

TEST_F(MusicManagerTest, PausingOrResumingBeforeAnySongChangesNothing) {
  LoadMatch();
  music().PauseMusic();
  music().UnpauseMusic();
  // Ten frames give a player that was resumed by mistake time to move, which would show in the
  // audio position.
  RunFrames(10);
  EXPECT_FALSE(music().musicStart);
  EXPECT_EQ(music().musicPausedTime, 0.0f);
  EXPECT_FALSE(music().delayedAudioSource->IsPlaying());
  EXPECT_EQ(audioPosition(), 0.0);
}

TEST_F(MusicManagerTest, AnnouncesAtOnceAndStartsTheSongAfterATenthOfASecond) {
  LoadMatch();
  const auto song = MakeSong("Sunrise", {5.0f}, 6.0);
  // The listener and the log capture have to exist before the raise, because the announcement is
  // checked right after it, with no frame in between.
  HubListener<Halvex::SongDataRef> started(EventsProvider::onSongStarted);
  engine::LogCapture log;
  EventsProvider::onSongDataChanged.Raise(song);

  // This is an ASSERT because the next line reads the first element, which an empty list does not
  // have.
  ASSERT_EQ(started.heard.size(), 1u);
  EXPECT_EQ(std::get<0>(started.heard[0]), song);
  EXPECT_EQ(log.Count("Sunrise"), 1);
  EXPECT_EQ(music().delayedAudioSource->Clip(), song->audioClip);
  RunFrames(6);  // 0.09375 s
  EXPECT_FALSE(rhythm().CheckIfBeatsReady());
  EXPECT_FALSE(music().musicStart);
  RunFrames(1);  // 0.109375 s: the song clock's zero is this frame's game time, 8/64 s
  EXPECT_TRUE(rhythm().CheckIfBeatsReady());
  EXPECT_TRUE(music().musicStart);
  EXPECT_TRUE(music().delayedAudioSource->IsPlaying());
  EXPECT_EQ(log.Count("TIME AT START: 0.125"), 1);
}

TEST_F(MusicManagerTest, ResumeContinuesAtThePausedPosition) {
  LoadMatch();
  StartSong(MakeSong("Sunrise", {9.0f}, 10.0));
  RunFrames(2 * 64);
  music().PauseMusic();
  // The pause position is copied, so the later checks compare against a fixed number whatever
  // resuming does to the field.
  const float pausedAt = music().musicPausedTime;
  EXPECT_NEAR(pausedAt, 2.0, 1e-6);
  RunFrames(64);
  EXPECT_NEAR(audioPosition(), pausedAt, 1e-6) << "a paused player stands still";

  music().UnpauseMusic();
  EXPECT_TRUE(music().delayedAudioSource->IsPlaying());
  // No frame has run since the resume, so a player that restarted from the beginning would read 0
  // here instead of about 2.
  EXPECT_NEAR(audioPosition(), pausedAt, 1e-6);
  RunFrames(64);
  EXPECT_NEAR(audioPosition(), pausedAt + 1.0, 1e-6);
}

struct TitleCase {
  std::vector<std::string> titles;
  std::string query;
  std::optional<std::size_t> expected;  // position in the list; none: refused
};
// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay in the same
// namespace as TitleCase.
void PrintTo(const TitleCase& c, std::ostream* out) {
  *out << "'" << c.query << "' in " << c.titles.size() << " songs";
}

class TitleLookupTest : public MusicManagerTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleLookupTest, FindsTheLastMatchOrFallsBackToTheFirstSong) {
  const TitleCase& c = GetParam();
  for (const auto& title : c.titles) songList.push_back(MakeSong(title, {1.0f}, 0.1));
  LoadMatch();
  const Halvex::SongDataRef found = music().GetSongDataBySongTitle(c.query);
  if (c.expected) {
    EXPECT_EQ(found, songList[*c.expected]);
  } else {
    EXPECT_EQ(found, nullptr);
  }
}

// An unknown title gives position 0, and only the empty list gives null. The "dusk" case expects 0
// because a match that ignored case would give 1.
INSTANTIATE_TEST_SUITE_P(
    MusicTitles, TitleLookupTest,
    ::testing::Values(TitleCase{{"Sunrise", "Dusk", "Sunrise"}, "Sunrise", 2},  // duplicates: the later one
                      TitleCase{{"Sunrise", "Dusk", "Sunrise"}, "Dusk", 1},
                      TitleCase{{"Sunrise", "Dusk"}, "Nightfall", 0},  // no match: the first song
                      TitleCase{{"Sunrise", "Dusk"}, "dusk", 0},       // exact, case-sensitive
                      TitleCase{{}, "Sunrise", std::nullopt}));

// With two songs the valid ids are 0 and 1, so 2 is the first id past the end and -1 the first
// below it. Unlike the title lookup, a bad id does not fall back to the first song.
TEST_F(MusicManagerTest, IdLookupGivesTheSongAtThatPositionAndNothingOutsideTheList) {
  songList = {MakeSong("Sunrise", {1.0f}, 0.1), MakeSong("Dusk", {1.0f}, 0.1)};
  LoadMatch();
  EXPECT_EQ(music().GetSongDataBySongId(0), songList[0]);
  EXPECT_EQ(music().GetSongDataBySongId(1), songList[1]);
  EXPECT_EQ(music().GetSongDataBySongId(2), nullptr);
  EXPECT_EQ(music().GetSongDataBySongId(-1), nullptr);
}

// A start request that must be turned down: `songs` is the length of the list built for it, and
// `start` makes the call on the game state manager.
struct RefusedStart {
  const char* name;
  int songs;
  std::function<void(Halvex::GameStateManager&)> start;
};
void PrintTo(const RefusedStart& c, std::ostream* out) { *out << c.name; }

class RefusedStartTest : public MusicManagerTest, public ::testing::WithParamInterface<RefusedStart> {};

TEST_P(RefusedStartTest, ChangesNothing) {
  for (int i = 0; i < GetParam().songs; ++i) songList.push_back(MakeSong("Song" + std::to_string(i), {1.0f}, 0.1));
  LoadMatch();
  HubListener<Halvex::SongDataRef> started(EventsProvider::onSongStarted);
  engine::LogCapture log;
  GetParam().start(gsm());
  // Thirty frames are about 0.47 s, well beyond the tenth of a second after which an accepted song
  // would be playing, so a late start is caught too.
  RunFrames(30);
  EXPECT_TRUE(started.heard.empty());
  EXPECT_EQ(music().songData, nullptr);
  EXPECT_EQ(music().delayedAudioSource->Clip(), nullptr);
  EXPECT_FALSE(music().musicStart);
  EXPECT_FALSE(rhythm().CheckIfBeatsReady());
  // The refusal is logged once. Any other warning during the thirty frames would also break this
  // count.
  EXPECT_EQ(log.Warnings().size(), 1u);
}

// The title case needs an empty list, since with songs present an unknown title would start the
// first one. The id cases use two songs, so id 2 lies just past the end.
INSTANTIATE_TEST_SUITE_P(MusicLookups, RefusedStartTest,
                         ::testing::Values(RefusedStart{"TitleInAnEmptyList", 0,
                                                        [](auto& g) { g.GameStartBySongTitle("Sunrise"); }},
                                           RefusedStart{"IdPastTheEnd", 2, [](auto& g) { g.GameStartBySongId(2); }},
                                           RefusedStart{"NegativeId", 2, [](auto& g) { g.GameStartBySongId(-1); }}),
                         [](const auto& named) { return std::string(named.param.name); });

}  // namespace
}  // namespace testing_match
