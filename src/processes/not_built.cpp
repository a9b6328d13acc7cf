// Routines of this folder that are called but not built yet: none at present.
