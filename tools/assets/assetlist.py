"""The one list of every asset the game and the engine carry.

generate.py writes from it the asset files, manifest/default.json, the two
resource lists that CMake embeds (assets/resources.txt, orb/resources/
resources.txt) and the two class tables (assets/GameAssets.inc,
orb/resources/EngineAssets.inc), so names, files and classes cannot drift.
"""
import re
from dataclasses import dataclass, field


@dataclass
class Asset:
    id: str              # asset id (manifest) or dotted class name (class-embedded)
    kind: str            # IMAGE, SOUND, FONT, BITMAP (class-embedded PNG), FILE (class-embedded bytes)
    path: str            # file in the repository, relative to its root
    owner: str           # "game" or "engine": which resource library embeds it
    size: tuple = None   # (width, height) of an image
    frames: tuple = None  # (frame width, frame height) of a sheet
    palette: bool = False
    samples: int = None  # sample frames of a sound (per channel)
    channels: int = 1
    family: str = None   # family name of a font
    maker: str = ""      # generator function, "module.function"
    args: dict = field(default_factory=dict)

    @property
    def in_manifest(self):
        return self.kind in ("IMAGE", "SOUND", "FONT")

    @property
    def class_name(self):
        if self.in_manifest:
            return "__ASSET__" + re.sub(r"[^a-z0-9_]", "_", self.id.lower())
        return self.id

    @property
    def resource_name(self):
        if self.kind == "IMAGE":
            return "__ASSET__:image_" + self.class_name
        if self.kind == "SOUND":
            return "__ASSET__:file_" + self.class_name
        if self.kind == "FONT":
            return "HOSTKIT_font_" + self.class_name
        if self.kind == "BITMAP":
            return "__ASSET__:bitmap_" + self.id.replace(".", "_")
        return "__ASSET__:file_" + self.id.replace(".", "_")


def _img(name, w, h, maker, frames=None, palette=False, **args):
    return Asset("assets/images/%s.png" % name, "IMAGE", "assets/images/%s.png" % name, "game",
                 size=(w, h), frames=frames, palette=palette, maker=maker, args=args)


def _wav(name, samples):
    return Asset("assets/sounds/%s.wav" % name, "SOUND", "assets/sounds/%s.wav" % name, "game",
                 samples=samples, maker="sounds.game_" + name.lower())


CLOUDS = [(515, 335), (361, 309), (473, 357), (391, 297), (451, 357), (345, 321), (381, 249), (449, 271), (429, 309)]

GAME = [
    _img("back", 147, 145, "game_art.back", palette=True),
    _img("boss_body", 989, 1079, "game_art.boss_body"),
    _img("boss_bullet", 71, 71, "game_art.boss_bullet", palette=True),
    _img("boss_eyes", 136, 180, "game_art.boss_eyes", frames=(136, 90)),
    _img("boss_mouth", 117, 640, "game_art.boss_mouth", frames=(117, 128)),
] + [
    _img("cloud_%d" % (i + 1), w, h, "game_art.cloud", seed=i + 1) for i, (w, h) in enumerate(CLOUDS)
] + [
    _img("enemy_1", 151, 151, "game_art.enemy", palette=True, count=1),
    _img("enemy_2", 153, 207, "game_art.enemy", palette=True, count=2),
    _img("enemy_3", 239, 235, "game_art.enemy", count=3),
    _img("enemy_4", 257, 233, "game_art.enemy", count=4),
    _img("enemy_particle", 30, 30, "game_art.enemy_particle"),
    _img("feather", 38, 22, "game_art.feather"),
    _img("halo", 50, 250, "game_art.halo", frames=(50, 50)),
    _img("heart", 69, 69, "game_art.heart"),
    _img("menu_large", 529, 595, "game_art.menu_panel", style="large"),
    _img("menu_mini", 328, 206, "game_art.menu_panel", style="mini"),
    _img("menu_small", 544, 314, "game_art.menu_panel", style="small"),
    _img("power_fill", 84, 84, "game_art.power_fill"),
    _img("power_outline", 84, 84, "game_art.power_outline"),
    _img("stars", 1920, 1080, "game_art.stars", palette=True),
    _img("velora", 519, 12824, "game_art.velora", frames=(519, 458)),
    _wav("explosion", 12653),
    _wav("hit", 3298),
    _wav("hurt", 20200),
    _wav("pickup", 9359),
    _wav("powerUp", 23068),
    _wav("shoot", 7343),
    Asset("assets/fonts/Blippo Black.otf", "FONT", "assets/fonts/Blippo Black.otf", "game",
          family="Blippo Black", maker="fonts.blippo"),
    Asset("assets/fonts/MOBO.otf", "FONT", "assets/fonts/MOBO.otf", "game", family="MOBO", maker="fonts.mobo"),
]

