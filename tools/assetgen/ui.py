"""Interface art: HUD pieces, countdown words, panels, buttons, icons, skill icons, tier emblems,
currency, rarity frames, random-box pieces and menu tabs. Drawn small; the renderer scales them."""

import math
import random

from canvas import Canvas, hexc, ramp_pick, with_alpha
from font import draw_text
import draw as D
import effects
import skills as skills_art
import palette as P

C = (0.5, 0.5)


# --- HUD ------------------------------------------------------------------------
def hud(book):
    c = Canvas(11, 10)
    effects.heart(c, P.RED)
    book.add("life_icon", c, C, note="one life")
    c = Canvas(11, 10)
    effects.heart(c, [hexc("1c2036"), hexc("262b48"), hexc("30375a"), hexc("3a4270")], outline=False)
    c.outline(hexc("5a6490"))
    book.add("life_empty", c, C, note="a lost life (empty slot)")

    for name, word, ramp in (("countdown_ready", "READY", P.CYAN), ("countdown_start", "START!", P.GOLD)):
        c = Canvas(92, 30)
        x0 = (92 - (len(word) * 12 - 2)) // 2
        layer = Canvas(92, 30)
        draw_text(layer, x0, 8, word, P.WHITE, scale=2, spacing=1)
        for y in range(30):
            for x in range(92):
                if layer.alpha(x, y):
                    v = 1.0 - (y - 8) / 14.0 * 0.7
                    c.set(x, y, ramp_pick(ramp, v, x, y, dither=False))
        shadow = Canvas(92, 30)
        for y in range(30):
            for x in range(92):
                if c.alpha(x, y):
                    shadow.set(x + 1, y + 2, P.UI_INK)
        shadow.stamp(c, 0, 0)
        shadow.outline(P.UI_INK)
        book.add(name, shadow, C, note="countdown word '%s' (92x30)" % word.lower().rstrip("!"))

    c = Canvas(16, 16)
    _round_box(c, 0, 0, 16, 16, P.UI_PANEL, P.UI_PANEL_EDGE)
    c.rect(5, 4, 2, 8, P.WHITE)
    c.rect(9, 4, 2, 8, P.WHITE)
    book.add("pause_button", c, C, note="pause button")

    gauge(book)


def _round_box(c, x, y, w, h, fill, edge, hi=None):
    c.rect(x + 1, y + 1, w - 2, h - 2, fill)
    for xx in range(x + 1, x + w - 1):
        c.set(xx, y, edge)
        c.set(xx, y + h - 1, edge)
    for yy in range(y + 1, y + h - 1):
        c.set(x, yy, edge)
        c.set(x + w - 1, yy, edge)
    if hi is not None:
        for xx in range(x + 2, x + w - 2):
            c.set(xx, y + 1, hi)


def gauge(book):
    for name, w, h, note in (("gauge_back", 52, 8, "experience gauge frame (48-wide fill inside)"),
                             ("loading_gauge_back", 104, 10, "loading gauge frame (100-wide fill inside)")):
        c = Canvas(w, h)
        _round_box(c, 0, 0, w, h, hexc("0a0d18"), P.UI_PANEL_EDGE)
        book.add(name, c, C, note=note)
    for name, w, h, ramp, note in (("gauge_fill", 48, 4, P.CYAN, "experience gauge fill, slid in x from -48 (empty) to 0"),
                                   ("loading_gauge_fill", 100, 6, P.GOLD, "loading gauge fill, slid in x from -100 to 0"),
                                   ("combo_bar", 32, 5, P.GOLD, "combo time bar, 32 wide when full")):
        c = Canvas(w, h)
        for y in range(h):
            v = 1.0 - y / max(1, h - 1) * 0.6
            for x in range(w):
                c.set(x, y, ramp_pick(ramp, v, x, y))
        book.add(name, c, (0.0, 0.5), note=note)


