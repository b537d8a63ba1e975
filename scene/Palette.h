// The game's colours, each defined once: every scene builder, panel and visual takes its
// colours from here, so the rival wears the same purple on its shirt as in its flashes, and the
// menus share one ink. A colour has one name per job; two jobs that look alike but are meant to
// differ (the rival's shirt and its name on the dark HUD, a veil over the match and a lighter
// one over the countdown) have a name each.
#pragma once

#include <array>

#include "engine/base/Color.h"

class Palette {
 public:
  Palette() = delete;

  // The hall and the table.
  static constexpr engine::Color kSky = engine::Color::FromBytes(170, 214, 246);
  static constexpr engine::Color kFloor = engine::Color::FromBytes(70, 150, 180);
  static constexpr engine::Color kPlayMat = engine::Color::FromBytes(236, 214, 172);
  static constexpr engine::Color kTableTop = engine::Color::FromBytes(26, 104, 200);
  static constexpr engine::Color kTableRim = engine::Color::FromBytes(20, 52, 104);
  // The table's edge and centre lines, the net's band, the players' shoes.
  static constexpr engine::Color kLineWhite = engine::Color::FromBytes(250, 250, 250);
  static constexpr engine::Color kTableLegs = engine::Color::FromBytes(48, 52, 64);
  // The net's mesh, see-through; its cord opaque where a drawing has no depth to show it by.
  static constexpr engine::Color kNet = engine::Color::FromBytes(24, 28, 40, 150);
  static constexpr engine::Color kNetCord = kNet.WithAlpha(1.0f);

  // The ball and the paddles.
  static constexpr engine::Color kBall = engine::Color::FromBytes(255, 140, 20);
  static constexpr engine::Color kPaddleRed = engine::Color::FromBytes(230, 40, 50);
  static constexpr engine::Color kPaddleRim = engine::Color::FromBytes(40, 30, 30);
  static constexpr engine::Color kHandleWood = engine::Color::FromBytes(196, 140, 84);

  // The two players. The player's teal is also the menus' accent; the rival's name on the
  // HUD's dark ink is its purple lightened, to read there as well as the player's teal does.
  static constexpr engine::Color kPlayerTeal = engine::Color::FromBytes(30, 190, 170);
  static constexpr engine::Color kRivalPurple = engine::Color::FromBytes(150, 70, 200);
  static constexpr engine::Color kRivalLabel = engine::Color::FromBytes(200, 140, 250);
  static constexpr engine::Color kRivalHair = engine::Color::FromBytes(230, 180, 60);
  static constexpr engine::Color kHair = engine::Color::FromBytes(60, 40, 30);
  static constexpr engine::Color kShorts = engine::Color::FromBytes(36, 40, 60);

  // Skin tones, light to dark: the player and the crowd share them.
  static constexpr std::array<engine::Color, 3> kSkins = {engine::Color::FromBytes(242, 200, 164),
                                                          engine::Color::FromBytes(200, 150, 110),
                                                          engine::Color::FromBytes(140, 96, 70)};

  // The crowd and the stands: the fans' shirts (seated and dancing), their trousers, the tiers.
  static constexpr std::array<engine::Color, 6> kCrowdShirts = {
      engine::Color::FromBytes(240, 96, 80),   engine::Color::FromBytes(255, 196, 60),
      engine::Color::FromBytes(96, 200, 120),  engine::Color::FromBytes(90, 150, 240),
      engine::Color::FromBytes(200, 110, 220), engine::Color::FromBytes(255, 140, 180)};
  static constexpr engine::Color kCrowdTrousers = engine::Color::FromBytes(50, 56, 80);
  static constexpr engine::Color kStandStep = engine::Color::FromBytes(232, 236, 244);
  static constexpr engine::Color kStandRiser = engine::Color::FromBytes(70, 96, 150);
  static constexpr engine::Color kStandWall = engine::Color::FromBytes(54, 78, 130);
  static constexpr engine::Color kBanner = engine::Color::FromBytes(255, 214, 70);

  // The effects: the note burst, the paddle's explosion, the smash's rings.
  static constexpr engine::Color kNoteYellow = engine::Color::FromBytes(255, 230, 60);
  static constexpr engine::Color kExplosion = engine::Color::FromBytes(255, 120, 40);
  static constexpr engine::Color kRingCyan = engine::Color::FromBytes(150, 240, 255);

