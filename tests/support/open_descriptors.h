#pragma once
// How many file descriptors the test process has open now, to tell that a
// command left none behind.

int OpenDescriptors();