# --- panels, buttons and small icons ---------------------------------------------
def panels(book):
    c = Canvas(24, 24)
    _round_box(c, 0, 0, 24, 24, P.UI_PANEL, P.UI_PANEL_EDGE, P.UI_PANEL_HI)
    c.set(1, 1, P.UI_PANEL_HI)
    c.set(22, 1, P.UI_PANEL_HI)
    book.add("panel", c, C, note="window panel, nine-slice with 4-pixel borders")
    c = Canvas(24, 24)
    _round_box(c, 0, 0, 24, 24, hexc("0a0c16", 200), hexc("262f4a"))
    book.add("panel_dark", c, C, note="inner panel / list row, nine-slice with 3-pixel borders")
    for name, ramp, pressed in (("button", P.UI_BUTTON, False), ("button_pressed", P.UI_BUTTON, True),
                                ("button_gold", [hexc("5a3408"), P.GOLD[1], P.GOLD[2], P.GOLD[3], P.GOLD[5]], False)):
        c = Canvas(24, 12)
        _round_box(c, 0, 0, 24, 12, ramp[2] if not pressed else ramp[1], ramp[0], None if pressed else ramp[3])
        if not pressed:
            for xx in range(1, 23):
                c.set(xx, 10, ramp[1])
        book.add(name, c, C, note="button background, nine-slice with 3-pixel borders")

    ic = [
        ("icon_resume", _i_play), ("icon_retry", _i_retry), ("icon_home", _i_home), ("icon_close", _i_close),
        ("icon_arrow_left", _i_arrow_left), ("icon_arrow_right", _i_arrow_right), ("icon_arrow_up", _i_arrow_up),
        ("icon_check", _i_check), ("icon_music", _i_music), ("icon_sound", _i_sound), ("icon_mirror", _i_mirror),
        ("icon_language", _i_globe), ("icon_trophy", _i_trophy), ("icon_book", _i_book), ("icon_lock", _i_lock),
        ("icon_new", _i_new),
    ]
    for name, fn in ic:
        c = Canvas(12, 12)
        fn(c)
        book.add(name, c, C, note=name[5:].replace("_", " ") + " icon")

    c = Canvas(10, 10)
    c.disc(5, 5, 4.5, P.SILVER[4])
    c.disc(5, 5, 3, P.SILVER[5])
    c.outline(P.UI_INK)
    book.add("slider_knob", c, C, note="slider handle")
    c = Canvas(40, 4)
    _round_box(c, 0, 0, 40, 4, hexc("0a0d18"), P.UI_PANEL_EDGE)
    book.add("slider_track", c, C, note="slider track, nine-slice with 1-pixel borders")
    c = Canvas(40, 4)
    c.rect(0, 0, 40, 4, P.CYAN[3])
    c.rect(0, 0, 40, 1, P.CYAN[4])
    book.add("slider_fill", c, (0.0, 0.5), note="slider fill")
    for name, on in (("toggle_off", False), ("toggle_on", True)):
        c = Canvas(14, 14)
        _round_box(c, 0, 0, 14, 14, hexc("0a0d18"), P.UI_PANEL_EDGE)
        if on:
            _check(c, 2, P.CYAN[4])
        book.add(name, c, C, note="toggle " + ("on" if on else "off"))


def _i_play(c):
    c.polygon([(3, 1.5), (10.5, 6), (3, 10.5)], P.WHITE)


def _i_retry(c):
    c.ring(6, 6, 3, 4.6, P.WHITE, arc=(100, 420))
    c.polygon([(5.2, 0.2), (8.5, 1.9), (5.2, 3.8)], P.WHITE)


def _i_home(c):
    c.polygon([(6, 1), (11.5, 6.2), (0.5, 6.2)], P.WHITE)
    c.rect(2, 6, 8, 5, P.WHITE)
    c.rect(5, 8, 2, 3, P.UI_INK)


def _i_close(c):
    c.thick_line(2.5, 2.5, 9.5, 9.5, 0.9, P.WHITE)
    c.thick_line(9.5, 2.5, 2.5, 9.5, 0.9, P.WHITE)


def _i_arrow_left(c):
    c.polygon([(2, 6), (8, 1), (8, 11)], P.WHITE)


def _i_arrow_right(c):
    c.polygon([(10, 6), (4, 1), (4, 11)], P.WHITE)


def _i_arrow_up(c):
    c.polygon([(6, 2), (11, 9), (1, 9)], P.GOLD[5])


