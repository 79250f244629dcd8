"""The game's sound effects and the two music loops, and the sounds manifest."""

import os
import random
import zlib

from audio import (SR, concat, echo, fade_edges, highpass, lowpass, mix_into, normalise, note_hz, remove_dc,
                   silence, tone, write_wav)
import music

N = note_hz


def _rng(name):
    return random.Random(zlib.crc32(name.encode("utf-8")) ^ 0xA0D10)


def _arp(notes, step, length, wave_kind="pulse", duty=0.25, vol=0.5, decay=2.0, tail=0.0):
    out = silence(step * len(notes) + length + tail)
    for i, n in enumerate(notes):
        mix_into(out, tone(length, N(n), wave_kind, vol, attack=0.004, decay=decay, duty=duty), at=i * step)
    return out


def _noise(seconds, rng, rate=SR, vol=1.0, attack=0.002, decay=2.0):
    return tone(seconds, rate, "noise", vol, attack=attack, decay=decay, rng=rng)


# --- interface ------------------------------------------------------------------
def ui_page(r):
    a = tone(0.07, N("E5"), "tri", 0.6, attack=0.004, decay=2)
    b = tone(0.09, N("A5"), "tri", 0.6, attack=0.004, decay=2)
    out = silence(0.16)
    mix_into(out, a, 0)
    mix_into(out, b, 0.05)
    swish = lowpass(_noise(0.12, r, vol=0.18, attack=0.03, decay=1.5), lambda t: 800 + 2500 * t)
    return mix_into(out, swish, 0)


def ui_button(r):
    out = tone(0.06, lambda t: 1250 - 400 * t, "sine", 0.8, attack=0.002, decay=3)
    return mix_into(out, tone(0.03, 2500, "tri", 0.15, attack=0.001, decay=3), 0)


def ui_error(r):
    a = lowpass(tone(0.13, N("A3"), "pulse", 0.5, attack=0.004, decay=0.8, duty=0.5), 1800)
    b = lowpass(tone(0.18, N("F3"), "pulse", 0.5, attack=0.004, decay=1.2, duty=0.5), 1800)
    return concat(a, silence(0.03), b)


# --- beam, meteorites and effects --------------------------------------------------
def beam_hit(r):
    zap = tone(0.05, lambda t: 2400 - 1400 * t, "tri", 0.5, attack=0.002, decay=2)
    grit = highpass(_noise(0.04, r, vol=0.4, decay=3), 2500)
    return mix_into(zap, grit, 0)


def critical_hit(r):
    out = silence(0.3)
    mix_into(out, tone(0.28, N("E6"), "sine", 0.5, attack=0.002, decay=2.5), 0)
    mix_into(out, tone(0.22, N("B6"), "sine", 0.3, attack=0.002, decay=3), 0.01)
    mix_into(out, highpass(_noise(0.08, r, vol=0.6, decay=2.5), 1800), 0)
    mix_into(out, tone(0.1, lambda t: 1800 - 1200 * t, "saw", 0.25, attack=0.002, decay=2), 0)
    return out


def core_break(r):
    out = silence(0.55)
    crack = lowpass(_noise(0.25, r, vol=0.9, decay=3), lambda t: 4000 - 3000 * t)
    mix_into(out, crack, 0)
    mix_into(out, tone(0.3, lambda t: 160 - 90 * t, "sine", 0.8, attack=0.003, decay=2), 0)
    for i, n in enumerate(("G6", "D7", "A6")):
        mix_into(out, tone(0.3, N(n), "sine", 0.16, attack=0.003, decay=3), 0.05 + i * 0.05)
    return out


def meteorite_explode(r):
    out = silence(0.45)
    body = lowpass(_noise(0.45, r, vol=1.0, attack=0.003, decay=2.2), lambda t: 3500 * (1 - t) ** 2 + 200)
    mix_into(out, body, 0)
    mix_into(out, tone(0.25, lambda t: 110 - 60 * t, "sine", 0.6, attack=0.003, decay=2), 0)
    return out


def big_bang(r):
    out = silence(0.95)
    boom = lowpass(_noise(0.95, r, vol=1.0, attack=0.004, decay=1.8), lambda t: 2500 * (1 - t) ** 3 + 120)
    mix_into(out, boom, 0)
    mix_into(out, tone(0.8, lambda t: 90 - 55 * t, "sine", 0.9, attack=0.004, decay=1.6), 0)
    mix_into(out, tone(0.5, lambda t: 45 + 10 * t, "tri", 0.4, attack=0.01, decay=1.5), 0.05)
    return out


