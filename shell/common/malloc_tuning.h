#pragma once

namespace mogu {

// Makes blocks freed from here on go back to the system as glibc's malloc would by default,
// before its threshold for doing so drifts up: glibc raises the threshold to the size of
// each large block freed (up to 32 MiB), after which freed pictures, decoded sounds and
// the GL driver's texture copies stay in the process for good. Does nothing elsewhere.
void keepReturningLargeFrees();

// Gives the pages of free blocks in glibc's heaps back to the system: it trims only the top
// of a heap by itself, and holes below blocks still in use stay resident. Does nothing
// elsewhere.
void returnFreeHeapPages();

} // namespace mogu
