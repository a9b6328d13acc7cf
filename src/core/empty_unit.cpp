// A translation unit for a folder that has no routine yet, so that its library target exists.
