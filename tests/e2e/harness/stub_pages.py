"""The page the stub server shows for any URL nobody registered: a full-window colour that tells
which dictionary host the web view asked for, and a search form like the real sites have."""

import html

# Colours far apart from each other and from Qt's greys, so a sampled pixel names the host.
HOST_COLOURS = {
    "www.google.co.kr": (0xD0, 0x20, 0x20),
    "endic.naver.com": (0x20, 0xB0, 0x40),
    "engdic.daum.net": (0x20, 0x40, 0xD0),
    "kr.dictionary.search.yahoo.com": (0xB0, 0x20, 0xC0),
    "translate.google.co.kr": (0xE0, 0xA0, 0x10),
}
OTHER_HOST_COLOUR = (0x30, 0xC0, 0xC0)

# Where the search field lies in the page, so a test can click into it: left, top, width, height.
SEARCH_FIELD = (8, 8, 300, 24)


def host_colour(host):
    """The background colour of the default page for host."""
    return HOST_COLOURS.get(host.lower(), OTHER_HOST_COLOUR)


def default_page(host, path):
    """HTML whose form, submitted (Return in a field does it: the form has a submit button),
    comes back to the same path as ?q=WORD&extra=..."""
    red, green, blue = host_colour(host)
    title = html.escape(f"{host}{path}")
    action = html.escape(path, quote=True)
    left, top, width, height = SEARCH_FIELD
    below, link_top = top + height + 8, top + 2 * (height + 8)
    button_left = left + width + 8
    return f"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>{title}</title>
<style>html, body {{ margin: 0; height: 100%; background: rgb({red}, {green}, {blue}); }}
input[name="q"] {{ position: absolute; left: {left}px; top: {top}px; width: {width}px;
  height: {height}px; box-sizing: border-box; }}
input[name="extra"] {{ position: absolute; left: {left}px; top: {below}px; }}
input[type="submit"] {{ position: absolute; left: {button_left}px; top: {top}px; }}
a {{ position: absolute; left: {left}px; top: {link_top}px; }}</style></head>
<body><form method="get" action="{action}">
<input type="text" name="q" autofocus>
<input type="text" name="extra">
<input type="submit" value="Search">
<a href="/stub-link">a link</a>
</form></body></html>
""".encode()