def shockwave(r):
    whoosh = lowpass(_noise(0.35, r, vol=0.9, attack=0.02, decay=1.5), lambda t: 300 + 3000 * (1 - t))
    return mix_into(whoosh, tone(0.3, lambda t: 300 - 180 * t, "sine", 0.4, attack=0.005, decay=2), 0)


def planet_crash(r):
    out = silence(0.7)
    mix_into(out, tone(0.6, lambda t: 75 - 35 * t, "sine", 1.0, attack=0.003, decay=1.5), 0)
    mix_into(out, lowpass(_noise(0.7, r, vol=0.8, attack=0.003, decay=2.0), lambda t: 1400 * (1 - t) + 150), 0)
    mix_into(out, lowpass(tone(0.2, 55, "pulse", 0.3, attack=0.003, decay=2), 600), 0)
    return out


def life_lost(r):
    a = _arp(["E5", "C5", "A4", "E4"], 0.09, 0.16, duty=0.5, vol=0.5, decay=1.6)
    return lowpass(a, 3500)


def level_up(r):
    out = _arp(["C5", "E5", "G5", "C6", "E6"], 0.07, 0.25, duty=0.25, vol=0.45, decay=1.8, tail=0.1)
    mix_into(out, tone(0.35, N("G6"), "sine", 0.25, attack=0.01, decay=2, vibrato=0.01), 0.33)
    return echo(out, 0.09, 0.3, taps=2)


def skill_select(r):
    out = silence(0.4)
    mix_into(out, tone(0.3, N("G5"), "tri", 0.5, attack=0.004, decay=2), 0)
    mix_into(out, tone(0.32, N("D6"), "tri", 0.5, attack=0.004, decay=2), 0.06)
    mix_into(out, tone(0.3, N("G6"), "sine", 0.25, attack=0.004, decay=2.5), 0.1)
    return out


def damage_pickup(r):
    out = silence(0.45)
    mix_into(out, tone(0.2, lambda t: 500 + 900 * t, "pulse", 0.35, attack=0.004, decay=0.8, duty=0.25), 0)
    mix_into(out, tone(0.25, N("A6"), "sine", 0.35, attack=0.003, decay=2.5), 0.18)
    mix_into(out, tone(0.2, N("E7"), "sine", 0.15, attack=0.003, decay=3), 0.22)
    return out


def life_pickup(r):
    out = _arp(["C5", "E5", "G5"], 0.08, 0.3, wave_kind="tri", vol=0.55, decay=2)
    return mix_into(out, tone(0.3, N("C6"), "sine", 0.2, attack=0.01, decay=2), 0.2)


def coin(r):
    a = tone(0.07, N("B5"), "pulse", 0.4, attack=0.002, hold=0.04, decay=1, duty=0.5)
    b = tone(0.25, N("E6"), "pulse", 0.4, attack=0.002, decay=2, duty=0.5)
    return lowpass(concat(a, b), 5000)


def jewel(r):
    out = _arp(["E6", "B6", "G#6", "E7"], 0.05, 0.22, wave_kind="sine", vol=0.45, decay=2.5)
    return echo(out, 0.07, 0.35, taps=2)


def laser_warning(r):
    out = silence(0.62)
    for k in range(2):
        mix_into(out, lowpass(tone(0.2, lambda t: 880 - 220 * t, "pulse", 0.45, attack=0.005, decay=0.6,
                                   duty=0.5), 2500), k * 0.3)
    return out


def laser_fire(r):
    out = silence(0.55)
    mix_into(out, lowpass(tone(0.5, lambda t: 1400 * (1 - t) + 180, "saw", 0.5, attack=0.003, decay=1.3), 3500), 0)
    mix_into(out, lowpass(_noise(0.45, r, vol=0.5, attack=0.003, decay=1.4), 2500), 0)
    mix_into(out, tone(0.4, lambda t: 120 - 50 * t, "sine", 0.5, attack=0.003, decay=1.5), 0)
    return out


def laser_block(r):
    out = highpass(_noise(0.28, r, vol=0.7, attack=0.004, decay=1.5), 1500)
    mix_into(out, tone(0.2, lambda t: 3000 - 1500 * t, "tri", 0.25, attack=0.002, decay=2), 0)
    return lowpass(out, 7000)


