#pragma once

// Writes the whole of bytes to the descriptor, going on after a signal cuts a
// write short. False on any error or when nothing more can be written; errno
// then tells why. A pipe whose reader has gone, such as an encoder that died,
// is EPIPE like any other error: SIGPIPE is held back for the writing thread
// alone while it writes, and the one that write raised is taken off, so that
// the rest of the program keeps SIGPIPE as it was.

#include <QtGlobal>

bool writeAll(int fd, const char *bytes, qsizetype size);
