// A tiny blocking HTTP server on 127.0.0.1 for the web tests: one thread, one connection at a
// time, each handed to a handler. Nothing here ever leaves the machine.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace webtest {

// A TCP socket bound to an ephemeral port of 127.0.0.1; listening only if asked.
inline int BoundSocket(bool listening, int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  if (listening && ::listen(fd, 8) != 0) return -1;
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// Reads the request head (up to the blank line); empty if the client went away first.
inline std::string ReadRequestHead(int client) {
  std::string head;
  char buffer[1024];
  while (head.find("\r\n\r\n") == std::string::npos) {
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return {};
    head.append(buffer, static_cast<std::size_t>(n));
  }
  return head;
}

inline void SendAll(int client, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

inline std::string Response(int status, const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) +
         " Test\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

class LocalHttpServer {
 public:
  // Given the connected socket and the request head; the server closes the socket afterwards.
  using Handler = std::function<void(int client, const std::string& head)>;

  explicit LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = BoundSocket(true, port_);
    if (listener_ >= 0) thread_ = std::thread([this] { Serve(); });
  }
  ~LocalHttpServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);  // wakes the blocked accept()
    {
      std::lock_guard lock(mutex_);
      if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
    }
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  bool ok() const { return listener_ >= 0; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }
  int connections() const { return connections_; }
  std::vector<std::string> heads() const {
    std::lock_guard lock(mutex_);
    return heads_;
  }

 private:
  void Serve() {
    while (!stopping_) {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      ++connections_;
      {
        std::lock_guard lock(mutex_);
        client_ = client;
      }
      const std::string head = ReadRequestHead(client);
      {
        std::lock_guard lock(mutex_);
        heads_.push_back(head);
      }
      if (!head.empty()) handler_(client, head);
      {
        std::lock_guard lock(mutex_);
        client_ = -1;
      }
      ::close(client);
    }
  }

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  int client_ = -1;
  std::vector<std::string> heads_;
};

// Answers every request with this status and body.
inline LocalHttpServer::Handler Answer(int status, std::string body) {
  return [status, body = std::move(body)](int client, const std::string&) { SendAll(client, Response(status, body)); };
}

// Accepts, reads the request and says nothing until the client hangs up.
inline LocalHttpServer::Handler Silent() {
  return [](int client, const std::string&) {
    char buffer[256];
    while (::recv(client, buffer, sizeof buffer, 0) > 0) {
    }
  };
}

}  // namespace webtest
