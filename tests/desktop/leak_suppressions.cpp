#include "tests/support/gl_leak_suppressions.inc"
