#pragma once

// A tiny HTTP server on 127.0.0.1 for the download tests: a thread that
// answers each request by its path, or never answers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace vesk::test {

using TBodies = std::map<std::string, std::string>;

class TTinyHttpServer {
public:
    // path -> body; a path not listed gets 404. With silent set, requests
    // are read and never answered (the connection stays open until the
    // server goes).
    explicit TTinyHttpServer(std::map<std::string, std::string> bodies, bool silent = false)
        : bodies_(std::move(bodies)), silent_(silent) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listen_, 8);
        socklen_t len = sizeof a;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TTinyHttpServer() {
        stop_ = true;
        thread_.join();
        for (int fd : held_) close(fd);
        close(listen_);
    }
    TTinyHttpServer(const TTinyHttpServer&) = delete;
    TTinyHttpServer& operator=(const TTinyHttpServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Requests() const { return requests_.load(); }

private:
    // Waits up to 20 ms for fd to become readable.
    bool Readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, 20) > 0;
    }
    void Serve() {
        while (!stop_) {
            if (!Readable(listen_)) continue;
            const int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            std::string request;
            char buf[1024];
            while (!stop_ && request.find("\r\n\r\n") == std::string::npos) {
                if (!Readable(fd)) continue;
                const ssize_t n = recv(fd, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            ++requests_;
            if (silent_) {
                held_.push_back(fd);
                continue;
            }
            const std::size_t sp = request.find(' ');
            const std::string path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
            const auto it = bodies_.find(path);
            const std::string body = it == bodies_.end() ? "none" : it->second;
            const std::string answer = std::string(it == bodies_.end() ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
                                       "\r\nContent-Length: " + std::to_string(body.size()) +
                                       "\r\nConnection: close\r\n\r\n" + body;
            for (std::size_t sent = 0; sent < answer.size() && !stop_;) {
                const ssize_t n = send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;  // the client has had enough
                sent += static_cast<std::size_t>(n);
            }
            close(fd);
        }
    }

    std::map<std::string, std::string> bodies_;
    bool silent_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::vector<int> held_;  // only the server thread touches it until the join
    std::thread thread_;
};

}  // namespace vesk::test
