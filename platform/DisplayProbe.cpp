// Whether an X display can be opened. Qt's X11 platform ends the process when its display cannot be reached, so the
// start of the window asks first, with the same library and the same rules for the display name and its
// authorisation as Qt's own connection.
//
// An X server resets when its last client leaves (Xvfb and a bare server do so by default). A connection it accepted
// before it noticed that the client left is closed during the reset without an answer; one made a moment later waits
// until the reset is over and is then served. So the probe keeps its connection until the program has its own (the
// server is never left without a client in between), and a probe that meets the reset of a client that left just
// before, such as the previous program on that display, tries again while the server takes connections.
#include "platform/Platform.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace
{

// Attempts of the probe's own connection: a server that closes a connection before it answers is resetting, and the
// next attempt reaches it after the reset. Each reset needs a client to leave, so a few attempts are plenty.
constexpr int MAX_ATTEMPTS = 5;

// How long a server that took the probe's socket connection has to answer the connection setup.
constexpr int ANSWER_TIMEOUT_MS = 10000;

// The connection setup of the X protocol (X Window System Protocol, "Connection Setup"): byte order 'l' (least
// significant byte first), protocol version 11.0, no authorisation. The first byte of the reply is 0 (Failed),
// 1 (Success) or 2 (Authenticate).
constexpr unsigned char SETUP_REQUEST[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr unsigned char SETUP_SUCCESS = 1;

// Where a local X server listens, as libxcb connects: the abstract socket first (Linux), then the file.
constexpr const char* LOCAL_SOCKET_FORMAT = "/tmp/.X11-unix/X%d";

xcb_connection_t* g_kept = nullptr;

enum class ServerState
{
    // Nothing takes a connection there, or a server took one and never answered.
    Absent,
    // The server closed the connection without an answer: it is in the middle of a reset.
    Resetting,
    // The server answered the setup (whether or not it let the probe in).
    Answering,
};

// The display number of a name that libxcb reaches through the local socket (":0", "unix:0", "unix/:0.1", the
// DISPLAY variable for an empty name); -1 for a display on another host or reached over TCP.
int localDisplayNumber(const QByteArray& display)
{
    const QByteArray name = display.isEmpty() ? qgetenv("DISPLAY") : display;
    const int slash = name.indexOf('/');
    if (slash >= 0 && name.left(slash) != "unix")
        return -1;
    char* host = nullptr;
    int number = -1;
    if (xcb_parse_display(name.constData(), &host, &number, nullptr) == 0)
        return -1;
    const bool local = host[0] == '\0' || std::strcmp(host, "unix") == 0;
    std::free(host);
    return local ? number : -1;
}

int connectLocalSocket(int number)
{
    char path[sizeof(sockaddr_un::sun_path) - 1];
    const int length = std::snprintf(path, sizeof path, LOCAL_SOCKET_FORMAT, number);
    if (length <= 0 || length >= int(sizeof path))
        return -1;
    for (const bool abstract : {true, false})
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // An abstract name starts with a zero byte and has no terminator: its length is part of the address.
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path, std::size_t(length));
        const socklen_t size =
            socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + std::size_t(length) + (abstract ? 0 : 1));
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0)
            return fd;
        ::close(fd);
    }
    return -1;
}

// Connects to the local server as a client without authorisation and reads the first byte of its answer. A server
// that lets such a client in counts it as a client from then on: that connection is handed to `admitted`, to be
// closed once the next attempt is done, so that its end cannot leave the server without a client.
ServerState askLocalServer(int number, int& admitted)
{
    const int fd = connectLocalSocket(number);
    if (fd < 0)
        return ServerState::Absent;
    ServerState state = ServerState::Resetting;
    unsigned char status = 0;
    if (::send(fd, SETUP_REQUEST, sizeof SETUP_REQUEST, MSG_NOSIGNAL) == ssize_t(sizeof SETUP_REQUEST))
    {
        pollfd readable = {fd, POLLIN, 0};
        int ready = 0;
        do
            ready = ::poll(&readable, 1, ANSWER_TIMEOUT_MS);
        while (ready < 0 && errno == EINTR);
        if (ready <= 0)
            state = ServerState::Absent;
        else if (::recv(fd, &status, 1, 0) == 1)
            state = ServerState::Answering;
    }
    if (state == ServerState::Answering && status == SETUP_SUCCESS)
        admitted = fd;
    else
        ::close(fd);
    return state;
}

void closeAdmitted(int& admitted)
{
    if (admitted >= 0)
        ::close(admitted);
    admitted = -1;
}

} // namespace

bool canOpenX11Display(const QByteArray& display)
{
    const int local = localDisplayNumber(display);
    int admitted = -1;
    bool answered = false;
    for (int attempt = 1;; ++attempt)
    {
        xcb_connection_t* connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
        closeAdmitted(admitted);
        // xcb_connect never returns null: a failed connection is an object in an error state, freed like any other.
        if (xcb_connection_has_error(connection) == 0)
        {
            // The new connection is open before the one kept until now is closed.
            closeKeptX11Display();
            g_kept = connection;
            return true;
        }
        xcb_disconnect(connection);
        // Only a local server is asked why; a remote one keeps its first answer. A server that answered has its reset
        // behind it: the attempt after its answer tells whether it lets the program in.
        if (local < 0 || answered || attempt == MAX_ATTEMPTS)
            return false;
        const ServerState state = askLocalServer(local, admitted);
        if (state == ServerState::Absent)
            return false;
        answered = state == ServerState::Answering;
    }
}

void closeKeptX11Display()
{
    if (g_kept)
        xcb_disconnect(g_kept);
    g_kept = nullptr;
}
