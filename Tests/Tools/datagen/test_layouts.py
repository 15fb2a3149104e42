import glob
import os
import tempfile
import tomllib
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

from zdg import layouts, pictures
from zdg.layouts import kinds
from zdg.layouts.art import emblems
from zdg.layouts.theme import Theme
from zdg.output import Output
from zdg.source import Source

DATA = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "..", "Data"))
SOURCES = os.path.join(DATA, "src", "layouts")


def theme():
    with open(os.path.join(DATA, "src", "ui_theme.toml"), "rb") as f:
        return Theme(tomllib.load(f))


def shipped_layouts():
    """Every layout source of the data set, built: {folder: {name: layer}}."""
    if not hasattr(shipped_layouts, "cache"):
        built = {}
        for path in sorted(glob.glob(os.path.join(SOURCES, "**", "*.toml"), recursive=True)):
            source = Source.load(path, "layouts")
            folder = layouts.build(source.data, Theme.for_source(source))
            built[source.rel] = {layer["name"]: layer for layer in folder.layers}
        shipped_layouts.cache = built
    return shipped_layouts.cache


IMG, RECT = "img", "rect"

# Layers the screens need, by layout: a picture (img) or only a rectangle.
REQUIRED = {
    "ostrel/ui": {IMG: ["button/pause_btn", "button/pause_btn_ac", "button/play_btn", "button/play_btn_ac",
                        "button/speed_btn", "button/speed_btn_ac", "button/options_btn",
                        "button/options_btn_ac"],
                  RECT: ["text/mana", "text/waves", "text/coins", "text/crystals"]
                  + ["spell/spell_%d" % i for i in range(5)]},
    "ostrel/data/mm": {IMG: ["back", "input", "button/b1_normal", "button/b1_over", "button/b1_ok/label"],
                       RECT: ["button/b1_cancel/pos", "button/b1_ok/pos", "text/caption", "text/message"]},
    "ostrel/shop": {IMG: ["button/back_ac", "button/return_ac", "button/down_in", "button/up_in",
                          "back_header", "back_footer", "item_plate/Layer_1", "item_plate/stars/clear_star",
                          "item_plate/buy_ac", "item_plate/buy_in", "item_plate/grem", "scroll/bar",
                          "scroll/slider_in", "tabs/up_button_ac", "tabs/up_button_in"]
                    + ["item_plate/stars/star_0%d" % i for i in range(1, 6)]
                    + ["icons/" + icon for icon in ("sharp_darts", "long_barrels", "quick_hands", "gold_rush",
                                                    "fire_spell", "frost_spell", "poison_spell",
                                                    "thunder_spell", "rally_spell", "extra_lives", "bounty",
                                                    "war_chest")],
                    RECT: ["text/caption", "text/gems"]},
    "ostrel/ui_levelresult": {IMG: ["star0", "star1", "star2", "back_win", "back_lose", "diffictly",
                                    "diffictly_lose", "victory_label", "defeat_label", "button/done",
                                    "button/restart", "button/menu"],
                              RECT: ["text/levelResult", "text/levelName", "text/gameName", "text/killScore",
                                     "text/goldBonus", "text/lifeBonus", "text/totalScore", "text/gems",
                                     "text/bestScore"]},
    "ostrel/data/message": {IMG: ["button/ok"] + ["icons/id%d" % i for i in
                                                  [10000, 10001, 10002, 10100, 10200, 20000, 20001, 20002,
                                                   20100, 20200, 30000, 30001, 30002, 30100, 30200, 40000,
                                                   40001, 40002, 40100, 40200, 3000, 3001, 3002, 3003, 3004,
                                                   36, 37, 38]],
                            RECT: ["text/caption", "text/button", "text/message"]},
    "ostrel/data/tutorial": {IMG: ["step%d/panel" % i for i in range(7)],
                             RECT: ["step%d/text" % i for i in range(7)]},
    "ostrel/data/tutorial/skip": {IMG: ["button/b4_over", "button/b4_normal"], RECT: []},
    "ostrel/data/sides": {IMG: ["l", "r"], RECT: []},
}

GROUPED = {
    "ostrel/main_menu": ["b2_play", "b1_shop", "b1_options", "b1_cloze"],
    "ostrel/data/ingame": ["b1_resume", "b1_restart", "b1_mmenu", "b1_options", "b1_levels"],
    "ostrel/data/profiles": ["b1_p%d" % i for i in range(1, 6)] + ["b1_confirm", "b1_create", "b1_rename",
                                                                   "b1_delete", "b1_back"],
    "ostrel/data/mm": ["b1_cancel", "b1_ok"],
}

PLAIN = ["ostrel/level_select", "ostrel/episode_select", "ostrel/ui_levelresult", "ostrel/shop",
         "ostrel/data/message"]

# (layout, layer folder or name, widest, highest): what the screens' geometry allows.
LIMITS = [
    ("ostrel/shop", "item_plate/Layer_1", 100000, 99),
    ("ostrel/shop", "tabs/", 180, 100000),
    ("ostrel/level_select", "tabs/", 180, 100000),
    ("ostrel/level_select", "plate/", 120, 120),
    ("ostrel/episode_select", "plates/chapter_", 320, 360),
]


