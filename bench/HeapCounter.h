#pragma once

namespace bench {

// The bytes the program holds from operator new right now. Linking this (calling it) replaces the
// global operator new and delete with ones that count what malloc actually gave.
long long HeapBytes();

}  // namespace bench
