#include "tests/ui/ModalCloser.h"

#include <QApplication>
#include <QWidget>

namespace
{
const int POLL_INTERVAL_MS = 10;
// About 20 seconds: far beyond any real wait, short enough to end a broken test.
const int MAX_POLLS = 2000;
// A widget still shown this many polls after the action gets the action again: a file dialog can miss a selection
// made while it still reads its folder.
const int POLLS_BEFORE_RETRY = 20;
} // namespace

ModalCloser::ModalCloser(Kind kind, std::function<void(QWidget*)> action) : m_kind(kind), m_action(std::move(action))
{
    m_timer.setInterval(POLL_INTERVAL_MS);
    connect(&m_timer, &QTimer::timeout, this, &ModalCloser::poll);
    m_timer.start();
}

void ModalCloser::poll()
{
    if (++m_polls >= MAX_POLLS)
    {
        m_timer.stop();
        return;
    }
    QWidget* widget = m_kind == Kind::Modal ? QApplication::activeModalWidget() : QApplication::activePopupWidget();
    const bool shown = widget && widget->isVisible();
    if (m_acted && !shown)
    {
        m_timer.stop();
        return;
    }
    if (!shown || (m_acted && m_polls - m_lastAction < POLLS_BEFORE_RETRY))
        return;
    m_acted = true;
    m_lastAction = m_polls;
    m_action(widget);
}
