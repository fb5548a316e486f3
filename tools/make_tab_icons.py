#!/usr/bin/env python3
"""Draws the home tab bar's icons (simple line glyphs) into Resources/images."""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "Resources", "images")
STROKE = 'fill="none" stroke="#5A6578" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"'

ICONS = {
    "tab-calendar": f'''<rect x="4" y="6" width="20" height="18" rx="3" {STROKE}/>
<path d="M4 11h20M9 3v5M19 3v5" {STROKE}/>
<circle cx="10" cy="16" r="1.4" fill="#5A6578"/><circle cx="14" cy="16" r="1.4" fill="#5A6578"/>
<circle cx="18" cy="16" r="1.4" fill="#5A6578"/><circle cx="10" cy="20" r="1.4" fill="#5A6578"/>''',
    "tab-reminders": f'''<path d="M8 19V13a6 6 0 0 1 12 0v6l2 2H6z" {STROKE}/>
<path d="M12 24a2 2 0 0 0 4 0" {STROKE}/>''',
    "tab-progress": f'''<path d="M4 23h20" {STROKE}/>
<path d="M5 18l6-6 4 4 8-9" {STROKE}/><path d="M18 7h5v5" {STROKE}/>''',
    "tab-todo": f'''<rect x="5" y="4" width="18" height="21" rx="3" {STROKE}/>
<path d="M9 10l2 2 3-3M9 17l2 2 3-3M17 11h2M17 18h2" {STROKE}/>''',
    "tab-timer": f'''<circle cx="14" cy="15" r="9" {STROKE}/>
<path d="M14 10v5l3 2M11 3h6M21 7l2-2" {STROKE}/>''',
    "tab-tips": f'''<path d="M10 19c0-3-4-5-4-10a8 8 0 0 1 16 0c0 5-4 7-4 10z" {STROKE}/>
<path d="M11 23h6M12 26h4" {STROKE}/>''',
}

for name, body in ICONS.items():
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="28" height="28" viewBox="0 0 28 28">\n'
           f'{body}\n</svg>\n')
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(svg)
