// Who plays the paddle in a run, in the window and headless alike: the player's own hand, or
// the autoplayer (see Autoplayer) with the fraction of balls it lets go by.
#pragma once

struct PlayerOptions {
  bool autoplay = false;
  float missRate = 0.0f;
};
