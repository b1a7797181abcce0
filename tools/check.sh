#!/usr/bin/env bash
# Source checks that CI enforces beside the tests: formatting; no QTest assertion macros inside
# GoogleTest files (they return from the test without telling GoogleTest, so the test passes
# anyway); no Qt widget reached from the window code.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  echo "check: files above differ from .clang-format (run clang-format -i on them)" >&2
  status=1
fi
mapfile -t gtest_files < <(grep -rlE '\b(TEST|TEST_F|TEST_P)\s*\(' tests || true)
if [ ${#gtest_files[@]} -gt 0 ]; then
  if grep -nE '\b(QVERIFY|QVERIFY2|QCOMPARE|QFAIL|QTRY_[A-Z_]+)\s*\(' "${gtest_files[@]}"; then
    echo "check: QTest assertion macros in GoogleTest files report nothing; use the support waits" >&2
    status=1
  fi
fi
# The window code works through the components alone: no Qt widget of its own, no test route.
if grep -nE '#include <Q(Widget|MainWindow|Action|Menu|MenuBar|LineEdit|PushButton|Label|ListView|StatusBar)>|platform/TestAccess\.h' \
    $(git ls-files 'ui/*' 'engine/*' 'list/*' 'app/*' | grep -E '\.(cpp|h)$'); then
  echo "check: the window code reaches past the components (above); add an operation to platform/" >&2
  status=1
fi
# The list file's scanner has a fallback for machines without SSE2 (arm64, i386): keep it
# building.
if ! "${CXX:-c++}" -std=c++20 -Wall -Wextra -Werror -I. -U__SSE2__ -fsyntax-only list/ListFile.cpp; then
  echo "check: list/ListFile.cpp does not build without SSE2 (above)" >&2
  status=1
fi
exit $status
