#include "platform.h"

#include <QTimer>

namespace {

class SystemTimer final : public PlatformTimer
{
public:
    SystemTimer(int intervalMs, std::function<void()> onTick)
    {
        m_timer.setInterval(intervalMs);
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
