#!/usr/bin/env bash
# Builds the validation program (release), runs the model cases against their
# analytic references, draws the plots with gnuplot into docs/validation/ and
# writes docs/validation.md from its template (tools/validation/validation.md.in).
#   scripts/validation.sh            all cases, the field runs over 20 years
#   scripts/validation.sh --quick    the field runs over 2 years (a trial)
# The build folder is build/release (KP_VALIDATION_BUILD_DIR to change it);
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the build (a shared machine).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KP_VALIDATION_BUILD_DIR:-$root/build/release}"
docs="$root/docs"
pictures="$docs/validation"
data="$build/validation-data"
quick=()
if [ "${1:-}" = "--quick" ]; then quick=(--quick); fi

bash "$root/scripts/setup.sh"
if ! command -v gnuplot > /dev/null; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends gnuplot-nox
fi

launcher=()
if command -v ccache > /dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKP_BUILD_TESTS=OFF "${launcher[@]}"
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target kp_validation

rm -rf "$data"
mkdir -p "$data" "$pictures"
start=$(date +%s)
# The cases are independent: one process each, side by side.
pids=()
cases=(decades single steps switched inner walls heatpump pumpdaily groundwater scan short paused seasons)
for c in "${cases[@]}"; do
  "$build/tools/validation/kp_validation" "$data" "${quick[@]}" "$c" > "$data/log-$c.txt" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "case ${cases[$i]} failed:" >&2
    cat "$data/log-${cases[$i]}.txt" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1
for c in "${cases[@]}"; do cat "$data/log-$c.txt"; done | tee "$data/times.txt"
seconds=$(( $(date +%s) - start ))

# ---- plots: 900 × 560 px, 12 pt, legend below the axes
plot() {
  local name="$1"
  shift
  gnuplot <<GNUPLOT
set terminal pngcairo size 900,560 font "DejaVu Sans,12" linewidth 1.5
set output "$pictures/$name.png"
set datafile separator "\t"
set grid
set key below horizontal
$*
GNUPLOT
}

# The time axes the plots share: the first year on a log scale from two
# hours on, a year in days, a tick a month, and the decades with the key of
# three fields in rows.
first_year_log="set logscale x
set xrange [0.08:400]
set xlabel 'time (days)'"
one_year="set xlabel 'time (days)'
set xrange [0:365]
set xtics 30"
decades="set xlabel 'time (years)'
set key below horizontal maxrows 3"

# References are drawn last, thin and black or grey, so that they stay
# visible where the program's curve lies on them.
plot single_wall "
set title 'One probe, 30 W/m taken out: borehole wall (r = 0.075 m)'
$first_year_log
set ylabel 'temperature change of the wall (K)'
plot '$data/single.tsv' u 1:3 w l lw 3 lc rgb '#1f77b4' t 'program, default mesh (ring 1 m)', \
     '' u 1:4 w l lw 3 lc rgb '#d62728' t 'program, fine mesh (ring 0.2 m)', \
     '' u 1:2 w l lw 1.5 dt 2 lc rgb 'black' t 'infinite line source'"

plot single_field "
set title 'One probe, 30 W/m taken out: ground at 1 m and 5 m (mean round the circle)'
$first_year_log
set ylabel 'temperature change of the ground (K)'
plot '$data/single.tsv' u 1:6 w l lw 3 lc rgb '#1f77b4' t 'default mesh, 1 m', \
     '' u 1:7 w l lw 3 lc rgb '#d62728' t 'fine mesh, 1 m', \
     '' u 1:5 w l lw 1.5 dt 2 lc rgb 'black' t 'line source, 1 m', \
     '' u 1:9 w l lw 3 lc rgb '#2ca02c' t 'default mesh, 5 m', \
     '' u 1:10 w l lw 3 lc rgb '#ff7f0e' t 'fine mesh, 5 m', \
     '' u 1:8 w l lw 1.5 dt 2 lc rgb 'gray30' t 'line source, 5 m'"

