#!/usr/bin/env bash
# Plants one include at a time in a small tree of its own and checks that scripts/check-layers.sh
# names it (file, line, rule) and fails; then checks that the includes the rules allow pass.
#   tests/rules/check-layers-test.sh [CHECKER]
set -uo pipefail
checker=${1:-$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# plant TREE FILE INCLUDE: writes FILE under TREE with INCLUDE on its line 3.
plant() {
  mkdir -p "$1/$(dirname "$2")"
  printf '#pragma once\n// planted by the checker test\n%s\n' "$3" >"$1/$2"
}

# The headers that the planted includes name exist, so relative includes resolve.
real_headers=(game/flow/GameManager.h game/flow/GameDataScriptable.h scenes/SceneCatalog.h
  services/ads/AdsManager.h ui/MainMenu.h ui/LoadingScreen.h apps/archery/Args.h platform/engine/Math.h)

# file | include | the rule the report must name
bad_cases=(
  'platform/engine/Bad.h|#include "game/flow/GameManager.h"|platform/ includes only its own layer or the ones below it'
  'platform/ui/Bad.cpp|#include "scenes/SceneCatalog.h"|platform/ includes only its own layer or the ones below it'
  'platform/engine/Bad.cpp|#include "../../services/ads/AdsManager.h"|platform/ includes only its own layer or the ones below it'
  'platform/sdk/Bad.cpp|  #  include <ui/MainMenu.h>|platform/ includes only its own layer or the ones below it'
  'core/Bad.h|#include "ui/MainMenu.h"|core/ includes only its own layer or the ones below it'
  'services/ads/Bad.cpp|#include "game/flow/GameManager.h"|services/ uses only the saved data of game/'
  'services/ads/Bad2.cpp|#include "../../game/flow/GameManager.h"|services/ uses only the saved data of game/'
  'services/Bad.cpp|#include "ui/LoadingScreen.h"|services/ includes only its own layer or the ones below it'
  'game/flow/Bad.cpp|#include "scenes/SceneCatalog.h"|game/ includes only its own layer or the ones below it'
  'scenes/Bad.cpp|#include "apps/archery/Args.h"|scenes/ includes only its own layer or the ones below it'
  'game/actors/Bad.cpp|#include <btBulletDynamicsCommon.h>|only platform/physics/ includes Bullet'
  'platform/engine/Bad.cpp|#include <LinearMath/btVector3.h>|only platform/physics/ includes Bullet'
  'tests/engine/BadTest.cpp|#include <BulletCollision/btCollisionObject.h>|only platform/physics/ includes Bullet'
  'scenes/Bad.cpp|#include <recastnavigation/DetourCrowd.h>|only platform/nav/ includes Recast/Detour'
  'platform/physics/Bad.cpp|#include <DetourNavMesh.h>|only platform/nav/ includes Recast/Detour'
  'game/Bad.cpp|#include "Recast.h"|only platform/nav/ includes Recast/Detour'
  'services/Bad.cpp|#include <sqlite3.h>|only platform/storage/ includes SQLite'
  'tests/physics/BadTest.cpp|#include <sqlite3.h>|only platform/storage/ includes SQLite'
  'game/Bad.cpp|#include <SDL2/SDL.h>|only platform/frontend/ and apps/ include SDL, GL or stb'
  'platform/render/Bad.cpp|#include <GL/gl.h>|only platform/frontend/ and apps/ include SDL, GL or stb'
  'platform/ui/Bad.cpp|#include <stb/stb_truetype.h>|only platform/frontend/ and apps/ include SDL, GL or stb'
  'game/Bad.cpp|#include "stb_image_write.h"|only platform/frontend/ and apps/ include SDL, GL or stb'
  'tests/render/BadTest.cpp|#include <SDL.h>|only platform/frontend/ and apps/ include SDL, GL or stb'
)

n=0
for c in "${bad_cases[@]}"; do
  IFS='|' read -r file include rule <<<"$c"
  n=$((n + 1))
  tree=$work/bad$n
  for h in "${real_headers[@]}"; do plant "$tree" "$h" ""; done
  plant "$tree" "$file" "$include"
  out=$("$checker" "$tree" 2>/dev/null)
  rc=$?
  expected="$file:3: $(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*/#include /' <<<"$include") breaks $rule"
  if [ $rc -ne 1 ] || [[ $out != "$expected"* ]] || [ "$(grep -c . <<<"$out")" -ne 1 ]; then
    echo "FAIL: $file with '$include': exit $rc, output:"
    echo "$out"
    echo "  expected one line \"$expected\" and exit 1"
    failures=$((failures + 1))
  fi
done

# Includes the rules allow, all in one tree: no output, exit 0.
good_cases=(
  'services/ads/Ok.cpp|#include "game/flow/GameDataScriptable.h"'
  'services/ads/Ok2.cpp|#include "../../game/flow/GameDataScriptable.h"'
  'ui/Ok.cpp|#include "game/flow/GameManager.h"'
  'game/flow/Ok.cpp|#include "ui/LoadingScreen.h"'
  'game/flow/Ok2.cpp|#include "GameManager.h"'
  'scenes/Ok.cpp|#include "services/ads/AdsManager.h"'
  'scenes/Ok2.cpp|#include <glm/glm.hpp>'
  'apps/archery/Ok.cpp|#include "scenes/SceneCatalog.h"'
  'apps/archery/Ok2.cpp|#include <SDL.h>'
  'platform/frontend/Ok.cpp|#include <GL/gl.h>'
  'platform/frontend/Ok2.cpp|#include <stb/stb_image_write.h>'
  'tests/frontend/OkTest.cpp|#include <stb/stb_image.h>'
  'bench/frontend/OkBench.cpp|#include <SDL.h>'
  'platform/physics/Ok.cpp|#include <btBulletDynamicsCommon.h>'
  'platform/nav/Ok.cpp|#include <DetourNavMeshQuery.h>'
  'platform/storage/Ok.cpp|#include <sqlite3.h>'
  'tests/storage/OkTest.cpp|#include <sqlite3.h>'
  'tests/physics/OkTest.cpp|#include <btBulletDynamicsCommon.h>'
  'tests/level/OkTest.cpp|#include "apps/archery/Args.h"'
  'bench/nav/OkBench.cpp|#include <Recast.h>'
  'platform/engine/Ok.cpp|// #include "game/flow/GameManager.h"'
  'platform/engine/Ok2.cpp|#include "Math.h"'
)
tree=$work/good
for h in "${real_headers[@]}"; do plant "$tree" "$h" ""; done
for c in "${good_cases[@]}"; do
  IFS='|' read -r file include <<<"$c"
  plant "$tree" "$file" "$include"
done
out=$("$checker" "$tree" 2>&1)
rc=$?
if [ $rc -ne 0 ] || [ -n "$out" ]; then
  echo "FAIL: allowed includes were reported (exit $rc):"
  echo "$out"
  failures=$((failures + 1))
fi

# Several violations in one tree are all reported, in file order.
tree=$work/many
plant "$tree" core/A.h '#include "scenes/X.h"'
plant "$tree" platform/B.h '#include <sqlite3.h>'
out=$("$checker" "$tree" 2>/dev/null)
rc=$?
if [ $rc -ne 1 ] || [ "$(printf '%s\n' "$out" | cut -d: -f1 | tr '\n' ' ')" != "core/A.h platform/B.h " ]; then
  echo "FAIL: two violations: exit $rc, output:"
  echo "$out"
  failures=$((failures + 1))
fi

# A link hidden behind TARGET_NAME_IF_EXISTS in a build file is reported with its line.
tree=$work/cmake
plant "$tree" game/flow/CMakeLists.txt 'target_link_libraries(archery_x PUBLIC $<TARGET_NAME_IF_EXISTS:archery_y>)'
out=$("$checker" "$tree" 2>/dev/null)
rc=$?
if [ $rc -ne 1 ] || [[ $out != "game/flow/CMakeLists.txt:3: "*"TARGET_NAME_IF_EXISTS"*" breaks "* ]]; then
  echo "FAIL: a TARGET_NAME_IF_EXISTS link: exit $rc, output:"
  echo "$out"
  failures=$((failures + 1))
fi

# A root that does not exist is an error of its own, not a pass.
"$checker" "$work/none" >/dev/null 2>&1
rc=$?
if [ $rc -ne 2 ]; then
  echo "FAIL: a missing root gave exit $rc, expected 2"
  failures=$((failures + 1))
fi

if [ $failures -gt 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all ${#bad_cases[@]} planted violations caught, ${#good_cases[@]} allowed includes passed"
