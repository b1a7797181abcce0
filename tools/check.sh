#!/usr/bin/env bash
# Source checks that CI enforces beside the tests: formatting, and no QTest assertion macros inside
# GoogleTest files (they return from the test without telling GoogleTest, so the test passes anyway).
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
exit $status
