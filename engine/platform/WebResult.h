// What a web request (a local read or an HTTP GET) came back with. A plain value; safe to copy
// between threads once the request is over.
#pragma once

#include <string>

namespace engine {

struct WebResult {
  // The bytes arrived: a local file was read, or the server answered with a 2xx status.
  bool success = false;
  // The server's HTTP status; 0 when no HTTP answer came (local reads, refused, timed out).
  int statusCode = 0;
  // The file's or the response's bytes (also kept for a non-2xx answer).
  std::string body;
  // Why it failed, naming the file or carrying the transfer's own message; empty on success.
  std::string error;
};

}  // namespace engine
