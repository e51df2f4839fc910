#pragma once
// Shared by the proxy suites: a real proxy server (tinyproxy with basic authentication, its
// configuration and log in a folder of the test, listening on an address of this machine), the
// machine's own address other than the loopback (which the web view cannot reach around a proxy),
// and the user's answer to the connection frame.
#include "shell/setup/ConnectionFrame.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace proxy_test {

/// An IPv4 address of an interface of this machine that is up and not the loopback; empty when
/// there is none.
inline QString nonLoopbackAddress()
{
    ifaddrs* all = nullptr;
    if (::getifaddrs(&all) != 0)
        return {};
    QString found;
    for (const ifaddrs* a = all; a && found.isEmpty(); a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(a->ifa_flags & IFF_UP) ||
            (a->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
        found = QString::fromLatin1(text);
    }
    ::freeifaddrs(all);
    return found;
}

/// tinyproxy with basic authentication on `address` (127.0.0.1 unless given), accepting clients
/// from that address; stopped when destroyed.
class TinyProxy {
public:
    static constexpr const char* kUser = "cirro";
    static constexpr const char* kPassword = "s3cret-pass";

    bool start(const QString& folder, const QString& address = QStringLiteral("127.0.0.1"))
    {
        address_ = address;
        port_ = freePort();
        log_ = folder + QStringLiteral("/tinyproxy.log");
        const QString conf = folder + QStringLiteral("/tinyproxy.conf");
        QFile file(conf);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QStringLiteral("Port %1\nListen %2\nTimeout 20\nMaxClients 8\nAllow %2\n"
                                  "LogFile \"%3\"\nLogLevel Info\nBasicAuth %4 %5\n")
                       .arg(port_)
                       .arg(address_, log_, QLatin1String(kUser), QLatin1String(kPassword))
                       .toUtf8());
        file.close();
        process_.start(QStringLiteral("tinyproxy"), {QStringLiteral("-d"), QStringLiteral("-c"), conf});
        if (!process_.waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (!accepting() && clock.elapsed() < 5000)
            QThread::msleep(20);
        return accepting();
    }
    ~TinyProxy()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    QString address() const { return address_; }
    int port() const { return port_; }
    QString log() const
    {
        QFile file(log_);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    sockaddr_in socketAddress(int port) const
    {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        ::inet_pton(AF_INET, address_.toLatin1().constData(), &addr.sin_addr);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        return addr;
    }
    /// A port on the address that nothing listens on right now.
    int freePort() const
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr = socketAddress(0);
        socklen_t len = sizeof addr;
        int port = 0;
        if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
        ::close(s);
        return port;
    }
    /// True once something accepts connections on the proxy's port.
    bool accepting() const
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in addr = socketAddress(port_);
        const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
        ::close(s);
        return ok;
    }

    QProcess process_;
    QString address_;
    int port_ = 0;
    QString log_;
};

/// Chooses the proxy in the connection frame, types its values and confirms them.
inline void chooseProxy(ConnectionFrame* frame, const QString& address, const QString& port, const QString& user,
                        const QString& password)
{
    frame->Proxy->click();
    frame->Proxy_Address->setText(address);
    frame->Proxy_Port->setText(port);
    frame->Proxy_Username->setText(user);
    frame->Proxy_Password->setText(password);
    frame->Connection_Selected->click();
}

/// Chooses a direct connection in the connection frame and confirms it.
inline void chooseDirect(ConnectionFrame* frame)
{
    frame->No_Proxy->click();
    frame->Connection_Selected->click();
}

} // namespace proxy_test