def _check(c, o, col):
    c.thick_line(o + 1, o + 5, o + 4, o + 8, 0.9, col)
    c.thick_line(o + 4, o + 8, o + 9, o + 1, 0.9, col)


def _i_check(c):
    _check(c, 1, P.GREEN[4])


def _i_music(c):
    c.rect(4, 1, 1, 8, P.WHITE)
    c.rect(9, 0, 1, 8, P.WHITE)
    c.rect(4, 1, 6, 2, P.WHITE)
    c.disc(3, 9, 2, P.WHITE)
    c.disc(8, 8, 2, P.WHITE)


def _i_sound(c):
    c.rect(1, 4, 3, 4, P.WHITE)
    c.polygon([(3.5, 4), (7, 1), (7, 11), (3.5, 8)], P.WHITE)
    c.ring(6, 6, 3.6, 4.4, P.WHITE, arc=(-45, 45))
    c.ring(6, 6, 5.4, 6.2, P.WHITE, arc=(-45, 45))


def _i_mirror(c):
    c.polygon([(5, 2), (5, 10), (0.5, 10)], P.WHITE)
    c.polygon([(7, 2), (7, 10), (11.5, 10)], P.CYAN[4])
    c.rect(6, 0, 1, 12, P.SILVER[3])


def _i_globe(c):
    c.ring(6, 6, 4.6, 5.6, P.WHITE)
    c.rect(1, 6, 10, 1, P.WHITE)
    c.ring(6, 6, 1.4, 2.4, P.WHITE, arc=(90, 270))
    c.rect(6, 1, 1, 10, P.WHITE)


def _i_trophy(c):
    c.rect(3, 1, 6, 5, P.GOLD[4])
    c.rect(4, 6, 4, 1, P.GOLD[3])
    c.rect(5, 7, 2, 2, P.GOLD[3])
    c.rect(3, 9, 6, 2, P.GOLD[2])
    c.set(2, 2, P.GOLD[3])
    c.set(9, 2, P.GOLD[3])
    c.set(1, 3, P.GOLD[3])
    c.set(10, 3, P.GOLD[3])
    c.set(4, 2, P.GOLD[5])


def _i_book(c):
    c.rect(1, 2, 5, 8, P.CYAN[3])
    c.rect(6, 2, 5, 8, P.CYAN[4])
    c.rect(2, 4, 3, 1, P.WHITE)
    c.rect(7, 4, 3, 1, P.WHITE)
    c.rect(2, 6, 3, 1, P.WHITE)
    c.rect(7, 6, 3, 1, P.WHITE)


def _i_lock(c):
    c.ring(6, 5, 2, 3.4, P.SILVER[4], arc=(0, 180))
    c.rect(2, 5, 8, 6, P.GOLD[3])
    c.rect(5, 7, 2, 2, P.UI_INK)


def _i_new(c):
    c.star(6, 6, 6, 3.6, 8, P.RED[3], rot=0)
    c.disc(6, 6, 2.2, P.WHITE)


# --- skills ------------------------------------------------------------------------
def _skill_bg(c, ramp):
    _round_box(c, 0, 0, 24, 24, ramp[1], ramp[3], ramp[2])
    c.set(1, 1, ramp[3])
    c.set(22, 1, ramp[3])


def _plus(c, x, y, col, s=2):
    c.rect(x - s, y, 2 * s + 1, 1, col)
    c.rect(x, y - s, 1, 2 * s + 1, col)


def _s_life_up(c):
    _skill_bg(c, P.RED)
    effects.heart(c, P.RED, 5, 6)
    _plus(c, 18, 6, P.WHITE)


def _s_recovery(c):
    _skill_bg(c, P.GREEN)
    effects.heart(c, P.RED, 5, 6)
    draw_text(c, 15, 15, "+3", P.WHITE, big=False)


def _s_damage(c):
    _skill_bg(c, P.FIRE)
    c.polygon([(12, 3), (19, 11), (15, 11), (15, 20), (9, 20), (9, 11), (5, 11)], P.GOLD[5])
    c.line(12, 6, 12, 18, P.GOLD[3])
    c.outline(P.FIRE[0])


