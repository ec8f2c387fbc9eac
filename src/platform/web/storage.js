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
  hillfireMendStoredTimes(folder, function () {
    FS.syncfs(true, function (err) {
      if (err) console.warn("hillfire: the browser's storage could not be read (" + err + "); settings last for this visit only");
      removeRunDependency("hillfire-settings");
    });
  });
});

// The browser's file system keeps each file as a record in a database named after the folder,
// with the time it was written, and compares those times as Dates. A record whose time is anything
// else (a number or a string, from another page or a hand edit) makes every later copy to the
// storage throw before it writes, so no setting would ever be kept again. Such a record is
// replaced before the folder is loaded: the same contents with the present time, one console line
// each. What the contents say is the program's business (a damaged file is set aside there).
function hillfireMendStoredTimes(name, done) {
  var finished = false;
  function finish(db) {
    if (db) db.close();
    if (!finished) { finished = true; done(); }
  }
  var request;
  try {
    request = window.indexedDB && window.indexedDB.open(name);
  } catch (e) {
    request = null;
  }
  if (!request) return finish(null);
  request.onerror = function (e) { e.preventDefault(); finish(null); };
  request.onsuccess = function () {
    var db = request.result;
    if (!db.objectStoreNames.contains("FILE_DATA")) return finish(db);  // nothing stored yet
    var mended = [];
    var tx = db.transaction(["FILE_DATA"], "readwrite");
    tx.objectStore("FILE_DATA").openCursor().onsuccess = function (e) {
      var cursor = e.target.result;
      if (!cursor) return;
      var record = cursor.value;
      var t = record && typeof record === "object" ? record.timestamp : null;
      if (t !== null && !(t instanceof Date && !isNaN(t.getTime()))) {
        record.timestamp = new Date();
        cursor.update(record);
        mended.push(String(cursor.primaryKey));
      }
      cursor.continue();
    };
    tx.oncomplete = function () {
      mended.forEach(function (key) {
        console.warn("hillfire: settings: the stored record of " + key + " had no proper time; it was replaced");
      });
      finish(db);
    };
    tx.onabort = function () { finish(db); };
  };
}

// A page being hidden may be a phone about to close the tab: what the game wrote (a running
// battle's replay among it) is copied to the browser's storage at once.
document.addEventListener("visibilitychange", function () {
  if (document.hidden && typeof FS !== "undefined")
    FS.syncfs(false, function (err) {
      if (err) console.warn("hillfire: the game's files could not be kept in the browser's storage: " + err);
    });
});