def groups(layers):
    return sorted({name.split("/")[1] for name in layers
                   if name.count("/") == 2 and name.startswith("button/")})


class ShippedLayoutsTest(unittest.TestCase):
    def test_required_layers_have_their_kind(self):
        built = shipped_layouts()
        for folder, needs in REQUIRED.items():
            layers = built[folder]
            for kind, names in needs.items():
                for name in names:
                    with self.subTest(folder=folder, layer=name):
                        self.assertIn(name, layers)
                        self.assertEqual(layers[name]["picture"] is not None, kind == IMG)

    def test_grouped_layouts_offer_their_groups_with_skins(self):
        built = shipped_layouts()
        for folder, expected in GROUPED.items():
            layers = built[folder]
            with self.subTest(folder=folder):
                self.assertEqual(groups(layers), sorted(expected))
                for group in expected:
                    prefix = group.split("_")[0]
                    self.assertIsNone(layers["button/%s/pos" % group]["picture"])
                    for skin in ("normal", "over"):
                        self.assertIsNotNone(layers["button/%s_%s" % (prefix, skin)]["picture"])
        self.assertEqual(groups(built["ostrel/data/mm"])[0], "b1_cancel")

    def test_screen_geometry(self):
        built = shipped_layouts()
        menu = built["ostrel/main_menu"]
        for name, layer in menu.items():
            if name.startswith("button/") and name.count("/") == 2:
                self.assertLessEqual(layer["y"] + layer["h"], 720, name)
        options = built["ostrel/options"]
        for slider in ("sound", "music"):
            bar = options["main_options/%s/%s_bar" % (slider, slider)]
            thumb = options["main_options/%s/%s_begunok" % (slider, slider)]
            self.assertGreater(bar["w"] - thumb["w"] - 2, 0, slider)
        hud = built["ostrel/ui"]
        buttons = {n.split("/")[-1] for n in hud if n.startswith("button/")}
        slots = [n for n in hud if n.startswith("spell/")]
        self.assertGreaterEqual(len(slots), 5)
        self.assertFalse(buttons & {n.split("/")[-1] for n in slots})

    def test_size_limits(self):
        built = shipped_layouts()
        for folder, prefix, widest, highest in LIMITS:
            matched = [layer for name, layer in built[folder].items() if name.startswith(prefix)]
            self.assertTrue(matched, (folder, prefix))
            for layer in matched:
                self.assertLessEqual(layer["w"], widest, layer["name"])
                self.assertLessEqual(layer["h"], highest, layer["name"])

    def test_buttons_and_anchors_where_the_readers_look(self):
        built = shipped_layouts()
        for folder, layers in built.items():
            for name in layers:
                parts = name.split("/")
                if parts[0] == "text":
                    self.assertEqual(len(parts), 2, "%s: %s" % (folder, name))
                if folder in PLAIN and parts[0] == "button":
                    self.assertEqual(len(parts), 2, "%s: %s" % (folder, name))

    def test_button_states_differ(self):
        """Every pair of button pictures (normal and over or active) differs."""
        pairs = [("ostrel/main_menu", "button/b2_normal", "button/b2_over"),
                 ("ostrel/ui", "button/play_btn", "button/play_btn_ac"),
                 ("ostrel/options", "buttons/close/ok_in", "buttons/close/ok_ac"),
                 ("ostrel/options", "main_options/window/window_nonselected",
                  "main_options/window/window_in"),
                 ("ostrel/shop", "item_plate/buy_in", "item_plate/buy_ac"),
                 ("ostrel/shop", "tabs/up_button_in", "tabs/up_button_ac")]
        built = shipped_layouts()
        for folder, a, b in pairs:
            first, second = built[folder][a]["picture"], built[folder][b]["picture"]
            self.assertNotEqual(bytes(first.get_data()), bytes(second.get_data()), (folder, a, b))