def _s_subweapon(c):
    _skill_bg(c, P.CYAN)
    c.ring(12, 12, 7, 8, with_alpha(P.CYAN[3], 255))
    D.shade_sphere(c, 12, 12, 3.5, P.PLANET, ambient=0.5)
    c.disc(12, 4.5, 2.2, P.WHITE)
    c.disc(12, 19.5, 2.2, P.WHITE)


def _s_expansion(c):
    _skill_bg(c, P.UI_BUTTON + [P.WHITE])
    c.ring(12, 12, 3, 4.2, P.WHITE)
    c.ring(12, 12, 6.5, 7.5, with_alpha(P.CYAN[4], 255))
    for k in range(4):  # arrowheads pushing the ring outwards, on the diagonals
        a = math.radians(45 + 90 * k)
        ux, uy = math.cos(a), math.sin(a)
        tip = (12 + ux * 11.5, 12 + uy * 11.5)
        base = (12 + ux * 8.2, 12 + uy * 8.2)
        c.polygon([tip, (base[0] - uy * 2.6, base[1] + ux * 2.6), (base[0] + uy * 2.6, base[1] - ux * 2.6)], P.GOLD[5])


def _s_concentration(c):
    _skill_bg(c, P.CYAN)
    c.rect(8, 11, 8, 2, P.WHITE)
    c.disc(7, 12, 2.4, P.CYAN[4])
    c.disc(17, 12, 2.4, P.CYAN[4])
    c.polygon([(1.5, 9), (4.5, 12), (1.5, 15)], P.GOLD[5])
    c.polygon([(22.5, 9), (19.5, 12), (22.5, 15)], P.GOLD[5])
    c.rect(3, 4, 18, 1, P.CYAN[2])
    c.rect(3, 19, 18, 1, P.CYAN[2])


def _s_overheat(c):
    _skill_bg(c, P.FIRE)
    c.polygon([(12, 2), (18, 11), (18, 16), (15, 21), (9, 21), (6, 16), (6, 11), (9, 7), (10, 11)], P.FIRE[3])
    c.polygon([(12, 9), (15, 14), (14, 19), (10, 19), (9, 14)], P.FIRE[4])
    c.polygon([(12, 14), (13.5, 17), (12, 19), (10.5, 17)], P.FIRE[5])


def _s_critical(c):
    _skill_bg(c, P.GOLD)
    c.ring(12, 12, 6, 7.3, P.WHITE)
    c.rect(11, 2, 2, 6, P.WHITE)
    c.rect(11, 16, 2, 6, P.WHITE)
    c.rect(2, 11, 6, 2, P.WHITE)
    c.rect(16, 11, 6, 2, P.WHITE)
    c.disc(12, 12, 2, P.RED[3])


def _s_bigbang(c):
    _skill_bg(c, P.FIRE)
    c.star(12, 12, 10, 5, 8, P.FIRE[4], rot=0)
    c.star(12, 12, 6.5, 3.5, 8, P.GOLD[5], rot=22.5)
    c.disc(12, 12, 2.2, P.WHITE)


def _s_supply(c):
    _skill_bg(c, P.GREEN)
    c.disc(10, 13, 7, P.WHITE)
    c.disc(10, 13, 5.6, P.GREEN[1])
    c.rect(10, 9, 1, 5, P.WHITE)
    c.rect(10, 13, 3, 1, P.WHITE)
    c.polygon([(18, 2), (14, 10), (17, 10), (15, 17), (21, 7), (18, 7), (20, 2)], P.GOLD[5])


def _s_support(c):
    _skill_bg(c, P.TEAL)
    c.rect(11, 2, 3, 13, P.TEAL[4])
    c.rect(12, 2, 1, 13, P.WHITE)
    D.shade_sphere(c, 12.5, 18, 5, P.PLANET, ambient=0.5)


