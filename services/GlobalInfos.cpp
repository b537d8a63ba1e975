/*
 * Puts every static field of the store back to the value its in-class initializer gives, so a
 * field added to the class needs a matching assignment here.
 */
#include "services/GlobalInfos.h"

void GlobalInfos::ResetForNewLaunch() {
  songId = songName = challenge = obstacle = artFileName = "Not Defined Yet";
  level = score = playTime = note_midi = playtime_midi = currency_earned = currency_type = 0;
  itemSource = GlobalEnumInfos::ItemSource::SongList;
  progress = 0.0f;
  adType = GlobalEnumInfos::AdEventType::UnlockSong;
  ableToContinue = true;
  screenType = GlobalEnumInfos::ScreenType::home;
  currentSongData.reset();
  musicLength = 0.0f;
  wasGameFinished = true;
}
