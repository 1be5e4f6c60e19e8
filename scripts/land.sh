#!/usr/bin/env bash
# Lands the current branch of a worktree on main, one lander at a time: rebase onto main, build
# and run the tests of the given presets (default: default asan tsan), then fast-forward main.
# main stays green because nothing reaches it that was not tested on top of it.
set -euo pipefail

branch=$(git rev-parse --abbrev-ref HEAD)
[ "$branch" != main ] || { echo "land.sh: run it from a worktree branch, not main" >&2; exit 2; }
[ -z "$(git status --porcelain --untracked-files=no)" ] || { echo "land.sh: commit first" >&2; exit 2; }
main_tree=$(git worktree list --porcelain | awk '/^worktree /{w=$2} /^branch refs\/heads\/main$/{print w}')
[ -n "$main_tree" ] || { echo "land.sh: no worktree has main checked out" >&2; exit 2; }

exec 9>"$(git rev-parse --git-common-dir)/land.lock"
echo "land.sh: waiting for the landing lock"
flock 9
git rebase main
# What the tests see must be what lands: files that git does not track would make a build
# pass here that fails on a clean clone.
untracked=$(git status --porcelain --untracked-files=normal | grep '^??' || true)
if [ -n "$untracked" ]; then
  echo "land.sh: untracked files in the worktree; commit them, remove them or ignore them:" >&2
  echo "$untracked" >&2
  exit 2
fi
bash scripts/dev.sh test "$@"
git -C "$main_tree" merge --ff-only "$branch"
echo "land.sh: $branch landed on main at $(git rev-parse --short HEAD)"
