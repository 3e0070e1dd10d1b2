// Filled in by the reader's tests.