# The wall at other step settings: the line source over each load step.
plot steps_default "
set title 'One probe, 30 W/m taken out: wall at the steps of a new project (solved every 60 min, loads every 20 min)'
set xlabel 'time (hours)'
set xrange [0:72]
set xtics 6
set ylabel 'temperature change of the wall (K)'
plot '$data/steps_default.tsv' u 1:3 w l lw 3 lc rgb '#1f77b4' t 'program, default mesh (ring 1 m)', \
     '' u 1:4 w l lw 3 lc rgb '#d62728' t 'program, fine mesh (ring 0.2 m)', \
     '' u 1:2 w l lw 1.5 dt 2 lc rgb 'black' t 'infinite line source (mean over each 20 min)'"

plot steps_daily "
set title 'One probe, 30 W/m taken out: wall at one solve a day'
set xlabel 'time (days)'
set xrange [0:30]
set xtics 2
set ylabel 'temperature change of the wall (K)'
plot '$data/steps_daily.tsv' u (\$1/24):3 w lp lw 3 pt 7 ps 0.7 lc rgb '#1f77b4' t 'program, default mesh (ring 1 m)', \
     '' u (\$1/24):4 w lp lw 3 pt 7 ps 0.7 lc rgb '#d62728' t 'program, fine mesh (ring 0.2 m)', \
     '' u (\$1/24):2 w lp lw 1.5 dt 2 pt 6 ps 0.9 lc rgb 'black' t 'infinite line source (mean over each day)'"

plot steps_switch "
set title 'One probe, 30 W/m taken out for 12 h, then off: wall at 60 min × 3'
set xlabel 'time (hours)'
set xrange [0:48]
set xtics 6
set ylabel 'temperature change of the wall (K)'
plot '$data/steps_switch.tsv' u 1:3 w l lw 3 lc rgb '#1f77b4' t 'program, default mesh (ring 1 m)', \
     '' u 1:4 w l lw 3 lc rgb '#d62728' t 'program, fine mesh (ring 0.2 m)', \
     '' u 1:2 w l lw 1.5 dt 2 lc rgb 'black' t 'switched line sources (mean over each 20 min)'"

# Loads switched inside a solve: the line source superposed over every
# change of load, its mean over each load step.
plot switched_daily "
set title 'One probe, 30 W/m taken out 12 h, then off 12 h: wall at one solve a day of hourly loads (1440 min × 24)'
set xlabel 'time (hours)'
set xrange [0:120]
set xtics 12
set ylabel 'temperature change of the wall (K)'
plot '$data/switched_daily_default.tsv' u 1:3 w l lw 3 lc rgb '#1f77b4' t 'program, default mesh (ring 1 m)', \
     '$data/switched_daily_fine.tsv' u 1:3 w l lw 3 lc rgb '#d62728' t 'program, fine mesh (ring 0.2 m)', \
     '' u 1:2 w l lw 1.5 dt 2 lc rgb 'black' t 'superposed line sources (mean over each hour)'"

plot switched_weekly "
set title 'One probe, 30 W/m taken out 72 h, then off 24 h: wall at one solve a week of daily loads (7 d × 7)'
set xlabel 'time (days)'
set xrange [0:70]
set xtics 7
set ylabel 'temperature change of the wall (K)'
plot '$data/switched_weekly_default.tsv' u (\$1/24):3 w lp lw 3 pt 7 ps 0.6 lc rgb '#1f77b4' t 'program, default mesh (ring 1 m)', \
     '' u (\$1/24):2 w lp lw 1.5 dt 2 pt 6 ps 0.8 lc rgb 'black' t 'superposed line sources (mean over each day)'"

# The wall's largest miss over a scan of solve steps, one plot a mesh.
scan_plot() {
  plot "$1" "
set title 'One probe, 30 W/m taken out from the start: largest miss of the wall, $2'
set logscale x
set xrange [0.07:60000]
set xtics ('0.1 min' 0.1, '1 min' 1, '10 min' 10, '1 h' 60, '6 h' 360, '1 d' 1440, '7 d' 10080, '30 d' 43200)
set xlabel 'solve step Δt (log scale)'
set ylabel 'largest |wall − line source| (K)'
set yrange [0:0.2]
plot '$data/$1.tsv' u 1:2 w lp lw 3 pt 7 ps 1 lc rgb '#1f77b4' t 'loads once a solve (multiplier 1)', \
     '' u 1:3 w lp lw 1.5 pt 5 ps 0.6 lc rgb '#d62728' t 'hourly loads (multiplier Δt / 1 h)', \
     '' u 1:4 w p pt 4 ps 1.4 lc rgb '#2ca02c' t '100 load steps a solve (Δt > 100 h)', \
     '' u 1:(\$8 > 0 ? 0.004 : NaN) w p pt 5 ps 0.6 lc rgb 'gray50' t 'solved in implicit half steps', \
     0.15 w l lw 1.5 dt 2 lc rgb 'black' t '0.15 K'"
}
scan_plot scan_default 'default mesh (ring 1 m)'
scan_plot scan_ring05 'ring 0.5 m'
scan_plot scan_ring03 'ring 0.3 m'
scan_plot scan_ring02 'ring 0.2 m'

