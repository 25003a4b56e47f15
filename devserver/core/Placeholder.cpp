// Replaced by the server core.