  // The drawn icons: the emotes' faces and bubbles, the tutorial's hand.
  static constexpr engine::Color kOutline = engine::Color::FromBytes(40, 40, 70);
  static constexpr engine::Color kEmoteFace = engine::Color::FromBytes(255, 206, 60);
  static constexpr engine::Color kEmoteInk = engine::Color::FromBytes(60, 36, 20);
  static constexpr engine::Color kTear = engine::Color::FromBytes(80, 170, 255);
  static constexpr engine::Color kTongue = engine::Color::FromBytes(235, 80, 110);
  // Lighter than the figures' skin, to read on the tutorial's dark card.
  static constexpr engine::Color kHintHand = engine::Color::FromBytes(255, 214, 180);
  static constexpr engine::Color kHintTrack = engine::Color(1.0f, 1.0f, 1.0f, 0.95f);
  static constexpr engine::Color kHintTouch = engine::Color(1.0f, 1.0f, 1.0f, 0.45f);

  // The HUD and the menus' cards: one ink, white text, gold for what matters.
  static constexpr engine::Color kInk = engine::Color::FromBytes(20, 30, 60, 200);
  // The same ink nearly opaque, for a card that must hide what lies under it: the
  // advertisement's card over the continue offer.
  static constexpr engine::Color kSolidInk = kInk.WithAlpha(240.0f / 255.0f);
  // Opaque: the toasts and the notices along the screen's foot.
  static constexpr engine::Color kDeepInk = engine::Color::FromBytes(12, 20, 48);
  static constexpr engine::Color kBackdrop = engine::Color::FromBytes(16, 26, 58);
  static constexpr engine::Color kRim = engine::Color(1.0f, 1.0f, 1.0f, 0.5f);
  static constexpr engine::Color kText = engine::Color::FromBytes(255, 255, 255);
  static constexpr engine::Color kSoftText = engine::Color::FromBytes(190, 205, 235);
  static constexpr engine::Color kGold = engine::Color::FromBytes(255, 205, 40);
  static constexpr engine::Color kGoldRim = engine::Color::FromBytes(120, 70, 10);
  static constexpr engine::Color kStarShine = engine::Color(1.0f, 1.0f, 0.85f, 0.6f);
  // A star not yet earned on a card, under the gold one that lights it.
  static constexpr engine::Color kDimStar = engine::Color::FromBytes(70, 84, 120);
  // A star's slot on the progress bar: lighter than a card's dim star, so that the thresholds
  // read at a glance over the bar's dark track during play.
  static constexpr engine::Color kStarSlot = engine::Color::FromBytes(120, 132, 160);
  static constexpr engine::Color kProgressGreen = engine::Color::FromBytes(110, 230, 120);
  static constexpr engine::Color kProgressTrack = engine::Color::FromBytes(8, 14, 34, 230);
  static constexpr engine::Color kProgressShine = engine::Color(1.0f, 1.0f, 1.0f, 0.35f);

  // The veils over what a screen covers, one hue in four strengths: the court dimmed when the
  // match stops, a card over the match, a card over the song list, an advertisement over all;
  // and a light one while the countdown lets play show through.
  static constexpr engine::Color kDimmer = engine::Color::FromBytes(6, 10, 30, 120);
  static constexpr engine::Color kVeil = engine::Color::FromBytes(6, 10, 30, 170);
  static constexpr engine::Color kMenuVeil = engine::Color::FromBytes(6, 10, 30, 200);
  static constexpr engine::Color kAdVeil = engine::Color::FromBytes(6, 10, 30, 235);
  static constexpr engine::Color kCountdownVeil = engine::Color::FromBytes(6, 10, 30, 60);

  // The controls, by what they do: play or go on, an advertisement, the teal of the ordinary
  // ones, the quiet slate of settings, the grey of declining, the red of giving something up.
  static constexpr engine::Color kPlayGreen = engine::Color::FromBytes(60, 190, 110);
  static constexpr engine::Color kAdPurple = engine::Color::FromBytes(150, 70, 200);
  static constexpr engine::Color kTeal = kPlayerTeal;
  static constexpr engine::Color kSlate = engine::Color::FromBytes(70, 90, 140);
  static constexpr engine::Color kDeclineGrey = engine::Color::FromBytes(90, 100, 130);
  static constexpr engine::Color kGiveUpRed = engine::Color::FromBytes(200, 70, 70);

  // The notices' lines: a song ready to play, a file refused or progress not being saved.
  static constexpr engine::Color kReady = engine::Color::FromBytes(120, 230, 160);
  static constexpr engine::Color kWarning = engine::Color::FromBytes(255, 170, 90);
};
