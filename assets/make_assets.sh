#!/usr/bin/env bash
# Makes the window's background picture and the two icons with ImageMagick:
#   background.jpg   750 x 350 sky with clouds, baseline JFIF JPEG, 4:2:0, ~40 KB
#   window_icon.xpm  32 x 32, 256 colours: the main window's icon
#   program_icon.xpm 32 x 32, 16 colours: the program's icon
# The icon of the desktop entry is drawn by hand in program_icon.svg; the
# build renders its PNG sizes.
# The program compiles the XPM icons in (XPM is C source): Qt reads them
# without first looking for image format plugins, which costs start-up time.
# Fixed seeds make the drawing repeatable with the same ImageMagick version;
# the committed files are the ones the program embeds.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Sky: deep blue overhead fading to a pale horizon.
convert -size 750x350 gradient:'#2d64b0'-'#bcd8f2' "$work/sky.png"
# Clouds: fractal plasma as a soft mask, lit by a lighter copy of itself so
# that they are white with grey shading rather than flat.
convert -seed 1958 -size 750x350 plasma:fractal -colorspace Gray -blur 0x5 \
  -auto-level -level 40%,88% -blur 0x2 "$work/mask.png"
convert -seed 1958 -size 750x350 plasma:fractal -colorspace Gray -blur 0x1 \
  -auto-level -level 20%,100% +level 78%,100% "$work/clouds.png"
# A little grain, as a photograph has; then a baseline (not progressive) JPEG.
convert "$work/sky.png" "$work/clouds.png" "$work/mask.png" -composite \
  -seed 7 -attenuate 0.35 +noise Gaussian \
  -strip -interlace none -sampling-factor 2x2 -quality 85 background.jpg

# Icons: a descent path, a white line sloping down to an arrowhead, on sky.
icon() {
  convert -size 32x32 gradient:"$1"-'#bcd8f2' \
    -fill none -stroke '#1b3f73' -strokewidth 1 -draw 'rectangle 0,0 31,31' \
    -stroke white -strokewidth 3 -draw 'line 5,7 21,21' \
    -stroke none -fill white -draw 'polygon 27,27 15,25 25,15' \
    -strip -define png:exclude-chunks=date,time -colors "$2" "PNG8:$3"
}
# An XPM named for C: a constant array that the program includes.
xpm() {
  convert "$1" xpm:- | sed "2s/.*/static const char* const $2[] = {/" >"$3"
}
icon '#2d64b0' 256 "$work/window_icon.png"
xpm "$work/window_icon.png" window_icon_xpm window_icon.xpm
icon '#16407a' 16 "$work/program_icon.png"
xpm "$work/program_icon.png" program_icon_xpm program_icon.xpm