def _s_corebreak(c):
    _skill_bg(c, P.RED)
    rock = Canvas(24, 24)
    D.shade_rock(rock, 12, 12, lambda a: 8, P.ROCK, random.Random(11), craters=0, grain=0.05)
    c.stamp(rock, 0, 0)
    c.line(12, 4, 10, 9, P.WHITE)
    c.line(10, 9, 14, 13, P.WHITE)
    c.line(14, 13, 11, 20, P.WHITE)
    c.line(14, 13, 18, 15, P.WHITE)
    c.line(10, 9, 5, 10, P.WHITE)


def _s_shockwave(c):
    _skill_bg(c, P.CYAN)
    c.disc(12, 12, 2.5, P.WHITE)
    for r in (5, 8, 11):
        c.ring(12, 12, r - 1.2, r, P.CYAN[4] if r != 8 else P.WHITE, arc=(-50, 50))
        c.ring(12, 12, r - 1.2, r, P.CYAN[4] if r != 8 else P.WHITE, arc=(130, 230))


def _s_blackhole(c):
    _skill_bg(c, P.VOID)
    for y in range(24):
        for x in range(24):
            dx, dy = x + 0.5 - 12, y + 0.5 - 12
            d = math.hypot(dx, dy)
            if 2.5 < d < 10:
                arm = math.cos(2 * math.atan2(dy, dx) + d * 0.55)
                if arm > 0.2:
                    c.set(x, y, P.VOID[5] if arm > 0.75 and d < 7 else P.VOID[4])
    c.disc(12, 12, 3.2, P.VOID[5])
    c.disc(12, 12, 2.4, hexc("020006"))


def _s_threecushion(c):
    _skill_bg(c, P.GOLD)
    pts = [(3, 19), (9, 5), (15, 17), (21, 6)]
    for i in range(3):
        c.line(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], P.GOLD[5])
    for p in pts[1:3]:
        c.set(p[0], p[1], P.WHITE)
    ball = Canvas(24, 24)
    D.shade_sphere(ball, 18, 16, 4, P.SILVER, ambient=0.6)
    c.stamp(ball, 0, 0)


def _s_thirdparty(c):
    _skill_bg(c, P.GREEN)
    p = [(12, 4), (4, 19), (20, 19)]
    for a, b in ((0, 1), (0, 2)):
        c.thick_line(p[a][0], p[a][1], p[b][0], p[b][1], 0.8, P.GREEN[4])
    for x, y in p:
        c.disc(x, y, 2.4, P.WHITE)


def _s_freeze(c):
    _skill_bg(c, P.ICE)
    skills_art.snowflake(c, 12, 12, 9, P.WHITE)
    c.disc(12, 12, 1.5, P.WHITE)


SKILLS = [_s_life_up, _s_recovery, _s_damage, _s_subweapon, _s_expansion, _s_concentration, _s_overheat, _s_critical,
          _s_bigbang, _s_supply, _s_support, _s_corebreak, _s_shockwave, _s_blackhole, _s_threecushion, _s_thirdparty,
          _s_freeze]
SKILL_NAMES = ["life up", "life recovery", "damage up", "sub-weapon", "expansion", "concentration", "overheat",
               "critical", "big bang", "fast supply", "support attack", "corebreaker", "shock wave", "black hole",
               "three cushion", "third party", "freeze"]


def skills(book):
    for i, fn in enumerate(SKILLS):
        c = Canvas(24, 24)
        fn(c)
        book.add("skill_%d" % i, c, C, note="skill %d icon (%s)" % (i, SKILL_NAMES[i]))


# --- tiers --------------------------------------------------------------------------
TIER_NAMES = ["novice", "intermediate", "expert", "artisan", "master", "overlord", "GOD"]


def _badge(c, ramp, shape):
    cx, cy = 16, 16
    if shape == "round":
        D.shade_sphere(c, cx, cy, 11, ramp, ambient=0.55, glint=False)
        c.ring(cx, cy, 9, 10, ramp[-1])
    elif shape == "shield":
        pts = [(5, 5), (27, 5), (27, 15), (16, 28), (5, 15)]
        c.polygon(pts, ramp[2])
        c.polygon([(7, 7), (25, 7), (25, 15), (16, 25.5), (7, 15)], ramp[3])
        c.polygon([(7, 7), (16, 7), (16, 25.5), (7, 15)], ramp[4])
    elif shape == "hex":
        pts = [(16 + 13 * math.cos(math.radians(60 * k - 90)), 16 + 13 * math.sin(math.radians(60 * k - 90))) for k in range(6)]
        c.polygon(pts, ramp[2])
        pts2 = [(16 + 10.5 * math.cos(math.radians(60 * k - 90)), 16 + 10.5 * math.sin(math.radians(60 * k - 90))) for k in range(6)]
        c.polygon(pts2, ramp[3])


