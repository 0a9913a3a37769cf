#pragma once

// Writes the whole of bytes to the descriptor, going on after a signal cuts a
// write short. False on any error or when nothing more can be written; errno
// then tells why.

#include <QtGlobal>

bool writeAll(int fd, const char *bytes, qsizetype size);