def planet_laser(r):
    out = tone(0.28, lambda t: 1800 * (1 - t) ** 2 + 300, "pulse", 0.45, attack=0.003, decay=1.6, duty=0.25)
    return lowpass(mix_into(out, tone(0.2, N("A5"), "sine", 0.2, attack=0.003, decay=2), 0), 4000)


def three_cushion_hit(r):
    out = tone(0.14, lambda t: 900 - 500 * t, "sine", 0.8, attack=0.002, decay=3)
    return mix_into(out, highpass(_noise(0.02, r, vol=0.3, decay=3), 3000), 0)


def freeze(r):
    out = silence(0.65)
    for i, n in enumerate(("B6", "F#6", "D7", "A6", "E7")):
        mix_into(out, tone(0.3, N(n), "sine", 0.28, attack=0.004, decay=2.5, vibrato=0.004), i * 0.06)
    mix_into(out, highpass(_noise(0.5, r, vol=0.2, attack=0.05, decay=1.5), 5000), 0)
    return out


def freeze_shatter(r):
    out = silence(0.5)
    mix_into(out, highpass(_noise(0.35, r, vol=0.8, attack=0.002, decay=2.5), 3000), 0)
    for i in range(6):
        f = r.uniform(2500, 5000)
        mix_into(out, tone(0.15, f, "sine", 0.2, attack=0.002, decay=3), r.uniform(0, 0.2))
    return out


def blackhole(r):
    out = tone(0.9, lambda t: 70 + 40 * t, "tri", 0.8, attack=0.08, decay=1.3, vibrato=0.12, vib_rate=7)
    swirl = lowpass(_noise(0.9, r, vol=0.4, attack=0.1, decay=1.2), lambda t: 300 + 900 * t)
    return mix_into(out, swirl, 0)


def overheat(r):
    out = lowpass(tone(0.6, lambda t: 90 + 160 * t, "saw", 0.6, attack=0.05, decay=1.0, vibrato=0.03, vib_rate=18), 1500)
    return mix_into(out, lowpass(_noise(0.6, r, vol=0.3, attack=0.1, decay=1.0), 1200), 0)


def countdown_ready(r):
    return tone(0.2, N("A5"), "pulse", 0.5, attack=0.004, decay=1.5, duty=0.25)


def countdown_start(r):
    out = silence(0.5)
    for n in ("A5", "C#6", "E6"):
        mix_into(out, tone(0.45, N(n), "pulse", 0.3, attack=0.004, decay=1.6, duty=0.25), 0)
    return lowpass(out, 5000)


def game_over(r):
    out = _arp(["G4", "D#4", "C4"], 0.18, 0.4, wave_kind="tri", vol=0.6, decay=1.5)
    return mix_into(out, lowpass(tone(0.9, N("C3"), "pulse", 0.2, attack=0.02, decay=1.4, duty=0.5), 800), 0)


def new_record(r):
    out = _arp(["C5", "G5", "C6"], 0.1, 0.15, duty=0.25, vol=0.4, decay=1.2)
    mix_into(out, silence(0.6), 0)
    chord = silence(0.6)
    for n in ("E5", "G5", "C6", "E6"):
        mix_into(chord, tone(0.55, N(n), "pulse", 0.22, attack=0.005, decay=1.4, duty=0.25, vibrato=0.006), 0)
    full = silence(0.95)
    mix_into(full, out, 0)
    mix_into(full, chord, 0.32)
    return lowpass(full, 6000)


def promotion(r):
    full = silence(0.95)
    for i, n in enumerate(("G4", "C5", "E5", "G5")):
        mix_into(full, tone(0.18, N(n), "pulse", 0.35, attack=0.004, decay=1.3, duty=0.25), i * 0.08)
    for n in ("C5", "E5", "G5", "C6"):
        mix_into(full, tone(0.6, N(n), "tri", 0.25, attack=0.01, decay=1.3, vibrato=0.006), 0.34)
    mix_into(full, highpass(_noise(0.5, r, vol=0.12, attack=0.05, decay=1.5), 6000), 0.34)
    return lowpass(full, 6000)


