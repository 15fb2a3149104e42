"""Generators of the game's data set: deterministic functions from text
sources under Data/src to the pictures, layer folders, fonts and sounds of the
data root."""
