/*
 * Gives each instrument a fixed text name; the switch has no default, so a value outside the
 * enumerators ends at "unknown".
 */
#include "tools/generate/Score.h"

namespace tools {

std::string_view InstrumentName(Instrument instrument) {
  switch (instrument) {
    case Instrument::Kick: return "kick";
    case Instrument::Snare: return "snare";
    case Instrument::ClosedHat: return "closedHat";
    case Instrument::OpenHat: return "openHat";
    case Instrument::Bass: return "bass";
    case Instrument::Chord: return "chord";
    case Instrument::Lead: return "lead";
  }
  return "unknown";
}

}  // namespace tools
