"""Renders every image of the game and the engine on the play state's sky
gradient into one PNG, so the art can be judged at a glance. Halos and
clouds are shown a second time with the colour offsets the play state gives
them."""
import math
import os

import cairo
from PIL import Image

import assetlist
import pngio
from draw import linear, set_rgb, text_path

OUT = "assets/contact-sheet.png"
W = 2400


def _offset(img, r, g, b):
    px = img.convert("RGBA")
    chans = px.split()
    out = [c.point(lambda v, o=o: max(0, min(255, v + o))) for c, o in zip(chans[:3], (r, g, b))]
    return Image.merge("RGBA", out + [chans[3]])


def render(root, out_path):
    def load(rel):
        return Image.open(os.path.join(root, rel)).convert("RGBA")

    tiles = []  # (label, image)
    by_id = {a.id: a for a in assetlist.ALL}
    velora = load("assets/images/velora.png")
    strip = Image.new("RGBA", (519 * 7, 458))
    for i, k in enumerate(range(0, 28, 4)):
        strip.paste(velora.crop((0, k * 458, 519, (k + 1) * 458)), (519 * i, 0))
    tiles.append(("velora.png frames 0,4..24", strip.resize((519 * 7 // 2, 229), Image.LANCZOS)))
    boss = load("assets/images/boss_body.png")
    boss_c = boss.copy()
    eyes, mouth = load("assets/images/boss_eyes.png"), load("assets/images/boss_mouth.png")
    boss_c.alpha_composite(eyes.crop((0, 0, 136, 90)), (18, 222))
    boss_c.alpha_composite(mouth.crop((0, 512, 117, 640)), (24, 354))
    tiles.append(("boss (body+eyes+mouth 4)", boss_c.resize((445, 486), Image.LANCZOS)))
    for a in assetlist.ALL:
        if a.kind not in ("IMAGE", "BITMAP") or a.id in ("assets/images/velora.png",):
            continue
        img = load(a.path)
        name = os.path.basename(a.path)
        if a.id == "assets/images/stars.png":
            img = img.resize((480, 270), Image.LANCZOS)
        elif a.id == "assets/images/boss_body.png":
            img = img.resize((445, 486), Image.LANCZOS)
        elif a.size and max(a.size) <= 16:
            img = img.resize((a.size[0] * 4, a.size[1] * 4), Image.NEAREST)
            name = name.replace("Graphic", "").replace(".png", "")
        tiles.append((name, img))
        if a.id == "assets/images/halo.png":
            tiles.append(("halo in play", _offset(img, 200, 124, -200)))
        if a.id.startswith("assets/images/cloud_"):
            tiles.append((name + " in play", _offset(img, -20, 38, 74)))
    # Shelf packing.
    x, y, row_h, pos = 20, 20, 0, []
    for label, img in tiles:
        w, h = img.size
        if x + w > W - 20:
            x, y, row_h = 20, y + row_h + 40, 0
        pos.append((x, y))
        x += max(w, 7 * len(label[:40])) + 24
        row_h = max(row_h, h)
    height = y + row_h + 40
    surf = pngio.surface(W, height)
    ctx = cairo.Context(surf)
    ctx.set_source(linear(0, 0, 0, height, [(0, 0x7E09DC), (1, 0x1C6ED5)]))
    ctx.paint()
    sheet = pngio.to_image(surf)
    for (label, img), (px, py) in zip(tiles, pos):
        sheet.alpha_composite(img, (px, py))
    surf2 = pngio.surface(W, height)
    c2 = cairo.Context(surf2)
    for (label, img), (px, py) in zip(tiles, pos):
        text_path(c2, label[:40], px + max(img.size[0], 7 * len(label[:40])) / 2, py + img.size[1] + 14, 12)
    set_rgb(c2, 0xFFFFFF)
    c2.fill()
    sheet.alpha_composite(pngio.to_image(surf2))
    sheet = sheet.convert("RGB")
    import io
    buf = io.BytesIO()
    sheet.save(buf, "PNG", compress_level=9)
    pngio.write(out_path, buf.getvalue())
