#!/usr/bin/env bash
# Renders the committed pictures made from resources/icons/app/keywright.svg (and keywright-16.svg): the application icon's PNG
# sizes (hicolor, window icon) and the About page's banner at 1x and 2x. Needs librsvg2-bin, imagemagick
# and fonts-liberation. Re-run after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/../../resources"

# 16 pixels has a drawing of its own on the pixel grid; the larger sizes scale the 48-pixel drawing.
rsvg-convert -w 16 -h 16 icons/app/keywright-16.svg -o icons/app/keywright-16.png
for size in 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" icons/app/keywright.svg -o "icons/app/keywright-$size.png"
done

# The Site page's icon, 16 and 32 pixels.
rsvg-convert -w 16 -h 16 icons/app/page-site.svg -o icons/page-site.png
rsvg-convert -w 32 -h 32 icons/app/page-site.svg -o icons/page-site@2x.png

# scale 1: 274x62; scale 2: every measure doubled
banner() {
  local scale=$1 out=$2 key
  key=$(mktemp --suffix=.png)
  rsvg-convert -w $((40 * scale)) -h $((40 * scale)) icons/app/keywright.svg -o "$key"
  convert -size $((274 * scale))x$((62 * scale)) gradient:'#1f3f6f'-'#4a7fbf' \
    "$key" -geometry +$((8 * scale))+$((11 * scale)) -composite \
    -font Liberation-Sans-Bold -pointsize $((24 * scale)) -fill white -annotate +$((54 * scale))+$((34 * scale)) 'Keywright' \
    -font Liberation-Sans -pointsize $((11 * scale)) -fill '#dde8f6' -annotate +$((56 * scale))+$((50 * scale)) 'password generator' \
    -strip "$out"
  rm -f "$key"
}
banner 1 pictures/banner.png
banner 2 pictures/banner@2x.png
