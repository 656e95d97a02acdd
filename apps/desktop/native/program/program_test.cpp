// The real program as a process: placeholder until the process tests are written.
#include <gtest/gtest.h>
