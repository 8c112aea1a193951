#pragma once
// What the preference store tests share: a fresh folder per test, the fixed time a damaged store
// is set aside at, and the log lines written while a test runs.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "platform/engine/core/DateTime.h"

namespace engine::prefs_test {

// 2026-12-22 10:15:00.250; a damaged store is moved to "prefs.db.corrupt-20261222T101500".
inline DateTime FixedTime() { return DateTime{2026, 12, 22, 10, 15, 0, 250}; }

using test_support::TempFolder;

using test_support::LogCapture;

}  // namespace engine::prefs_test
