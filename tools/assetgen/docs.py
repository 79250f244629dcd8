"""Writes docs/assets.md: the conventions, then the sprite and sound lists taken from the generator itself."""

import music
import sounds

PREAMBLE = """# Game art and sound

Every sprite and sound in `assets/` is drawn or synthesised by our own generator,
`tools/assetgen/` (Python 3, standard library only). Nothing comes from elsewhere.
This file is written by the generator too; edit `tools/assetgen/docs.py`, not this file.

## Regenerating

    python3 tools/assetgen/assetgen.py                      # everything, plus this file
    python3 tools/assetgen/assetgen.py --sprites-only       # or --sounds-only
    python3 tools/assetgen/assetgen.py --sheet /tmp/sheet.png   # also a 4x contact sheet (not committed)

The output is deterministic: every sprite and sound has its own random stream seeded from its
name, so two runs give byte-identical files, and changing one sprite leaves the others alone.
Files of sprites or sounds that no longer exist are removed from the asset folders.
A full run takes about 40 s.

## Scale and orientation

- World sprites: 1 texture pixel = 1 world unit. The planet is 40 across, the weapon ring runs
  from 48 to 96, the spawn ring is at 220. Meteorites are 13, 21 and 33 pixels for trigger radii
  of 6, 10 and 16; weapon ends are 24 pixels for their trigger radius of 12.
- Beams (`beam_*`, `subweapon_glow`, `thirdparty_beam`) are 64 units long, horizontal, pivot in
  the centre, so an x scale of length / 64 spans two points. The flicker is done by y scale.
- `overheat_glow` is a child of the beam: at its scale (4, 2) its 16x6 pixels wrap the 64x6 beam.
- `exotic_laser` is the enemy beam body, pivot at the firing end, stretched by its x scale. The
  laser code scales the picture by 0.1333 per unit of length, i.e. it expects a picture 7.5 units
  long: draw this 8-pixel texture 7.5 units wide at scale 1, or the laser overshoots by 7 %.
- `planet_laser` points along +y; its pivot sits on the planet centre.
- Things that fly "forward" along their local +y: homing meteorites (draw `homing_trail` or
  `strong_homing_trail` behind them, pivot on the meteorite centre), the three-cushion sphere.
  `laser_warning` has its apex on +y, pointing to where the enemy laser will come from.
- `area_quarter` and `area_expansion` are one quarter of a ring with the ring centre at their
  bottom-left corner: four copies turned by 0, 90, 180 and 270 degrees make the whole ring.
- The planet can be drawn as `planet` alone, or layered so its surface turns: `planet_base`,
  then two `planet_surface` tiles (64 wide, seamless; the strip wraps at 128) clipped to the
  40-unit disc, then `planet_shade`. The speed mode has `planet_speed` and its own tile.
- Interface art is drawn small (8 to 48 pixels) and meant to be scaled up by a whole number with
  nearest-neighbour filtering; at the 1080x2160 reference canvas a scale of 6 suits most icons.
  `countdown_ready` and `countdown_start` are 92x30, the size the countdown gives the ready image.
  `panel`, `panel_dark`, `button*` and `slider_track` are nine-slice frames (borders in the list).
- Colour: dark blue-violet space, warm rock, cyan and white for the player's light, red and
  magenta for the enemy, gold for rewards, green for life, violet for the black hole, ice blue
  for the freeze. Sprites that the code tints (meteorites cyan when frozen, `area_*`, the box
  stone turning red, sub-weapon pieces set to white) are drawn light enough for the tint to show.

## Sprite manifest

`assets/sprites/manifest.txt` has one line per sprite and nothing else:

    name frames width height pivot_x pivot_y fps loop

- `frames` 1: the file is `NAME.png`; more: `NAME_0.png` ... `NAME_{frames-1}.png`.
- `pivot_x`, `pivot_y` in 0..1 of the frame, measured from its lower-left corner (world y is up).
- `fps` 0 for stills. `loop` 1 repeats the animation; 0 plays it once and holds the last frame
  (the pooled effects hide themselves on their own timers; frames / fps is each animation's
  length, a good choice for its hiding delay).
- `pixel` (1x1 white, for bars, dimmers and flashes) and `missing` (16x16 magenta and black
  checker, drawn for any sprite that cannot be loaded) are in the list like every other sprite.
- PNGs are 8-bit RGBA, non-interlaced.

## Suggested scene wiring

- Meteorite looks: `meteorite_s_0..3` (small), `meteorite_m_0..2` (middle), `meteorite_l_0..1` (giant).
- Black hole: opening `blackhole_open`, body `blackhole_body`, closing `blackhole_close` (12 fps,
  0.0832 s a frame); sub-effect i is `blackhole_sub_i` (3 is the inward wave that restarts every
  0.5 s); bubbles `blackhole_bubble`. Trigger radius about 18.
- Trigger radii that fit the pictures: big bang 28, shock wave 20, freeze field 14, three cushion 5,
  bonus meteorites 7, planet 18.
- Skill icons `skill_0` ... `skill_16` by skill number; tier emblems `tier_0` ... `tier_6`;
  rarity frames `slot_frame_0` ... `slot_frame_3`; `coin`, `jewel` for prices.
- Shop items: weapon i is `weapon_i` (its animation is also the shop preview, shown 32x32),
  effect i is `beam_i` (shown 32x16), sub-weapon piece i is `subweapon_piece_i`. Twelve of each;
  a rarity table that gives both random boxes something to draw:
  items 0-4 normal, 5-7 rare, 8-9 unique, 10-11 legend (the game's table, src/scenes/common/ItemTable.h).
- Menu tabs 0-3: `tab_play`, `tab_shop`, `tab_rank`, `tab_settings`, each `_on` and `_off`.

## Sounds

WAV, 16-bit PCM, mono, 22050 Hz. Effects are under 1 s with a soft start (2 ms or more) and a
faded end; each is scaled to a peak of -3 dBFS, except that dense sounds are held to -11 dBFS RMS
so they do not stand out (their peaks end up between -3 and -6 dBFS). The two music loops are
seamless (note tails and echoes that run past the end continue at the start) and peak at -3 dBFS.
`assets/sounds/manifest.txt` has one line per sound: `name file what it is for`.

- Interface sounds, in the order the code indexes them: 0 `ui_page`, 1 `ui_button`, 2 `ui_error`.
- The planet: `planet_laser` (support attack), `planet_crash` (crash). Three cushion: `three_cushion_hit`.
- A possible game-sound list: 0 `level_up`, 1 `skill_select`, 2 `countdown_ready`, 3 `countdown_start`,
  4 `game_over`, 5 `life_lost`, 6 `damage_pickup`, 7 `life_pickup`, 8 `laser_warning`, 9 `laser_fire`,
  10 `laser_block`, 11 `overheat`, 12 `blackhole`, 13 `freeze`, 14 `freeze_shatter`, 15 `combo_bonus`,
  16 `new_record`, 17 `promotion`; and a meteorite-sound list: 0 `beam_hit`, 1 `critical_hit`,
  2 `core_break`, 3 `meteorite_explode`, 4 `big_bang`, 5 `shockwave`, 6 `coin`, 7 `jewel`.
- Menu: `box_open`, `purchase`; music `music_menu` and `music_game`.
"""


def write(path, book):
    out = [PREAMBLE, "\n## Sprite list\n\n| name | frames | size | fps | what it is |\n|---|---|---|---|---|\n"]
    for s in book.sprites:
        w, h = s.size
        fps = "-" if s.fps == 0 else ("%g%s" % (s.fps, " loop" if s.loop else ""))
        out.append("| `%s` | %d | %dx%d | %s | %s |\n" % (s.name, len(s.frames), w, h, fps, s.note))
    out.append("\n## Sound list\n\n| name | what it is for |\n|---|---|\n")
    for name, _, purpose in sounds.EFFECTS + music.TRACKS:
        out.append("| `%s` | %s |\n" % (name, purpose))
    with open(path, "w", newline="\n") as f:
        f.write("".join(out))
