#include "platform/Platform.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

// A display number of the test's own: its lock file (/tmp/.X<n>-lock, holding our process id as an X server writes
// its own) keeps X servers started meanwhile off it, as it keeps them off a display in use, and its abstract socket
// (where libxcb looks first) is bound, though nothing listens there until a server does.
class TestDisplay
{
public:
    TestDisplay()
    {
        for (int number = 200; number < 1000 && m_number < 0; ++number)
        {
            const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(number);
            const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            if (::access(socketPath.c_str(), F_OK) == 0)
                continue;
            const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
            if (fd < 0)
                continue;
            char pid[16];
            const int length = std::snprintf(pid, sizeof pid, "%10d\n", int(::getpid()));
            [[maybe_unused]] const ssize_t written = ::write(fd, pid, std::size_t(length));
            ::close(fd);
            m_socket = bindAbstract(socketPath);
            if (m_socket < 0)
            {
                ::unlink(lock.c_str());
                continue;
            }
            m_number = number;
            m_lock = lock;
        }
    }
    ~TestDisplay()
    {
        if (m_number < 0)
            return;
        ::close(m_socket);
        ::unlink(m_lock.c_str());
    }
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    int number() const { return m_number; }
    QByteArray name() const { return QByteArray(":") + QByteArray::number(m_number); }
    /// The bound socket, for a server to listen on.
    int socket() const { return m_socket; }

private:
    static int bindAbstract(const std::string& path)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, path.data(), path.size());
        const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }

    int m_number = -1;
    int m_socket = -1;
    std::string m_lock;
};

// How a stand-in X server answers the connection setup of a client.
enum class Answer
{
    // Closes the connection without an answer, as a server does with the clients it took just before its reset.
    Close,
    // Lets the client in: a setup reply of status Success, then the connection stays open until the client leaves.
    Admit,
    // Refuses the client: a reply of status Failed with a reason.
    Refuse,
};

// Sends an X connection setup reply (X Window System Protocol, "Connection Setup"), little-endian as the client asked.
void sendSetupReply(int fd, Answer answer)
{
    std::vector<unsigned char> reply;
    if (answer == Answer::Refuse)
    {
        const std::string reason = "refused by the test";
        const std::size_t padded = (reason.size() + 3) / 4 * 4;
        reply = {0, static_cast<unsigned char>(reason.size()), 11, 0, 0, 0, static_cast<unsigned char>(padded / 4), 0};
        reply.insert(reply.end(), reason.begin(), reason.end());
        reply.resize(8 + padded, 0);
    }
    else
    {
        // Success: the fixed part of the setup (32 bytes after the header) with no vendor, no screens and no formats;
        // maximum request length 65535, scanline unit and pad 8.
        reply = {1, 0, 11, 0, 0, 0, 8, 0};
        reply.resize(8 + 32, 0);
        reply[8 + 18] = 0xff;
        reply[8 + 19] = 0xff;
        reply[8 + 24] = 8;
        reply[8 + 25] = 8;
    }
    [[maybe_unused]] const ssize_t sent = ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
}

// Reads a client's setup request: 12 bytes, then its authorisation name and data, each padded to 4 bytes.
void readSetupRequest(int fd)
{
    unsigned char header[12] = {};
    if (::recv(fd, header, sizeof header, MSG_WAITALL) != ssize_t(sizeof header))
        return;
    const std::size_t nameLength = header[6] | (header[7] << 8);
    const std::size_t dataLength = header[8] | (header[9] << 8);
    std::vector<unsigned char> rest((nameLength + 3) / 4 * 4 + (dataLength + 3) / 4 * 4);
    if (!rest.empty())
        ::recv(fd, rest.data(), rest.size(), MSG_WAITALL);
}

// Connects to the test's display as an X client without authorisation; the open connection once the server has let
// it in, or -1.
int connectAsAClient(const TestDisplay& display)
{
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(display.number());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, path.data(), path.size());
    const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    const unsigned char request[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    unsigned char status = 0;
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::send(fd, request, sizeof request, MSG_NOSIGNAL) == ssize_t(sizeof request) &&
        ::recv(fd, &status, 1, 0) == 1 && status == 1)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// A stand-in X server on the test's display that answers its
// clients in turn as the script says (the last answer for every later client) and writes down, in order, which
// clients it let in ("in N") and which of those left ("out N"), N counting every client from 0.
class ScriptedXServer
{
public:
    ScriptedXServer(const TestDisplay& display, std::vector<Answer> script)
        : m_script(std::move(script)), m_listener(display.socket())
    {
        m_listening = ::listen(m_listener, 16) == 0 && ::pipe2(m_stop, O_CLOEXEC) == 0;
        if (m_listening)
            m_thread = std::thread([this] { serve(); });
    }
    ~ScriptedXServer()
    {
        if (m_thread.joinable())
        {
            [[maybe_unused]] const ssize_t written = ::write(m_stop[1], "x", 1);
            m_thread.join();
        }
        for (const int fd : m_stop)
        {
            if (fd >= 0)
                ::close(fd);
        }
    }
    ScriptedXServer(const ScriptedXServer&) = delete;
    ScriptedXServer& operator=(const ScriptedXServer&) = delete;

