"""Two chiptune loops (menu and game): a melody over bass, arpeggio and light drums.

Every note tail and echo that runs past the end of the loop is wrapped round to its start, so the
file loops without a seam."""

import random

from audio import SR, echo, lowpass, mix_into, note_hz, silence, tone

CHORDS = {
    "C": ["C", "E", "G"], "Am": ["A", "C", "E"], "F": ["F", "A", "C"], "G": ["G", "B", "D"],
    "Em": ["E", "G", "B"], "Dm": ["D", "F", "A"], "E": ["E", "G#", "B"],
}


def _n(name, octave):
    return note_hz("%s%d" % (name, octave))


def _bar_len(bpm):
    return 4 * 60.0 / bpm


def _melody(buf, bars, bpm, wave_kind, duty, vol, attack, decay, vibrato):
    beat = 60.0 / bpm
    t = 0.0
    for bar in bars:
        for item in bar.split():
            note, beats = item.split(":")
            beats = float(beats)
            if note != "R":
                length = beats * beat * 0.95 + 0.05
                mix_into(buf, tone(length, note_hz(note), wave_kind, vol, attack=attack, decay=decay, duty=duty,
                                   vibrato=vibrato, vib_rate=5.5, hold=min(0.08, length * 0.3)), t, wrap=True)
            t += beats * beat


def _bass(buf, chords, bpm, pattern, vol, wave_kind="tri"):
    """pattern: list of (beat offset, interval: 0 root, 12 octave, 7 fifth, length in beats)."""
    bar = _bar_len(bpm)
    beat = 60.0 / bpm
    for i, ch in enumerate(chords):
        root = CHORDS[ch][0]
        base = _n(root, 3)
        if base > _n("F", 3):
            base /= 2  # keep the bass between F#2 and F3 (audible on small speakers)
        for off, interval, length in pattern:
            f = base * 2 ** (interval / 12.0)
            mix_into(buf, tone(length * beat, f, wave_kind, vol, attack=0.006, decay=1.2, hold=length * beat * 0.4,
                               duty=0.5), i * bar + off * beat, wrap=True)


def _arp(buf, chords, bpm, step_beats, vol, octave=4, duty=0.125):
    bar = _bar_len(bpm)
    beat = 60.0 / bpm
    steps = int(round(4 / step_beats))
    for i, ch in enumerate(chords):
        tones = CHORDS[ch] + [CHORDS[ch][0]]
        octs = [octave, octave, octave, octave + 1]
        seq = [0, 1, 2, 3, 2, 1]
        for s in range(steps):
            k = seq[s % len(seq)]
            name = tones[k]
            o = octs[k]
            # keep chord tones above the root in pitch
            if k in (1, 2) and "CDEFGAB".index(name[0]) < "CDEFGAB".index(tones[0][0]):
                o += 1
            mix_into(buf, tone(step_beats * beat * 0.9, _n(name, o), "pulse", vol, attack=0.003, decay=2.0,
                               duty=duty), i * bar + s * step_beats * beat, wrap=True)


def _drums(buf, nbars, bpm, rng, kick_beats, snare_beats, hat_step, kick_vol, snare_vol, hat_vol):
    bar = _bar_len(bpm)
    beat = 60.0 / bpm
    kick = tone(0.16, lambda t: 150 * (1 - t) ** 2 + 45, "sine", kick_vol, attack=0.002, decay=2.0)
    snare = lowpass(tone(0.14, 9000, "noise", snare_vol, attack=0.002, decay=2.5, rng=rng), 5000)
    mix_into(snare, tone(0.08, 190, "tri", snare_vol * 0.6, attack=0.002, decay=2.0), 0)
    hat = tone(0.035, SR, "noise", hat_vol, attack=0.001, decay=3.0, rng=rng)
    hat = [h - l for h, l in zip(hat, lowpass(hat, 6000))]
    for b in range(nbars):
        for k in kick_beats:
            mix_into(buf, kick, b * bar + k * beat, wrap=True)
        for s in snare_beats:
            mix_into(buf, snare, b * bar + s * beat, wrap=True)
        if hat_step:
            n = int(round(4 / hat_step))
            for h in range(n):
                accent = 1.0 if h % 2 else 0.6
                mix_into(buf, hat, b * bar + h * hat_step * beat, gain=accent, wrap=True)


