// Loaded only by very old browsers, through the conditional comment in the head of every page.
// The export's pictures need no fixing there; this file keeps the request from failing.