class LayoutSourceTest(unittest.TestCase):
    SOURCE = {
        "layer": [
            {"name": "button/b1_normal", "cx": 100, "cy": 50, "draw": "button", "w": 120, "h": 40},
            {"name": "button/b1_over", "like": "button/b1_normal", "state": "over"},
            {"group": "b1_ok", "cx": 100, "cy": 150},
            {"group": "b1_cancel", "x": 10, "y": 200, "label": False},
            {"name": "text/caption", "x": 5, "y": 6, "w": 300, "h": 40},
            {"name": "text/levelName", "cx": 160, "y": 60, "w": 300, "h": 40},
        ]
    }

    def test_shorthands_give_the_layers(self):
        folder = layouts.build(self.SOURCE, theme())
        layers = {layer["name"]: layer for layer in folder.layers}
        over = layers["button/b1_over"]
        self.assertEqual((over["x"], over["y"], over["w"], over["h"]), (40, 30, 120, 40))
        self.assertEqual([(layers[n]["x"], layers[n]["y"], layers[n]["w"], layers[n]["h"])
                          for n in ("button/b1_ok/pos", "button/b1_ok/label", "button/b1_cancel/pos")],
                         [(40, 130, 120, 40), (40, 130, 120, 40), (10, 200, 120, 40)])
        self.assertNotIn("button/b1_cancel/label", layers)
        self.assertEqual((layers["text/levelName"]["x"], layers["text/levelName"]["y"]), (10, 60))

    def test_written_folder_matches_its_pictures(self):
        with tempfile.TemporaryDirectory() as root:
            out = Output(root, os.path.join(root, "job.stamp"))
            layouts.build(self.SOURCE, theme()).write(out, "ostrel/data/mm")
            out.finish()
            index = ET.parse(os.path.join(root, "ostrel/data/mm/layers.xml")).getroot()
            for layer in index:
                path = os.path.join(root, "ostrel/data/mm", layer.get("name") + ".png")
                if layer.get("name") in ("button/b1_normal", "button/b1_over"):
                    with Image.open(path) as image:
                        self.assertEqual(image.size, (int(layer.get("width")), int(layer.get("height"))))
                else:
                    self.assertFalse(os.path.exists(path), layer.get("name"))

    def test_same_source_same_pictures(self):
        first = layouts.build(self.SOURCE, theme())
        second = layouts.build(self.SOURCE, theme())
        for a, b in zip(first.layers, second.layers):
            if a["picture"] is not None:
                self.assertEqual(bytes(a["picture"].get_data()), bytes(b["picture"].get_data()))

    def test_faults_are_refused(self):
        bad = [
            [{"group": "b1_ok", "x": 0, "y": 0}],                                   # no skin before it
            [{"group": "b1_ok_x", "x": 0, "y": 0}],                                 # two '_'
            [{"name": "a", "like": "b", "x": 0, "y": 0, "w": 1, "h": 1}],           # like names nothing
            [{"name": "a", "x": 0, "cx": 0, "y": 0, "w": 1, "h": 1}],               # two places
            [{"name": "a", "x": 0, "y": 0}],                                        # no picture, no size
            [{"name": "a", "x": 0, "y": 0, "draw": "nothing", "w": 4, "h": 4}],     # unknown kind
            [{"name": "Text/a", "x": 0, "y": 0, "w": 1, "h": 1}],                   # capital folder
            [{"name": "text/sub/a", "x": 0, "y": 0, "w": 1, "h": 1}, {"name": "text/sub/B", "x": 0, "y": 0,
                                                                     "w": 1, "h": 1}],
        ]
        for tables in bad:
            with self.subTest(tables=tables), self.assertRaises(ValueError):
                layouts.build({"layer": tables}, theme())


class PlainPicturesTest(unittest.TestCase):
    # data-root path -> (widest, highest, exact): what the game's drawing needs.
    SIZES = {
        "ostrel/data/loading.png": (1366, 768, True),      # drawn unscaled at the canvas origin
        "ostrel/data/context/small_icons/income.png": (32, 32, False),
    }
    SIZES.update({"ostrel/spells/spell%d_%s.png" % (i, part): (70, 70, True)   # buttons scale to 70 wide
                  for i in range(5) for part in ("icon", "cover")})

    def test_pictures_have_the_sizes_the_game_draws(self):
        sizes = dict(self.SIZES)
        with open(os.path.join(DATA, "logo", "logo.ini"), encoding="utf-8") as f:
            for page in f.read().strip().split(";")[1].split(","):   # pages centred on the design area
                sizes["logo/%s.png" % page] = (1024, 768, False)
        with tempfile.TemporaryDirectory() as root:
            sources = os.path.join(DATA, "src", "pictures", "**", "*.toml")
            for path in sorted(glob.glob(sources, recursive=True)):
                out = Output(root, os.path.join(root, "stamps", os.path.basename(path)))
                pictures.generate(Source.load(path, "pictures"), out)
            for rel, (widest, highest, exact) in sizes.items():
                with self.subTest(picture=rel), Image.open(os.path.join(root, rel)) as image:
                    w, h = image.size
                    self.assertTrue(w > 0 and h > 0)
                    if exact:
                        self.assertEqual((w, h), (widest, highest))
                    else:
                        self.assertLessEqual(w, widest)
                        self.assertLessEqual(h, highest)


class ArtTest(unittest.TestCase):
    def test_greyed_keeps_shape_and_drops_colour(self):
        icon = kinds.draw({"name": "i", "draw": "emblem", "size": 40, "color": "fire", "figure": "flame"},
                          theme())
        grey = emblems.greyed(icon)
        a = bytes(icon.get_data())
        g = bytes(grey.get_data())
        self.assertEqual(a[3::4], g[3::4])                    # alpha kept
        for i in range(0, len(g), 4):
            self.assertEqual(g[i], g[i + 1])
            self.assertEqual(g[i + 1], g[i + 2])


if __name__ == "__main__":
    unittest.main()