plot short_reversal "
set title '30 W/m taken out, reversed to 30 W/m put in after 12 h: wall at 10 min × 100 (6-s load steps)'
set xlabel 'time (hours)'
set xrange [11:17]
set ylabel 'temperature change of the wall (K)'
plot '$data/short_reversal.tsv' u 1:3 w l lw 3 lc rgb '#1f77b4' t 'program, r_b 0.06 m', \
     '' u 1:5 w l lw 3 lc rgb '#2ca02c' t 'program, r_b 0.075 m', \
     '' u 1:7 w l lw 3 lc rgb '#d62728' t 'program, r_b 0.1 m', \
     '' u 1:2 w l lw 1.5 dt 2 lc rgb 'black' t 'superposed line sources (mean over each 6 s)', \
     '' u 1:4 w l lw 1.5 dt 2 lc rgb 'black' notitle, \
     '' u 1:6 w l lw 1.5 dt 2 lc rgb 'black' notitle"

plot short_reversal_miss "
set title 'The same reversal: the wall less the superposed line sources'
set xlabel 'time (hours)'
set xrange [11:17]
set ylabel 'wall − line source (K)'
set yrange [-0.2:0.2]
plot '$data/short_reversal.tsv' u 1:(\$3-\$2) w l lw 2 lc rgb '#1f77b4' t 'r_b 0.06 m', \
     '' u 1:(\$5-\$4) w l lw 2 lc rgb '#2ca02c' t 'r_b 0.075 m', \
     '' u 1:(\$7-\$6) w l lw 2 lc rgb '#d62728' t 'r_b 0.1 m', \
     0.15 w l lw 1.5 dt 2 lc rgb 'black' t '±0.15 K', \
     -0.15 w l lw 1.5 dt 2 lc rgb 'black' notitle"

plot paused_switch "
set title '12 h on, 12 h off: 60 min × 3, paused 20 min after a switch on, then 1440 min × 24'
set xlabel 'time (hours)'
set xrange [12:72]
set xtics 6
set ylabel 'temperature change of the wall (K)'
set arrow from 24+1/3., graph 0 to 24+1/3., graph 1 nohead lc rgb 'gray40' dt 3
set label 'steps changed' at 24+1/3., graph 0.95 offset 0.5,0
plot '$data/paused_switch.tsv' u 1:3 w l lw 3 lc rgb '#1f77b4' t 'program, default mesh (ring 1 m)', \
     '' u 1:5 w l lw 3 lc rgb '#d62728' t 'program, ring 0.2 m', \
     '' u 1:2 w l lw 1.5 dt 2 lc rgb 'black' t 'superposed line sources (mean over each load step)'"

# The coldest fluid of each heating day at the three step settings, from
# the columns of the hourly run and the two daily runs.
season_plot() {
  plot "$1" "
set title 'Example heat pump on 3 probes of $2 m: the coldest fluid into the probes of each heating day'
$one_year
set ylabel 'coldest inlet temperature of the day (°C)'
set yrange [-11:*]
plot '$data/pump_seasons.tsv' u 1:(\$2 > 0 ? \$$4 : NaN) w l lw 3 lc rgb '#1f77b4' t '1440 min × 24', \
     '' u 1:(\$2 > 0 ? \$$5 : NaN) w l lw 3 lc rgb '#d62728' t '1440 min × 1', \
     '' u 1:(\$2 > 0 ? \$$3 : NaN) w l lw 1.5 dt 2 lc rgb 'black' t '60 min × 1', \
     -10 w l lw 2 dt 3 lc rgb 'gray30' t 'limit of the fluid (−10 °C)'"
}
season_plot pump_seasons 80 3 4 5
season_plot pump_freezing 62 6 7 8

