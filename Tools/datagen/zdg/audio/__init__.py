"""Synthesis voices and Ogg Vorbis encoding shared by the sound and music
generators."""
