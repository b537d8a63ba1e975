/*
 * Relays a match result unchanged to onGameEnd listeners, without touching the match state itself.
 */
#include "match/GameController.h"

#include "engine/di/Injector.h"
#include "match/EventsProvider.h"
#include "services/Ads.h"

void GameController::Inject(engine::Injector& in) { in.Optional(adsProvider, "adsProvider"); }

void GameController::GameEnded(const EndGameData& data) { EventsProvider::onGameEnd.Raise(data); }