def _chevrons(c, n, col, y0=10):
    for k in range(n):
        y = y0 + k * 5
        c.thick_line(9.5, y, 16, y + 4, 0.9, col)
        c.thick_line(16, y + 4, 22.5, y, 0.9, col)


def _wings(c, ramp):
    for side in (-1, 1):
        for k in range(3):
            x0 = 16 + side * (9 + k * 2.5)
            c.polygon([(16 + side * 7, 12 + k * 3), (x0 + side * 3, 8 + k * 4), (x0, 15 + k * 3)], ramp[4 - k])


def tiers(book):
    for t in range(7):
        c = Canvas(32, 32)
        if t == 0:
            _badge(c, P.BRONZE, "round")
            _chevrons(c, 1, P.BRONZE[5], 13)
        elif t == 1:
            _badge(c, P.SILVER, "round")
            _chevrons(c, 2, P.WHITE, 10)
        elif t == 2:
            _badge(c, P.GOLD, "round")
            _chevrons(c, 3, P.WHITE, 8)
        elif t == 3:
            _badge(c, P.TEAL, "shield")
            c.star(16, 15, 6.5, 2.8, 5, P.WHITE)
        elif t == 4:
            _badge(c, P.VOID, "shield")
            c.polygon([(9, 19), (9, 11), (12.5, 15), (16, 9), (19.5, 15), (23, 11), (23, 19)], P.GOLD[4])
            c.rect(9, 19, 15, 2, P.GOLD[3])
            c.set(16, 8, P.WHITE)
        elif t == 5:
            _wings(c, P.RED)
            _badge(c, P.RED, "hex")
            c.star(16, 16, 7, 3, 4, P.GOLD[5], rot=-90)
            c.disc(16, 16, 2, P.WHITE)
        else:
            D.burst_lines(c, 16, 16, 8, 15.5, 12, P.GOLD[5])
            _wings(c, [P.WHITE, P.GOLD[5], P.GOLD[5], P.WHITE, P.WHITE])
            D.shade_sphere(c, 16, 16, 8, P.GOLD, ambient=0.7, glint=False)
            c.ring(16, 16, 7, 8, P.WHITE)
            c.rect(10, 13, 13, 7, P.GOLD[5])
            draw_text(c, 11, 14, "GOD", P.RED[2], big=False, spacing=1)
            c.ring(16, 4.5, 2.5, 3.5, P.GOLD[5])
        c.outline(P.UI_INK)
        book.add("tier_%d" % t, c, C, note="class emblem of tier %d (%s)" % (t, TIER_NAMES[t]))


# --- currency, rarity frames, shop and random box --------------------------------------
def currency(book):
    def coin_frame(f):
        c = Canvas(12, 12)
        wdt = [5.5, 4.0, 1.5, 4.0][f]
        for y in range(12):
            for x in range(12):
                dx, dy = (x + 0.5 - 6) / wdt, (y + 0.5 - 6) / 5.5
                if dx * dx + dy * dy <= 1:
                    v = 0.75 - 0.35 * dy - 0.2 * dx
                    c.set(x, y, ramp_pick(P.GOLD, v, x, y, dither=False))
        if f != 2:
            for y in range(3, 9):
                c.set(6, y, P.GOLD[1])
            c.set(5, 3, P.GOLD[1])
        c.outline(P.UI_INK)
        return c

    book.add("coin", coin_frame(0), C, note="coin")
    book.add("coin_spin", [coin_frame(f) for f in range(4)], C, fps=10, loop=1, note="spinning coin")

    def jewel_frame(f):
        c = Canvas(12, 12)
        c.polygon([(2.5, 4.5), (4.5, 1.5), (7.5, 1.5), (9.5, 4.5), (6, 10.5)], P.JEWEL[3])
        c.polygon([(2.5, 4.5), (9.5, 4.5), (6, 10.5)], P.JEWEL[2])
        c.polygon([(4.5, 1.5), (7.5, 1.5), (6, 4.5)], P.JEWEL[4])
        c.polygon([(4.5, 4.5), (7.5, 4.5), (6, 9)], P.JEWEL[3])
        c.outline(P.UI_INK)
        if f >= 0:
            sx = [4, 6, 8, -1][f]
            if sx > 0:
                c.set(sx, 3, P.WHITE)
                c.set(sx - 1, 2, P.JEWEL[5])
        return c

    book.add("jewel", jewel_frame(0), C, note="jewel")
    book.add("jewel_shine", [jewel_frame(f) for f in range(4)], C, fps=8, loop=1, note="jewel with a travelling glint")


