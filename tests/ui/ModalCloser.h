// Test helper: acts on the next modal dialog or popup menu while the code under test waits in its event loop.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

/// Polls the event loop for the first modal widget (or, with Kind::Popup, popup widget) to appear and runs the
/// action on it; the action must close it. While it stays shown the action is repeated now and then. Gives up after a
/// deadline, so a test that shows nothing fails instead of hanging.
class ModalCloser : public QObject
{
public:
    enum class Kind
    {
        Modal,
        Popup,
    };

    ModalCloser(Kind kind, std::function<void(QWidget*)> action);

    /// True once the action has run.
    bool acted() const { return m_acted; }

private:
    void poll();

    Kind m_kind;
    std::function<void(QWidget*)> m_action;
    QTimer m_timer;
    int m_polls = 0;
    int m_lastAction = 0;
    bool m_acted = false;
};
