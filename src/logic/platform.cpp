/*
 * Supplies the default timers on Qt's event loop, passes presented frames to one listener, and
 * picks message box buttons from a style.
 */
#include "platform.h"

#include <QTimer>

namespace {

class SystemTimer final : public PlatformTimer
{
public:
    SystemTimer(int intervalMs, std::function<void()> onTick)
    {
        m_timer.setInterval(intervalMs);
        // No receiver object is given, so the connection lasts until m_timer is destroyed.
        QObject::connect(&m_timer, &QTimer::timeout, std::move(onTick));
    }
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<PlatformTimer> Platform::makeTimer(int intervalMs, std::function<void()> onTick)
{
    return std::make_unique<SystemTimer>(intervalMs, std::move(onTick));
}

void Platform::setFrameListener(std::function<void(const char *animation, qsizetype step)> listener)
{
    m_frameListener = std::move(listener);
}

void Platform::framePresented(const char *animation, qsizetype step) const
{
    // Calling an empty std::function throws, so a frame without a listener is dropped.
    if (m_frameListener)
        m_frameListener(animation, step);
}

QList<MessageButton> messageButtons(int style)
{
    // The mask drops the icon bits: 4 + 32 = 36, and 36 & 0x0F is 4.
    if ((style & 0x0F) == MbYesNo)
        return {{QStringLiteral("&Yes"), AnswerYes}, {QStringLiteral("&No"), AnswerNo}};
    return {{QStringLiteral("OK"), AnswerOk}};
}
