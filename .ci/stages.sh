# Sourced by .ci/run: `stage NAME` ends the stage before it (printing its time) and starts NAME;
# when the run ends, pass or fail, the table of every stage's time is printed.
ci_stage_name=""
ci_stage_start=$SECONDS
ci_stage_times=()

ci_stage_end() {
  [ -n "$ci_stage_name" ] || return 0
  local took=$((SECONDS - ci_stage_start))
  ci_stage_times+=("$(printf '%-34s %3d:%02d' "$ci_stage_name" $((took / 60)) $((took % 60)))")
  echo "ci: -- $ci_stage_name: $((took / 60)) min $((took % 60)) s"
  ci_stage_name=""
}

stage() {
  ci_stage_end
  ci_stage_name=$1
  ci_stage_start=$SECONDS
  echo "ci: == $ci_stage_name"
}

ci_stage_report() {
  local status=$?
  local failed=$ci_stage_name
  ci_stage_end
  echo "ci: stage times (min:s)"
  printf 'ci:   %s\n' "${ci_stage_times[@]}"
  printf 'ci:   %-34s %3d:%02d\n' "total" $((SECONDS / 60)) $((SECONDS % 60))
  if [ "$status" -ne 0 ]; then echo "ci: FAILED in stage '$failed' (exit $status)"; fi
  return "$status"
}
trap ci_stage_report EXIT
