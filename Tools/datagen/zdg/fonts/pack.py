"""Shelf packing of glyph boxes onto square pages."""


def shelf(sizes, spacing, page_size):
    """Places boxes (tallest first) on shelves of pages of page_size; gives
    (page, x, y) per box in the order given."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], i))
    places = [None] * len(sizes)
    page, x, y, shelf_height = 0, spacing, spacing, 0
    for i in order:
        w, h = sizes[i]
        if w + 2 * spacing > page_size or h + 2 * spacing > page_size:
            raise ValueError("a %dx%d glyph does not fit a %d page" % (w, h, page_size))
        if x + w + spacing > page_size:
            x, y, shelf_height = spacing, y + shelf_height + spacing, 0
        if y + h + spacing > page_size:
            page, x, y, shelf_height = page + 1, spacing, spacing, 0
        places[i] = (page, x, y)
        x += w + spacing
        shelf_height = max(shelf_height, h)
    return places


def pack(sizes, spacing, max_page):
    """The smallest power-of-two page (up to max_page) that holds every box on
    one page, else as many max_page pages as needed."""
    page_size = 64
    while page_size < max_page:
        try:
            places = shelf(sizes, spacing, page_size)
        except ValueError:  # a glyph taller or wider than this page
            places = None
        if places is not None and all(p == 0 for p, _, _ in places):
            return page_size, places
        page_size *= 2
    return max_page, shelf(sizes, spacing, max_page)
