"""The UI art: drawing functions by kind of picture, each taking its
parameters (zdg.layouts.theme.Params) and returning a cairo surface."""
