// Keeps an area library non-empty while its directory has no sources yet.