_D = "orb.system.debug."
_T = _D + "interaction.tools."
ICONS = [
    (_D + "GraphicArrowLeft", 11, 11), (_D + "GraphicArrowRight", 11, 11), (_D + "GraphicBitmapLog", 11, 11),
    (_D + "GraphicCloseButton", 8, 8), (_D + "GraphicConsole", 11, 11), (_D + "GraphicInteractive", 11, 11),
    (_D + "GraphicLog", 11, 11), (_D + "GraphicStats", 11, 11), (_D + "GraphicWatch", 11, 11),
    (_D + "_OrbDebugger.GraphicDrawDebug", 11, 11), (_D + "_OrbDebugger.GraphicOrb", 12, 12),
    (_D + "_Window.GraphicWindowHandle", 10, 10), (_T + "GraphicCursorCross", 11, 11),
    (_T + "_Eraser.GraphicEraserTool", 11, 11), (_T + "_Mover.GraphicMoverTool", 11, 11),
    (_T + "_Transform.GraphicTransformCursorDefault", 11, 11),
    (_T + "_Transform.GraphicTransformCursorRotate", 10, 10),
    (_T + "_Transform.GraphicTransformCursorScaleX", 10, 10),
    (_T + "_Transform.GraphicTransformCursorScaleXY", 10, 10),
    (_T + "_Transform.GraphicTransformCursorScaleY", 10, 10),
    (_T + "_Transform.GraphicTransformTool", 11, 11),
    (_D + "stats._Stats.GraphicMaximizeButton", 10, 10), (_D + "stats._Stats.GraphicMinimizeButton", 10, 10),
]


def _icon(dotted, w, h):
    path = "orb/images/" + dotted[len("orb."):].replace(".", "/") + ".png"
    return Asset(dotted, "BITMAP", path, "engine", size=(w, h), maker="engine_art.icon",
                 args={"motif": dotted.rsplit(".", 1)[1]})


ENGINE = [
    Asset("orb/fonts/nokiafc22.ttf", "FONT", "orb/fonts/nokiafc22.ttf", "engine",
          family="Nokia Cellphone FC Small", maker="fonts.nokia"),
    Asset("orb/fonts/monsterrat.ttf", "FONT", "orb/fonts/monsterrat.ttf", "engine",
          family="Monsterrat", maker="fonts.monsterrat"),
    Asset("orb/images/logo/default.png", "IMAGE", "orb/images/logo/default.png", "engine", size=(16, 16),
          maker="engine_art.emblem"),
    Asset("orb/images/ui/button.png", "IMAGE", "orb/images/ui/button.png", "engine", size=(80, 60),
          frames=(80, 20), maker="engine_art.button"),
    Asset("orb/sounds/orb.ogg", "SOUND", "orb/sounds/orb.ogg", "engine", samples=109440, channels=2,
          maker="sounds.engine_orb"),
    Asset("orb/sounds/beep.ogg", "SOUND", "orb/sounds/beep.ogg", "engine", samples=3456, channels=2,
          maker="sounds.engine_beep"),
    Asset("orb.system.GraphicLogo", "BITMAP", "orb/images/system/GraphicLogo.png", "engine", size=(100, 100),
          maker="engine_art.emblem"),
    Asset("orb.system.GraphicVirtualInput", "BITMAP", "orb/images/system/GraphicVirtualInput.png", "engine",
          size=(399, 183), maker="engine_art.virtual_input"),
    Asset("orb.system.VirtualInputData", "FILE", "orb/data/system/VirtualInputData.txt", "engine",
          maker="engine_art.virtual_input_data"),
    Asset("orb.input.mouse._OrbMouse.GraphicCursor", "BITMAP", "orb/images/input/mouse/GraphicCursor.png", "engine",
          size=(24, 32), maker="engine_art.cursor"),
] + [_icon(*i) for i in ICONS]

ALL = GAME + ENGINE

# The virtual pad's regions: name, x, y, width, height (atlas pixels).
VIRTUAL_INPUT_REGIONS = [
    ("base", 266, 46, 84, 84), ("thumb", 266, 131, 52, 52), ("a", 0, 0, 132, 45), ("b", 0, 46, 132, 45),
    ("c", 0, 92, 132, 45), ("down", 0, 138, 132, 45), ("left", 133, 0, 132, 45), ("right", 133, 46, 132, 45),
    ("up", 133, 92, 132, 45), ("x", 266, 0, 132, 45), ("y", 133, 138, 132, 45),
]
