"""The garage's upgrade sheet (assets/scenes/main_menu/garage/upgrade_shop.json), written by
tools/gen_garage.py with its widgets. The kinds and their order are core/upgrade_table.h's; the
prices and steps are the game's (the sheet's labels are filled in by GarageUpgrades)."""
import os, re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def upgrade_names():
    src = open(os.path.join(ROOT, "core", "upgrade_table.h")).read()
    m = re.search(r"kUpgradeNames\{([^}]*)\}", src)
    if not m:
        raise SystemExit("core/upgrade_table.h: kUpgradeNames{...} not found (keep it to one brace list of texts)")
    return re.findall(r'"(\w+)"', m.group(1))


KINDS = upgrade_names()
BAR_WIDTH = 150
ROW_H = 50


def upgrade_sheet(g):
    """The sheet, built with gen_garage's widget helpers `g`."""
    panel = "UpgradePanel"
    base = g.path(panel + "/Sheet")
    rows = []
    for j, kind in enumerate(KINDS):
        y = -84 - ROW_H * j
        left = lambda x, w, h: g.rect([0, 1, 0, 1], [0, 0.5], [x, y], [w, h])
        rows.append({"name": kind, "components": [g.rect([0, 0, 1, 1], None, None, [0, 0])], "children": [
            g.label("Name", kind, r=left(30, 180, 40), font=26, align="left"),
            g.image("Track", left(220, BAR_WIDTH, 18), [0.2, 0.21, 0.24, 0.9], children=[
                g.image("Fill", g.rect([0, 0, 0, 1], [0, 0.5], None, [0, 0]), [0.95, 0.75, 0.2])]),
            g.label("Step", "Stock", r=left(390, 140, 40), font=22, align="left"),
            g.coin("PriceCoin", left(540, 30, 30)),
            g.label("Price", "0", r=left(576, 110, 40), font=26, color=[1, 0.9, 0.4], align="left"),
            g.button("Buy", left(700, 130, 42), g.GREEN, [g.call("GarageUpgrades.BuyUpgrade", j)], "Buy", font=24),
        ]})
    ctrl = {"type": "GarageUpgrades", "barWidth": BAR_WIDTH,
            "Rows": [f"{base}/{k}" for k in KINDS],
            "Bars": [f"{base}/{k}/Track/Fill" for k in KINDS],
            "StepTexts": [f"{base}/{k}/Step" for k in KINDS],
            "PriceTexts": [f"{base}/{k}/Price" for k in KINDS],
            "BuyButtons": [f"{base}/{k}/Buy" for k in KINDS],
            "Title": f"{base}/Title",
            "NotEnoughPanel": g.path("NotEnoughCoins"),
            "NotOwnedText": f"{base}/NotOwned",
            "PurchaseSound": g.ROOT + "/PurchaseSound"}
    not_owned = g.label("NotOwned", "Buy this vehicle to upgrade it", active=False,
                        r=g.rect([0, 1, 0, 1], [0, 1], [420, -14], [420, 44]), font=22, color=[1, 0.6, 0.5])
    sheet = g.panel_box("Sheet", g.rect([0, 0, 1, 0], [0.5, 0], None, [0, 84 + ROW_H * len(KINDS)]), children=[
        g.label("Title", "Upgrades", r=g.rect([0, 1, 0, 1], [0, 1], [30, -14], [380, 44]), font=30, align="left"),
        not_owned] + rows + [g.close_btn([], panel)])
    return {
        "name": panel, "active": False,
        "components": [g.rect([0, 0, 1, 1], None, None, [0, 0]), {"type": "Image", "color": [0, 0, 0, 0.15]}, ctrl],
        "children": [sheet],
    }


def entry_button(g):
    """The HUD button that opens the sheet, under the horn shop's."""
    return g.button("UpgradeBtn", g.rect([1, 1, 1, 1], [1, 1], [-30, -475], [200, 56]), [0.2, 0.45, 0.85],
                    [g.set_active(g.path("UpgradePanel"), True)], "Upgrades", font=26)
