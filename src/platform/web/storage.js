// Keeps the game's settings folder in the browser's storage (IndexedDB), so the best score and
// every other stored setting survive a reload. The folder is loaded before the program starts;
// the program copies it back after each write (BrowserStorage::Persist). Without IndexedDB (some
// private windows) the folder lives in memory for the visit and the page says so in its console.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = "/persistent";  // BrowserStorage::Folder() is a folder inside it
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency("hillfire-settings");
  FS.syncfs(true, function (err) {
    if (err) console.warn("hillfire: the browser's storage could not be read (" + err + "); settings last for this visit only");
    removeRunDependency("hillfire-settings");
  });
});