    bool listening() const { return m_listening; }
    int clients() const { return m_clients.load(); }
    std::vector<std::string> events() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    // Waits until the events end with `last`, at most 30 seconds.
    bool waitForEvent(const std::string& last) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline)
        {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_events.empty() && m_events.back() == last)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    struct Admitted
    {
        int fd;
        int client;
    };

    void note(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
    }

    void serve()
    {
        std::vector<Admitted> admitted;
        for (;;)
        {
            std::vector<pollfd> watched = {{m_stop[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
            for (const Admitted& a : admitted)
                watched.push_back({a.fd, POLLIN, 0});
            if (::poll(watched.data(), watched.size(), -1) < 0)
                continue;
            if (watched[0].revents != 0)
                break;
            // A client that was let in and has left: the server sees the end of its connection.
            for (std::size_t i = admitted.size(); i-- > 0;)
            {
                char byte = 0;
                if (watched[2 + i].revents != 0 && ::recv(admitted[i].fd, &byte, 1, MSG_DONTWAIT) <= 0)
                {
                    note("out " + std::to_string(admitted[i].client));
                    ::close(admitted[i].fd);
                    admitted.erase(admitted.begin() + std::ptrdiff_t(i));
                }
            }
            if (watched[1].revents == 0)
                continue;
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            const int client = m_clients.fetch_add(1);
            const Answer answer = m_script.at(std::min(std::size_t(client), m_script.size() - 1));
            readSetupRequest(fd);
            if (answer == Answer::Admit)
                note("in " + std::to_string(client));
            if (answer != Answer::Close)
                sendSetupReply(fd, answer);
            if (answer == Answer::Admit)
            {
                admitted.push_back({fd, client});
            }
            else
            {
                ::close(fd);
            }
        }
        for (const Admitted& a : admitted)
            ::close(a.fd);
    }

    const std::vector<Answer> m_script;
    const int m_listener;
    int m_stop[2] = {-1, -1};
    bool m_listening = false;
    std::atomic<int> m_clients{0};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_events;
    std::thread m_thread;
};

} // namespace

TEST(DisplayProbe, TriesAServerInItsResetAgainAndKeepsTheConnectionOpen)
{
    // The probe's clients in order: its attempts through libxcb and, after a failed attempt, its own question of
    // whether the server answers at all (a client without authorisation).
    struct Case
    {
        const char* name;
        std::vector<Answer> script; // empty: nothing listens on the display
        bool opened;
        std::vector<std::string> events; // once the probe has returned
        int kept;                        // the client whose connection the probe keeps; -1: none
    };
    const Case cases[] = {
        {"nothing listens there", {}, false, {}, -1},
        {"a server that lets every client in", {Answer::Admit}, true, {"in 0"}, 0},
        // The question meets the reset too; the attempt after it comes once the reset is over.
        {"a server in its reset", {Answer::Close, Answer::Close, Answer::Admit}, true, {"in 2"}, 2},
        // The question is let in: it leaves only once the next attempt is in, so that the server is never left
        // without a client to reset for.
        {"a server whose reset ended meanwhile",
         {Answer::Close, Answer::Admit, Answer::Admit},
         true,
         {"in 1", "in 2", "out 1"},
         2},
        // A server that answers has no reset in its way: its refusal stands after one more attempt.
        {"a server that refuses the program", {Answer::Refuse}, false, {}, -1},
        {"a server that refuses the program after its reset", {Answer::Close, Answer::Refuse}, false, {}, -1},
        {"a server that never stops resetting", {Answer::Close}, false, {}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TestDisplay display;
        ASSERT_GE(display.number(), 0);
        std::unique_ptr<ScriptedXServer> server;
        if (!c.script.empty())
        {
            server = std::make_unique<ScriptedXServer>(display, c.script);
            ASSERT_TRUE(server->listening());
        }
        EXPECT_EQ(canOpenX11Display(display.name()), c.opened);
        if (!server)
            continue;
        if (!c.events.empty())
        {
            EXPECT_TRUE(server->waitForEvent(c.events.back()));
        }
        EXPECT_EQ(server->events(), c.events);
        // A server that keeps closing its clients is not asked forever.
        EXPECT_LE(server->clients(), 10);
        if (c.kept < 0)
            continue;
        // The program's own connection comes while the probe's is still open; that one goes only after it.
        const std::string program = std::to_string(server->clients());
        const int own = connectAsAClient(display);
        EXPECT_GE(own, 0);
        if (own < 0)
            continue;
        closeKeptX11Display();
        const std::string probe = std::to_string(c.kept);
        EXPECT_TRUE(server->waitForEvent("out " + probe));
        std::vector<std::string> expected = c.events;
        expected.insert(expected.end(), {"in " + program, "out " + probe});
        EXPECT_EQ(server->events(), expected);
        ::close(own);
    }
}
