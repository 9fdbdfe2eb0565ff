# Sourced by the screen benchmarks' run.sh: installs nano and vim when
# they are missing and sets $editors to their words for the benchmark.
missing=""
command -v nano >/dev/null 2>&1 || missing="$missing nano"
command -v vim >/dev/null 2>&1 || missing="$missing vim"
if [ -n "$missing" ]; then
  apt-get update -qq && apt-get install -y -qq $missing >/dev/null
fi
editors="nano=$(command -v nano) vim=$(command -v vim)"