plot pump_seasons_diff "
set title 'The same year: daily runs less the hourly run on heating days'
$one_year
set ylabel 'daily − hourly run: coldest fluid of the day (K)'
plot '$data/pump_seasons.tsv' u 1:(\$2 > 0 ? \$4-\$3 : NaN) w l lw 2 lc rgb '#1f77b4' t '1440 min × 24', \
     '' u 1:(\$2 > 0 ? \$5-\$3 : NaN) w l lw 2 lc rgb '#d62728' t '1440 min × 1'"

plot pump_daily "
set title 'Heat pump on one probe: the coldest fluid into the probe of each day'
$one_year
set ylabel 'coldest inlet temperature of the day (°C)'
plot '$data/pump_daily.tsv' u 1:6 w l lw 3 lc rgb '#1f77b4' t '10 h a day, 1440 min × 24', \
     '' u 1:7 w l lw 3 lc rgb '#2ca02c' t '10 h a day, 1440 min × 1', \
     '' u 1:5 w l lw 1.5 dt 2 lc rgb 'black' t '10 h a day, 60 min × 1', \
     '' u 1:3 w l lw 3 lc rgb '#d62728' t '3 h a day, 1440 min × 24', \
     '' u 1:4 w l lw 3 lc rgb '#ff7f0e' t '3 h a day, 1440 min × 1', \
     '' u 1:2 w l lw 1.5 dt 2 lc rgb 'gray30' t '3 h a day, 60 min × 1'"

plot walls "
set title '3 × 3 probes, 30 W/m each: mean wall temperature in the first year'
$first_year_log
set ylabel 'temperature change of the walls (K)'
plot '$data/walls.tsv' u 1:3 w l lw 3 lc rgb '#1f77b4' t 'program, 6 m apart', \
     '' u 1:2 w l lw 1.5 dt 2 lc rgb 'black' t 'superposed line sources, 6 m apart', \
     '' u 1:5 w l lw 3 lc rgb '#d62728' t 'program, 2 m apart', \
     '' u 1:4 w l lw 1.5 dt 2 lc rgb 'gray30' t 'superposed line sources, 2 m apart'"

plot outlet "
set title 'Heat pump on 4 probes: probe 1 in the first week (gaps: heat pump off)'
set xlabel 'time (hours)'
set ylabel 'temperature (°C)'
set xrange [0:168]
set xtics 24
plot '$data/outlet.tsv' u 1:2 w l lw 2 lc rgb '#1f77b4' t 'inlet', \
     '' u 1:3 w l lw 2 lc rgb '#2ca02c' t 'borehole wall', \
     '' u 1:4 w l lw 3 lc rgb 'black' t 'outlet, program', \
     '' u 1:5 w p pt 6 ps 0.8 lc rgb '#d62728' t 'outlet, T_w + (T_{in} − T_w)·exp(−L/(R_B·C·V̇))'"

plot balance "
set title 'Heat pump on 4 probes, 150 kWh heating a day: energy over the year'
$one_year
set ylabel 'energy since the start (kWh)'
plot '$data/balance.tsv' u 1:2 w l lw 4 lc rgb 'gray60' t 'demand', \
     '' u 1:3 w l lw 2 lc rgb 'black' t 'heat pump output', \
     '' u 1:(\$4+\$5) w l lw 2 dt 2 lc rgb '#ff7f0e' t 'ground + electricity', \
     '' u 1:4 w l lw 3 lc rgb '#1f77b4' t 'heat pump: from the ground', \
     '' u 1:7 w l lw 2 dt 2 lc rgb '#d62728' t 'field: heat content lost', \
     '' u 1:5 w l lw 2 lc rgb '#2ca02c' t 'electricity'"

plot decades "
set title 'Probe fields 6 m apart, 30 W/m each: mean wall temperature'
$decades
set ylabel 'temperature change of the walls (K)'
plot '$data/decades.tsv' u 1:2 w l lw 3 lc rgb '#1f77b4' t '3 × 3 program', \
     '' u 1:4 w l lw 3 lc rgb 'black' t '3 × 3 finite line source', \
     '' u 1:3 w l lw 1.5 dt 2 lc rgb 'black' t '3 × 3 infinite line sources', \
     '' u 1:6 w l lw 3 lc rgb '#2ca02c' t '5 × 5 program', \
     '' u 1:8 w l lw 3 lc rgb 'gray40' t '5 × 5 finite line source', \
     '' u 1:7 w l lw 1.5 dt 2 lc rgb 'gray40' t '5 × 5 infinite line sources', \
     '' u 1:10 w l lw 3 lc rgb '#d62728' t '20 × 20 program', \
     '' u 1:12 w l lw 3 lc rgb 'gray70' t '20 × 20 finite line source', \
     '' u 1:11 w l lw 1.5 dt 2 lc rgb 'gray55' t '20 × 20 infinite line sources'"

