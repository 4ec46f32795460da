// The native start function; filled in with the application delegate.
