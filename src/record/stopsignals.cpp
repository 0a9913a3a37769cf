#include "stopsignals.h"

#include <csignal>
#include <iterator>

namespace {

constexpr int Stops[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t receivedSignal = 0;
struct sigaction former[std::size(Stops)];
bool installed[std::size(Stops)] = {};

void note(int signal)
{
    if (receivedSignal == 0)
        receivedSignal = signal;
}

} // namespace

StopSignals::StopSignals()
{
    struct sigaction action = {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait for an encoder returns, so that the stop is seen
    // at once rather than once the encoder has finished its file.
    action.sa_flags = 0;
    for (std::size_t i = 0; i < std::size(Stops); ++i) {
        if (::sigaction(Stops[i], nullptr, &former[i]) != 0 || former[i].sa_handler == SIG_IGN)
            continue;
        installed[i] = ::sigaction(Stops[i], &action, nullptr) == 0;
    }
}

StopSignals::~StopSignals()
{
    for (std::size_t i = 0; i < std::size(Stops); ++i) {
        if (installed[i])
            ::sigaction(Stops[i], &former[i], nullptr);
        installed[i] = false;
    }
}

int StopSignals::received()
{
    return receivedSignal;
}

const char *StopSignals::name(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}
