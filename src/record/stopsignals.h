#pragma once

// SIGINT, SIGTERM and SIGHUP stop a recording rather than end the program
// where it stands, which would leave its unfinished files and its encoders
// behind. The handler only notes the signal; the recording looks for it
// before every clock step, while it waits for the encoders and before its
// files take their names, then removes what it made and ends with the status
// the signal would have given (128 + its number).

class StopSignals
{
public:
    // Installs the handlers, but leaves a signal that was ignored ignored, as
    // under nohup.
    StopSignals();
    // Puts the former handlers back.
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // The first stop signal received, or 0.
    static int received();
    // "SIGINT", "SIGTERM" or "SIGHUP".
    static const char *name(int signal);
};
