// File version routines: not built yet.
