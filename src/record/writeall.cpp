#include "writeall.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace {

// SIGPIPE blocked for this thread, as long as it lives.
class PipeSignalHeld
{
public:
    PipeSignalHeld()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_former);
        // One that was waiting before belongs to someone else's write.
        sigset_t pending;
        m_waitingBefore = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }
    ~PipeSignalHeld() { pthread_sigmask(SIG_SETMASK, &m_former, nullptr); }
    PipeSignalHeld(const PipeSignalHeld &) = delete;
    PipeSignalHeld &operator=(const PipeSignalHeld &) = delete;

    // A write has failed with EPIPE, which raised SIGPIPE at this thread:
    // taken now, it never reaches the program once the mask is restored.
    void takeRaised() const
    {
        if (m_waitingBefore)
            return;
        const int error = errno;
        const timespec now = {0, 0};
        while (sigtimedwait(&m_pipe, nullptr, &now) < 0 && errno == EINTR) {
        }
        errno = error;
    }

private:
    sigset_t m_pipe;
    sigset_t m_former;
    bool m_waitingBefore = false;
};

} // namespace

bool writeAll(int fd, const char *bytes, qsizetype size)
{
    const PipeSignalHeld held;
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EPIPE)
            held.takeRaised();
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}
