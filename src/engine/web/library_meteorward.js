// The page's side of the browser platform layer, linked into the browser build.
mergeInto(LibraryManager.library, {
});
