# Sourced by the benchmarks that measure Jovix against nano and vim:
# installs whichever of them is missing.
missing=""
command -v nano >/dev/null 2>&1 || missing="$missing nano"
command -v vim >/dev/null 2>&1 || missing="$missing vim"
if [ -n "$missing" ]; then
  apt-get update -qq && apt-get install -y -qq $missing >/dev/null
fi