def box_open(r):
    full = silence(0.85)
    mix_into(full, tone(0.5, lambda t: 300 + 1200 * t * t, "tri", 0.45, attack=0.05, decay=0.5), 0)
    mix_into(full, lowpass(_noise(0.1, r, vol=0.6, decay=2.5), 3000), 0.5)
    for i, n in enumerate(("C6", "E6", "G6", "C7")):
        mix_into(full, tone(0.25, N(n), "sine", 0.25, attack=0.003, decay=2.5), 0.52 + i * 0.05)
    return full


def purchase(r):
    out = silence(0.45)
    mix_into(out, tone(0.1, N("E6"), "sine", 0.45, attack=0.002, decay=2), 0)
    mix_into(out, tone(0.3, N("A6"), "sine", 0.45, attack=0.002, decay=2), 0.08)
    mix_into(out, highpass(_noise(0.05, r, vol=0.25, decay=3), 4000), 0.08)
    return out


def combo_bonus(r):
    return tone(0.18, lambda t: 700 + 900 * t, "pulse", 0.45, attack=0.003, decay=1.5, duty=0.125)


EFFECTS = [
    ("ui_page", ui_page, "interface sound 0: the menu bar switches page"),
    ("ui_button", ui_button, "interface sound 1: button press"),
    ("ui_error", ui_error, "interface sound 2: error message opens"),
    ("beam_hit", beam_hit, "beam hits a meteorite (soft, plays often)"),
    ("critical_hit", critical_hit, "critical hit"),
    ("core_break", core_break, "core break destroys a meteorite in one shot"),
    ("meteorite_explode", meteorite_explode, "meteorite destroyed"),
    ("big_bang", big_bang, "big-bang blast"),
    ("shockwave", shockwave, "shock wave released"),
    ("planet_crash", planet_crash, "something hits the planet (crash sound)"),
    ("life_lost", life_lost, "a life is lost"),
    ("level_up", level_up, "level up, the skill panel opens"),
    ("skill_select", skill_select, "a skill is chosen"),
    ("damage_pickup", damage_pickup, "damage bonus collected"),
    ("life_pickup", life_pickup, "life bonus reaches the planet"),
    ("coin", coin, "coin dropped"),
    ("jewel", jewel, "jewel dropped"),
    ("laser_warning", laser_warning, "enemy laser warning sign"),
    ("laser_fire", laser_fire, "enemy laser fires"),
    ("laser_block", laser_block, "the beam blocks the enemy laser"),
    ("planet_laser", planet_laser, "support-attack laser from the planet"),
    ("three_cushion_hit", three_cushion_hit, "three-cushion sphere touches a meteorite"),
    ("freeze", freeze, "freeze fields appear"),
    ("freeze_shatter", freeze_shatter, "freeze fields shatter"),
    ("blackhole", blackhole, "black hole opens"),
    ("overheat", overheat, "beam overheats"),
    ("countdown_ready", countdown_ready, "countdown: ready"),
    ("countdown_start", countdown_start, "countdown: start"),
    ("game_over", game_over, "game over"),
    ("new_record", new_record, "new best score on the result panel"),
    ("promotion", promotion, "class tier promotion"),
    ("box_open", box_open, "random box opens"),
    ("purchase", purchase, "item bought"),
    ("combo_bonus", combo_bonus, "combo bonus reached"),
]


def build(folder):
    os.makedirs(folder, exist_ok=True)
    lines = []
    wanted = {"manifest.txt"}
    for name, fn, purpose in EFFECTS:
        buf = fn(_rng(name))
        buf = normalise(fade_edges(remove_dc(buf), 0.002, 0.02), -3.0, max_rms_db=-11.0)
        assert len(buf) < SR, name + " is longer than 1 s"
        fname = name + ".wav"
        write_wav(os.path.join(folder, fname), buf)
        wanted.add(fname)
        lines.append("%s %s %s" % (name, fname, purpose))
    for name, fn, purpose in music.TRACKS:
        buf = normalise(remove_dc(fn()), -3.0)
        fname = name + ".wav"
        write_wav(os.path.join(folder, fname), buf)
        wanted.add(fname)
        lines.append("%s %s %s" % (name, fname, purpose))
    for fname in sorted(os.listdir(folder)):
        if fname.endswith(".wav") and fname not in wanted:
            os.remove(os.path.join(folder, fname))
    with open(os.path.join(folder, "manifest.txt"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return len(lines)
