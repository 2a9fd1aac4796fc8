#!/usr/bin/env bash
# The engine's modules as docs/architecture.md draws them: each may include
# itself and the modules listed after it, nothing else. New modules join the
# table when they arrive.
set -euo pipefail
src="${1:?usage: layers.sh SOURCE_DIR}/src/engine"

declare -A below=(
  [core]=""
  [input]="core"
  [assets]="core"
  [http]="core"
  [render]="core assets"
  [physics]="core render"
  [rig]="core assets render"
  [text]=""
  [ui]="core input assets render text"
  [uikit]="core assets render text ui"
  [animation]="core assets render ui"
  [audio]="core assets render"
  [capture]="core assets render text ui uikit animation"
)

status=0
for dir in "$src"/*/; do
  module=$(basename "$dir")
  if [[ -z "${below[$module]+set}" ]]; then
    echo "engine/$module is not in the layer table"; status=1; continue
  fi
  allowed=" $module ${below[$module]} "
  while IFS=: read -r file line text; do
    used=$(sed -E 's|.*"engine/([a-z]+)/.*|\1|' <<<"$text")
    if [[ "$allowed" != *" $used "* ]]; then
      echo "${file#"$src"/}:$line: engine/$module includes engine/$used"; status=1
    fi
  done < <(grep -rnE '#include "engine/[a-z]+/' "$dir" || true)
done
exit $status
