"""The game's palette: dark space, warm rock, cyan light, and a few accent ramps (dark to light)."""

from canvas import hexc

CLEAR = (0, 0, 0, 0)
WHITE = hexc("ffffff")
BLACK = hexc("000000")
INK = hexc("0b0d17")          # outlines on world sprites
UI_INK = hexc("10131f")

SPACE = [hexc(c) for c in ("05060d", "0a0d1a", "10152a", "171e3a", "1f2a4d")]
STAR = [hexc("6f7ba8"), hexc("b8c6ff"), hexc("eef3ff"), hexc("fff1c4")]

ROCK = [hexc(c) for c in ("2a1712", "472519", "6b3822", "91522d", "b8703b", "d9944f", "f0bd72")]
ROCK_COOL = [hexc(c) for c in ("23161a", "3d2326", "5e3431", "83503f", "a86f52", "c99467", "e6bd86")]
ROCK_RED = [hexc(c) for c in ("2b1010", "4d1a17", "74271d", "9c3a22", "c4582c", "e3803a", "f7b15a")]
EMBER = [hexc(c) for c in ("5a1206", "9c2a0c", "e0561a", "ff9a2e", "ffd75a", "fff6c8")]

CYAN = [hexc(c) for c in ("0b3b5c", "10709a", "1fb2d6", "45e3ff", "a8f6ff", "ffffff")]
ICE = [hexc(c) for c in ("173a70", "2a6cc0", "4fa6e8", "8fd8fa", "d0f4ff", "ffffff")]
FIRE = [hexc(c) for c in ("3a0d0a", "8a1e1a", "d8401c", "ff8a28", "ffd34d", "fff6c8")]
SMOKE = [hexc(c) for c in ("231c22", "3a2f35", "594a4c", "7c6a66")]
VOID = [hexc(c) for c in ("06020c", "1c0a33", "3d1669", "6d2fb0", "a862ec", "e3c4ff")]
GREEN = [hexc(c) for c in ("0d3a22", "16693a", "23a052", "4fd671", "a6f5a8", "f0fff0")]
RED = [hexc(c) for c in ("3d0c16", "7a1526", "c02438", "f2475a", "ff909a", "fff0f0")]
GOLD = [hexc(c) for c in ("4a2808", "7a4a10", "b8781a", "e8ab2c", "ffd75c", "fff3b8")]
SILVER = [hexc(c) for c in ("2a2f3d", "4c5568", "7a8599", "aab5c6", "d9e1ec", "ffffff")]
BRONZE = [hexc(c) for c in ("3a1f10", "633619", "8f5426", "b87a3d", "dba468", "f5d3a0")]
JEWEL = [hexc(c) for c in ("1a1060", "2f3ac0", "3f7cf0", "62c0ff", "b8ecff", "ffffff")]
MAGENTA = [hexc(c) for c in ("3a0a35", "6e1464", "b0249c", "e64ccc", "ff9cec", "fff0fb")]
TEAL = [hexc(c) for c in ("08302e", "0f5a52", "18897a", "2fbfa6", "8ff0d8", "efffff")]
PLANET = [hexc(c) for c in ("0b1c3a", "123468", "1b5296", "2a7cc4", "52aee6", "a6e0ff")]
LAND = [hexc(c) for c in ("10351f", "1c5a2c", "2f8440", "5cb25a", "a3dc7a")]
DESERT = [hexc(c) for c in ("4a2a12", "7a4a20", "a8703a", "d09a58", "f0c88a")]

UI_PANEL = hexc("141a2e", 230)
UI_PANEL_EDGE = hexc("3b5b8c")
UI_PANEL_HI = hexc("6f9bd6")
UI_BUTTON = [hexc(c) for c in ("163456", "1f5a86", "2f86b8", "5cc0e8", "bdf0ff")]

RARITY = [SILVER, CYAN, MAGENTA, GOLD]  # normal, rare, unique, legend
