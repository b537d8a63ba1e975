#include "engine/audio/SndfileProblem.h"

namespace engine {

std::string SndfileProblem::Of(SNDFILE* file) { return Of(sf_error(file), sf_strerror(file)); }

std::string SndfileProblem::Of(int error, const std::string& text) {
  switch (error) {
    case SF_ERR_NO_ERROR: return "no error";
    case SF_ERR_UNRECOGNISED_FORMAT: return "its format is none the game knows";
    case SF_ERR_MALFORMED_FILE: return "its data is damaged";
    case SF_ERR_UNSUPPORTED_ENCODING: return "its encoding is one the game cannot decode";
    case SF_ERR_SYSTEM: {
      // "System error : <the system's reason>."
      const auto colon = text.find(": ");
      std::string reason = colon == std::string::npos ? std::string() : text.substr(colon + 2);
      if (!reason.empty() && reason.back() == '.') reason.pop_back();
      return reason.empty() ? "a system error" : reason;
    }
    default: break;
  }
  std::string said = text;
  if (!said.empty() && said.back() == '.') said.pop_back();
  return "its data could not be decoded (libsndfile: " + said + ")";
}

}  // namespace engine
