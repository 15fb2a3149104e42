"""Balance simulation of the campaign: see __main__.py."""