RARITY_NAMES = ["normal", "rare", "unique", "legend"]


def shop(book):
    for r in range(4):
        ramp = P.RARITY[r]
        c = Canvas(36, 36)
        _round_box(c, 0, 0, 36, 36, hexc("0c0f1c", 230), ramp[3], ramp[4])
        c.rect_outline(1, 1, 34, 34, ramp[2])
        for k in range(r + 1):  # rarity pips along the bottom
            c.rect(3 + k * 4, 31, 3, 2, ramp[5])
        if r == 3:
            for x, y in ((1, 1), (34, 1), (1, 34), (34, 34)):
                c.set(x, y, P.WHITE)
        book.add("slot_frame_%d" % r, c, C, note="shop frame of rarity %d (%s)" % (r, RARITY_NAMES[r]))

    c = Canvas(32, 32)
    c.polygon([(4, 11), (16, 5), (28, 11), (16, 17)], P.BRONZE[4])
    c.polygon([(4, 11), (16, 17), (16, 29), (4, 23)], P.BRONZE[2])
    c.polygon([(28, 11), (16, 17), (16, 29), (28, 23)], P.BRONZE[3])
    c.line(16, 17, 16, 29, P.BRONZE[1])
    c.line(10, 8, 22, 14, P.GOLD[4])
    c.line(10, 14, 10, 26, P.GOLD[4])
    draw_text(c, 20, 18, "?", P.WHITE, big=False)
    c.outline(P.UI_INK)
    book.add("box_basic", c, C, note="basic random box")
    c = Canvas(32, 32)
    c.glow(16, 17, 16, P.MAGENTA[4], strength=0.5)
    c.polygon([(4, 11), (16, 5), (28, 11), (16, 17)], P.VOID[4])
    c.polygon([(4, 11), (16, 17), (16, 29), (4, 23)], P.VOID[2])
    c.polygon([(28, 11), (16, 17), (16, 29), (28, 23)], P.VOID[3])
    c.line(10, 8, 22, 14, P.GOLD[5])
    c.line(22, 8, 10, 14, P.GOLD[5])
    c.line(10, 14, 10, 26, P.GOLD[5])
    c.line(22, 14, 22, 26, P.GOLD[5])
    D.sparkle(c, 16, 11, 2, P.WHITE)
    c.outline(P.UI_INK)
    book.add("box_premium", c, C, note="premium random box")

    c = Canvas(48, 24)
    c.rect(6, 14, 36, 8, P.SILVER[2])
    c.rect(6, 14, 36, 2, P.SILVER[3])
    c.rect(14, 4, 20, 11, P.SILVER[3])
    c.rect(14, 4, 20, 2, P.SILVER[4])
    c.rect(21, 0, 6, 5, P.SILVER[2])
    c.rect(23, 15, 2, 9, P.CYAN[3])
    for x in (10, 16, 32, 38):
        c.set(x, 18, P.GREEN[4] if x < 20 else P.RED[3])
    c.rect(17, 7, 14, 5, P.UI_INK)
    c.rect(18, 8, 3, 3, P.CYAN[3])
    c.outline(P.UI_INK)
    book.add("laser_machine", c, C, note="random-box cutting machine, its emitter points down")

    rng = book.rng("box_stone")
    c = Canvas(32, 32)
    grey = [hexc(h) for h in ("3c3c44", "5a5a64", "7c7c88", "a0a0ac", "c8c8d2", "ececf4")]
    D.shade_rock(c, 16, 16, D.lumpy_radius(rng, 13, amount=0.12), grey, rng, craters=3)
    c.outline(P.INK)
    book.add("box_stone", c, C, note="the stone opened by the machine; light grey so a red tint shows")

    frames = []
    for i in range(5):
        c = Canvas(48, 48)
        t = i / 5.0
        if i < 3:
            c.glow(24, 24, 8 + t * 16, P.GOLD[5], power=1.6, strength=1 - t * 1.2)
        c.ring(24, 24, 6 + t * 16, 7.5 + t * 16, with_alpha(P.GOLD[5], int(255 * (1 - t))))
        D.burst_lines(c, 24, 24, 4 + t * 10, 10 + t * 13, 12, with_alpha(P.WHITE, int(255 * (1 - t))), rot=i * 5)
        if i < 2:
            c.disc(24, 24, 8 - i * 3, P.WHITE)
        frames.append(c)
    book.add("box_open_effect", frames, C, fps=15, loop=0, note="flash when the stone opens")


