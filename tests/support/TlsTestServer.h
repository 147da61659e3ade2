#pragma once

// Local servers for the network tests: openssl's test server speaking https on 127.0.0.1 with a
// certificate made for that address (trusted by no one unless a test hands curl its file), and
// a port that accepts connections and then says nothing.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/TempDir.h"

namespace qmtest {

inline int loopbackSocket(int port = 0) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    int yes = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(s);
        return -1;
    }
    return s;
}

inline int portOf(int s) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

// A port with nothing listening on it.
inline int closedPort() {
    int s = loopbackSocket();
    int port = portOf(s);
    close(s);
    return port;
}

// Accepts connections (the kernel does, from its queue) and never answers.
class SilentServer {
  public:
    SilentServer() : _socket(loopbackSocket()) { listen(_socket, 8); }
    ~SilentServer() { close(_socket); }
    int port() const { return portOf(_socket); }

  private:
    int _socket;
};

// Runs a program with its output thrown away, in `dir` when given; the pid, or -1.
inline pid_t spawnQuiet(std::vector<std::string> args, const std::string& dir = {}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (int fd : {1, 2}) posix_spawn_file_actions_addopen(&files, fd, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&files, dir.c_str());
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// openssl's test server. In "-HTTP" mode a request for /name answers the file "name" of its
// folder, which holds the whole response (status line, headers, body): respond() writes one.
class TlsTestServer {
  public:
    explicit TlsTestServer(const std::string& mode = "-HTTP") : _port(closedPort()) {
        std::filesystem::create_directories(www());
        const std::string key = (_dir / "key.pem").string();
        pid_t made =
            spawnQuiet({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                        "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                        "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certFile()});
        int status = 0;
        if (made < 0 || waitpid(made, &status, 0) != made || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return;
        _pid = spawnQuiet({"openssl", "s_server", "-quiet", mode, "-accept",
                           "127.0.0.1:" + std::to_string(_port), "-cert", certFile(), "-key", key},
                          (_dir / "www").string());
        for (int i = 0; i < 250 && _pid > 0 && !_listening; ++i) {
            int s = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(static_cast<std::uint16_t>(_port));
            _listening = connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            close(s);
            if (!_listening) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~TlsTestServer() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    bool listening() const { return _listening; }
    std::string url(const std::string& path = "/") const {
        return "https://127.0.0.1:" + std::to_string(_port) + path;
    }
    // The server's certificate: trusting it makes the server's answers acceptable.
    std::string certFile() const { return (_dir / "cert.pem").string(); }
    // The answer to "/name": `declaredLength` overrides the length header (a short body then
    // ends the transfer part-way).
    void respond(const std::string& name, const std::string& status, const std::string& body,
                 std::optional<std::size_t> declaredLength = std::nullopt) {
        std::ofstream(www() / name, std::ios::binary)
            << "HTTP/1.0 " << status << "\r\nContent-Type: application/json\r\nContent-Length: "
            << declaredLength.value_or(body.size()) << "\r\n\r\n"
            << body;
    }

  private:
    std::filesystem::path www() const { return _dir / "www"; }
    TempDir _dir;
    int _port;
    pid_t _pid = -1;
    bool _listening = false;
};

}  // namespace qmtest