plot decades_ratio "
set title 'Probe fields 6 m apart: how much more the walls cool than the finite line source'
$decades
set ylabel 'mean wall change / finite line source − 1 (%)'
set xrange [0.5:*]
plot '$data/decades.tsv' u 1:(100*(\$2/\$4-1)) w l lw 2 lc rgb '#1f77b4' t '3 × 3 program', \
     '' u 1:(100*(\$5/\$4-1)) w l lw 2 dt 2 lc rgb '#1f77b4' t '3 × 3 with surface transfer', \
     '' u 1:(100*(\$6/\$8-1)) w l lw 2 lc rgb '#2ca02c' t '5 × 5 program', \
     '' u 1:(100*(\$9/\$8-1)) w l lw 2 dt 2 lc rgb '#2ca02c' t '5 × 5 with surface transfer', \
     '' u 1:(100*(\$10/\$12-1)) w l lw 2 lc rgb '#d62728' t '20 × 20 program', \
     '' u 1:(100*(\$13/\$12-1)) w l lw 2 dt 2 lc rgb '#d62728' t '20 × 20 with surface transfer'"

plot groundwater "
set title 'One probe in ground water (Darcy velocity 5·10^{-7} m/s), 30 W/m taken out'
$one_year
set ylabel 'temperature change (K)'
plot '$data/groundwater.tsv' u 1:5 w l lw 1 lc rgb '#1f77b4' t 'program, 2 m downstream', \
     '' u 1:4 w l lw 3 dt 2 lc rgb '#1f77b4' t 'moving line source, 2 m downstream', \
     '' u 1:7 w l lw 1 lc rgb '#2ca02c' t 'program, 5 m downstream', \
     '' u 1:6 w l lw 3 dt 2 lc rgb '#2ca02c' t 'moving line source, 5 m downstream', \
     '' u 1:11 w l lw 1 lc rgb '#d62728' t 'program, 2 m upstream', \
     '' u 1:10 w l lw 3 dt 2 lc rgb '#d62728' t 'moving line source, 2 m upstream'"

plot groundwater_profile "
set title 'One probe in ground water: along the flow through the probe after a year'
set xlabel 'distance along the flow from the probe (m)'
set ylabel 'temperature change (K)'
plot '$data/groundwater_profile.tsv' u 1:4 w l lw 2 dt 3 lc rgb 'gray50' t 'infinite line source (no flow)', \
     '' u 1:2 w l lw 3 lc rgb 'black' t 'moving line source', \
     '' u 1:3 w l lw 2 lc rgb '#d62728' t 'program'"

dirty=""
if [ -n "$(git -C "$root" status --porcelain -- model tools 2>/dev/null)" ]; then
  dirty=" (with changes not yet committed in model/ or tools/)"
fi

# ---- the page from its template: every line "@TABLE name@" becomes that table
{
  while IFS= read -r line; do
    if [[ "$line" =~ ^@TABLE\ ([a-z_]+)@$ ]]; then
      cat "$data/${BASH_REMATCH[1]}.md"
    elif [[ "$line" == "@RUN@" ]]; then
      echo "Generated by \`scripts/validation.sh${quick[*]:+ ${quick[*]}}\` on $(date -u +%Y-%m-%d) from commit" \
        "\`$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)\`$dirty" \
        "in $seconds s on $(nproc) cores (the cases run side by side); each took:"
      echo
      echo '```'
      cat "$data/times.txt"
      echo '```'
    else
      printf '%s\n' "$line"
    fi
  done < "$root/tools/validation/validation.md.in"
} > "$docs/validation.md.new"
mv "$docs/validation.md.new" "$docs/validation.md"
echo "Written: $docs/validation.md and $pictures/*.png"
