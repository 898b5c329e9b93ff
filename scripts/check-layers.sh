#!/usr/bin/env bash
# Fails when an #include breaks a layer rule of the code base, so the layering does not rest
# on care alone. Run by ./test.sh before the build and by ctest (tests/rules).
#
#   scripts/check-layers.sh [ROOT]     ROOT defaults to the repository this script is in
#
# Prints one line per violation, "file:line: <include> breaks <rule>", and exits 1 if there
# is any. Needs only bash, grep and coreutils.
#
# The rules:
# - Our own layers, bottom to top: platform, core, services, game and ui (one layer: the
#   game's components and its screens use each other), scenes, tools, apps. A file includes
#   only its own layer or the ones below.
# - One exception upwards: services/ may include the saved game data, game/flow/
#   GameDataScriptable.h (which itself includes only platform/); nothing else of the game.
# - An outside library is included only in the platform folder that wraps it: Bullet in
#   platform/physics, Recast/Detour in platform/nav, SQLite in platform/storage, SDL, GL and
#   stb in platform/frontend (and apps/, which opens the window).
# - Tests, benchmarks and fuzzers (tests/, bench/, fuzz/) sit above every layer and may include
#   any of our headers. Of the outside libraries, tests/X and bench/X may include the one that
#   platform/X wraps: the save's tests play another program holding the SQLite file, say.
# - The build files link only what exists: a $<TARGET_NAME_IF_EXISTS:...> in a CMakeLists.txt
#   hides a link that goes the wrong way (a cycle), so it is reported like an include.
set -uo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
if [ ! -d "$root" ]; then
  echo "check-layers: no folder $root" >&2
  exit 2
fi
cd "$root" || exit 2

declare -A rank=([platform]=0 [core]=1 [services]=2 [game]=3 [ui]=3 [scenes]=4 [tools]=5 [apps]=6
  [tests]=7 [bench]=7 [fuzz]=7)

# The saved data is all that services/ may use of the game.
services_may_use=("game/flow/GameDataScriptable.h")

# library_of INCLUDE: sets REPLY to the outside library a header belongs to, or to nothing.
library_of() {
  REPLY=
  case $1 in
    btBullet* | bt[A-Z]*.h | Bullet* | bullet/* | LinearMath/*) REPLY=bullet ;;
    Recast* | Detour* | DebugUtils/* | recastnavigation/*) REPLY=recast ;;
    sqlite3.h | sqlite3ext.h) REPLY=sqlite ;;
    SDL.h | SDL_* | SDL2/* | GL/* | GLES*/* | EGL/* | KHR/* | OpenGL/* | glad/* | epoxy/* | stb/* | stb_*.h) REPLY=sdl-gl ;;
  esac
}

# The platform folder that owns each library, and the rule's text.
declare -A lib_home=([bullet]=platform/physics [recast]=platform/nav [sqlite]=platform/storage [sdl-gl]=platform/frontend)
declare -A lib_rule=(
  [bullet]="only platform/physics/ includes Bullet"
  [recast]="only platform/nav/ includes Recast/Detour"
  [sqlite]="only platform/storage/ includes SQLite"
  [sdl-gl]="only platform/frontend/ and apps/ include SDL, GL or stb"
)

# normalize DIR PATH: sets REPLY to DIR/PATH with "." and ".." folded away.
normalize() {
  local IFS=/ path="$1/$2" part out=() n=0
  for part in $path; do
    case $part in
      '' | .) ;;
      ..) [ $n -gt 0 ] && n=$((n - 1)) ;;
      *)
        out[n]=$part
        n=$((n + 1))
        ;;
    esac
  done
  REPLY="${out[*]:0:n}"
}

violations=0
report() {
  echo "$1:$2: $3 breaks $4"
  violations=$((violations + 1))
}

folders=()
for d in platform core services game ui scenes tools apps tests bench fuzz; do
  [ -d "$d" ] && folders+=("$d")
done
[ ${#folders[@]} -eq 0 ] && exit 0

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"]'
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  text=${rest#*:}
  [[ $text =~ $include_re ]] || continue
  inc=${BASH_REMATCH[1]}
  if [[ $text =~ include[[:space:]]*\< ]]; then shown="#include <$inc>"; else shown="#include \"$inc\""; fi
  from_top=${file%%/*}
  from_rank=${rank[$from_top]:--1}

  # A quoted include may be written relative to its own folder; resolve it to the root.
  target=$inc
  if [[ $text =~ \" ]] && [ -z "${rank[${inc%%/*}]:-}" ]; then
    normalize "${file%/*}" "$inc"
    [ -e "$REPLY" ] && target=$REPLY
  fi
  to_top=${target%%/*}
  to_rank=${rank[$to_top]:--1}

  if [ "$to_rank" -ge 0 ] && [ "$target" != "$to_top" ]; then
    if [ "$from_top" = services ] && [ "$to_top" = game ]; then
      allowed=0
      for ok in "${services_may_use[@]}"; do
        [ "$target" = "$ok" ] && allowed=1
      done
      [ $allowed -eq 1 ] || report "$file" "$line" "$shown" "services/ uses only the saved data of game/ (${services_may_use[*]})"
    elif [ "$to_rank" -gt "$from_rank" ]; then
      report "$file" "$line" "$shown" "$from_top/ includes only its own layer or the ones below it"
    fi
    continue
  fi

  library_of "$inc"
  lib=$REPLY
  [ -n "$lib" ] || continue
  home=${lib_home[$lib]}
  sub=${home#platform/}
  case $file in
    "$home"/*) continue ;;
    tests/"$sub"/* | bench/"$sub"/*) continue ;;
  esac
  if [ "$lib" = sdl-gl ] && [ "$from_top" = apps ]; then
    continue
  fi
  report "$file" "$line" "$shown" "${lib_rule[$lib]}"
done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.inl' --include='*.cpp' --include='*.cc' \
  --include='*.in' "$include_re" "${folders[@]}" | LC_ALL=C sort -t: -k1,1 -k2,2n)

while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  report "$file" "${rest%%:*}" "\$<TARGET_NAME_IF_EXISTS:...>" "the build's rule that every link names a library that exists (no hidden cycle)"
done < <(grep -rn --include=CMakeLists.txt --include='*.cmake' --exclude-dir=build --exclude-dir=.git \
  'TARGET_NAME_IF_EXISTS' . 2>/dev/null | sed 's|^\./||' | LC_ALL=C sort -t: -k1,1 -k2,2n)

if [ $violations -gt 0 ]; then
  echo "check-layers: $violations line(s) break the layer rules" >&2
  exit 1
fi
exit 0