# --- menu tabs and the loading emblem ----------------------------------------------------
def tabs(book):
    def play(c, col):
        c.polygon([(6, 3), (16, 10), (6, 17)], col)

    def shop_icon(c, col):
        c.polygon([(3, 7), (6.5, 3), (13.5, 3), (17, 7), (10, 17)], col)
        c.line(3, 7, 17, 7, P.UI_INK)
        c.line(7, 7, 10, 16, P.UI_INK)
        c.line(13, 7, 10, 16, P.UI_INK)

    def rank(c, col):
        c.rect(2, 11, 5, 7, col)
        c.rect(8, 5, 5, 13, col)
        c.rect(14, 8, 5, 10, col)
        c.rect(10, 7, 1, 3, P.UI_INK)

    def settings(c, col):
        pts = []
        for k in range(32):
            a = math.radians(k * 360 / 32.0)
            r = 8 if (k % 4) in (0, 1) else 6
            pts.append((10 + r * math.cos(a), 10 + r * math.sin(a)))
        c.polygon(pts, col)
        c.disc(10, 10, 2.6, P.CLEAR)

    for i, (nm, fn) in enumerate((("play", play), ("shop", shop_icon), ("rank", rank), ("settings", settings))):
        for state, col in (("on", P.CYAN[4]), ("off", hexc("5a6490"))):
            c = Canvas(20, 20)
            fn(c, col)
            c.outline(P.UI_INK)
            book.add("tab_%s_%s" % (nm, state), c, C, note="menu tab %d (%s), %s" % (i, nm, "active" if state == "on" else "inactive"))

    frames = []
    for f in range(8):
        c = Canvas(32, 32)
        D.shade_sphere(c, 16, 16, 7, P.PLANET, ambient=0.5)
        a = math.radians(f * 45)
        b = a + math.pi * 0.8
        p1 = (16 + 12 * math.cos(a), 16 + 12 * math.sin(a))
        p2 = (16 + 12 * math.cos(b), 16 + 12 * math.sin(b))
        c.ring(16, 16, 11.5, 12.5, with_alpha(P.CYAN[1], 160))
        c.thick_line(p1[0], p1[1], p2[0], p2[1], 0.7, P.CYAN[4])
        for p in (p1, p2):
            c.disc(p[0], p[1], 2.4, P.WHITE)
        frames.append(c)
    book.add("loading_emblem", frames, C, fps=10, loop=1, note="spinner on the loading panel")

    c = Canvas(36, 20)
    _round_box(c, 0, 0, 36, 16, P.SILVER[5], P.SILVER[2])
    c.polygon([(8, 15), (14, 15), (9, 19.5)], P.SILVER[5])
    c.set(9, 16, P.SILVER[5])
    book.add("speech_bubble", c, C, note="speech bubble (revive offer and tips)")


def make(book):
    hud(book)
    panels(book)
    skills(book)
    tiers(book)
    currency(book)
    shop(book)
    tabs(book)
