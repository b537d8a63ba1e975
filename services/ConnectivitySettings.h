// Where the connectivity check asks and how long it waits (assets/connectivity.json):
//
//   { "probeAddress": "http://www.example.com/", "timeoutSeconds": 10.0 }
//
// The probe is the front page of a well-known, highly available web site over plain HTTP.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

struct ConnectivitySettings {
  static inline const std::string kFileName = "connectivity.json";
  // Longer than this and a player would have given up on the check long before.
  static constexpr double kMaxTimeoutSeconds = 120.0;

  std::string probeAddress;
  double timeoutSeconds = 0.0;

  // Both members are required: an http:// or https:// address and a timeout above 0 and at
  // most kMaxTimeoutSeconds. Otherwise nothing, with `error` naming the file and the problem.
  static std::optional<ConnectivitySettings> Load(const std::filesystem::path& file, std::string* error);
};