MENU_BPM = 96
MENU_CHORDS = ["C", "Am", "F", "G", "C", "Em", "F", "G", "Am", "F", "Dm", "G"]
MENU_MELODY = [
    "E5:2 G5:1 E5:1", "C5:1.5 D5:0.5 E5:2", "F5:1 E5:1 D5:1 C5:1", "D5:3 R:1",
    "E5:1 G5:1 C6:1.5 B5:0.5", "B5:2 G5:2", "A5:1 G5:1 F5:1 A5:1", "G5:3 R:1",
    "A5:1.5 G5:0.5 E5:2", "F5:1 A5:1 C6:2", "D6:1 C6:1 A5:1 F5:1", "G5:2 D5:1 B4:1",
]

GAME_BPM = 140
GAME_CHORDS = ["Am", "F", "C", "G", "Am", "F", "C", "G", "F", "G", "Em", "Am", "F", "G", "E", "E"]
GAME_MELODY = [
    "A5:0.5 C6:0.5 E6:1 D6:0.5 C6:0.5 B5:0.5 C6:0.5", "A5:1.5 G5:0.5 F5:0.5 G5:0.5 A5:1",
    "G5:0.5 E5:0.5 G5:0.5 C6:0.5 E6:1 D6:1", "D6:1.5 B5:0.5 G5:2",
    "A5:0.5 C6:0.5 E6:1 G6:0.5 E6:0.5 D6:0.5 E6:0.5", "F6:1.5 E6:0.5 D6:0.5 C6:0.5 A5:1",
    "G5:0.5 C6:0.5 E6:0.5 G6:0.5 E6:1 C6:1", "D6:2 B5:1 R:1",
    "C6:1 A5:0.5 C6:0.5 F6:1 E6:1", "D6:1 B5:0.5 D6:0.5 G6:1 F6:1",
    "E6:1 B5:0.5 E6:0.5 G6:1 E6:1", "A6:1.5 G6:0.5 E6:1 C6:1",
    "A5:0.5 C6:0.5 F6:0.5 A6:0.5 G6:1 F6:1", "G6:0.5 F6:0.5 D6:0.5 B5:0.5 D6:1 G6:1",
    "G#6:1.5 E6:0.5 B5:1 G#5:1", "B5:1 D6:0.5 B5:0.5 G#5:1 E5:1",
]


def menu_music():
    rng = random.Random(9601)
    length = len(MENU_CHORDS) * _bar_len(MENU_BPM)
    n = int(round(length * SR))
    lead, bass, arp, drums = silence(n / SR), silence(n / SR), silence(n / SR), silence(n / SR)
    _melody(lead, MENU_MELODY, MENU_BPM, "pulse", 0.5, 0.30, 0.02, 1.2, 0.006)
    lead = lowpass(lead, 2800)
    lead = echo(lead, 60.0 / MENU_BPM * 0.75, 0.28, taps=2, wrap=True)
    _bass(bass, MENU_CHORDS, MENU_BPM, [(0, 0, 1.5), (1.5, 7, 0.5), (2, 12, 1), (3, 7, 1)], 0.42)
    _arp(arp, MENU_CHORDS, MENU_BPM, 0.5, 0.09)
    arp = lowpass(arp, 3000)
    _drums(drums, len(MENU_CHORDS), MENU_BPM, rng, [0, 2.5], [], 0.5, 0.35, 0.0, 0.05)
    return [a + b + c + d for a, b, c, d in zip(lead, bass, arp, drums)]


def game_music():
    rng = random.Random(14001)
    length = len(GAME_CHORDS) * _bar_len(GAME_BPM)
    n = int(round(length * SR))
    lead, bass, arp, drums = silence(n / SR), silence(n / SR), silence(n / SR), silence(n / SR)
    _melody(lead, GAME_MELODY, GAME_BPM, "pulse", 0.25, 0.26, 0.006, 1.0, 0.005)
    lead = lowpass(lead, 4200)
    lead = echo(lead, 60.0 / GAME_BPM * 0.75, 0.22, taps=2, wrap=True)
    pattern = [(i * 0.5, 12 if i % 2 else 0, 0.45) for i in range(8)]
    _bass(bass, GAME_CHORDS, GAME_BPM, pattern, 0.30, wave_kind="tri")
    _arp(arp, GAME_CHORDS, GAME_BPM, 0.25, 0.06, octave=4)
    arp = lowpass(arp, 3500)
    _drums(drums, len(GAME_CHORDS), GAME_BPM, rng, [0, 1.5, 2], [1, 3], 0.5, 0.5, 0.22, 0.06)
    return [a + b + c + d for a, b, c, d in zip(lead, bass, arp, drums)]


TRACKS = [
    ("music_menu", menu_music, "menu music loop (96 BPM, 12 bars, seamless)"),
    ("music_game", game_music, "game music loop (140 BPM, 16 bars, seamless)"),
]
