"""Two tiny bitmap fonts (5x7 and 3x5) for the few words and marks drawn into sprites."""

GLYPHS_5X7 = {
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "D": ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "G": [" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "S": [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "Y": ["#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "],
    "!": ["  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "],
    "?": [" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "],
    " ": ["     "] * 7,
}

GLYPHS_3X5 = {
    "0": ["###", "# #", "# #", "# #", "###"],
    "1": [" # ", "## ", " # ", " # ", "###"],
    "2": ["###", "  #", "###", "#  ", "###"],
    "3": ["###", "  #", " ##", "  #", "###"],
    "4": ["# #", "# #", "###", "  #", "  #"],
    "5": ["###", "#  ", "###", "  #", "###"],
    "+": ["   ", " # ", "###", " # ", "   "],
    "-": ["   ", "   ", "###", "   ", "   "],
    "x": ["   ", "# #", " # ", "# #", "   "],
    "!": [" # ", " # ", " # ", "   ", " # "],
    "?": ["## ", "  #", " # ", "   ", " # "],
    "%": ["# #", "  #", " # ", "#  ", "# #"],
    "G": ["###", "#  ", "# #", "# #", "###"],
    "O": ["###", "# #", "# #", "# #", "###"],
    "D": ["## ", "# #", "# #", "# #", "## "],
    " ": ["   "] * 5,
}


def text_width(s, big=True, spacing=1):
    gw = 5 if big else 3
    return len(s) * (gw + spacing) - spacing if s else 0


def draw_text(canvas, x, y, s, color, big=True, spacing=1, scale=1):
    """Draws s with its top-left corner at (x, y); returns the width drawn."""
    glyphs = GLYPHS_5X7 if big else GLYPHS_3X5
    gw = 5 if big else 3
    cx = x
    for ch in s:
        rows = glyphs[ch]
        for gy, row in enumerate(rows):
            for gx, cell in enumerate(row):
                if cell == "#":
                    canvas.rect(cx + gx * scale, y + gy * scale, scale, scale, color)
        cx += (gw + spacing) * scale
    return cx - x - spacing * scale
