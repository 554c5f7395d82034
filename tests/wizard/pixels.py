#!/usr/bin/python3
# pixels.py SHOT.png X,Y ...      prints #RRGGBB of each point, one a line
# pixels.py same A.png B.png X Y W H   exit 0 when the two crops are equal
# pixels.py differ A.png B.png X Y W H exit 0 when they differ
# pixels.py has SHOT.png X Y W H #RRGGBB  exit 0 when a pixel of the box has that colour
# pixels.py plain SHOT.png X Y W H   exit 0 when the box is all one colour
import sys
from PIL import Image

if sys.argv[1] == "has":
    img = Image.open(sys.argv[2]).convert("RGB")
    x, y, w, h = (int(v) for v in sys.argv[3:7])
    want = tuple(int(sys.argv[7][i:i + 2], 16) for i in (1, 3, 5))
    sys.exit(0 if want in img.crop((x, y, x + w, y + h)).getdata() else 1)
if sys.argv[1] == "plain":
    img = Image.open(sys.argv[2]).convert("RGB")
    x, y, w, h = (int(v) for v in sys.argv[3:7])
    sys.exit(0 if len(set(img.crop((x, y, x + w, y + h)).getdata())) == 1 else 1)
if sys.argv[1] in ("same", "differ"):
    a, b = Image.open(sys.argv[2]).convert("RGB"), Image.open(sys.argv[3]).convert("RGB")
    x, y, w, h = (int(v) for v in sys.argv[4:8])
    box = (x, y, x + w, y + h)
    equal = a.crop(box).tobytes() == b.crop(box).tobytes()
    sys.exit(0 if equal == (sys.argv[1] == "same") else 1)
img = Image.open(sys.argv[1]).convert("RGB")
for point in sys.argv[2:]:
    x, y = (int(v) for v in point.split(","))
    print("#%02X%02X%02X" % img.getpixel((x, y)))
