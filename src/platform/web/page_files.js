// Takes the files the page fetched for the game (pageFiles in shell.html): this script's own
// bytes are counted as arrived, and the font goes into the program's file system, where the game
// reads it (FontSource::kPackedFont), before the program starts. A page without that loader
// (another shell) fetches the font here.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var files = typeof pageFiles === "object" ? pageFiles : null;
  if (files && typeof hillfireBuild === "object" && hillfireBuild) files.count("hillfire.js", hillfireBuild.files["hillfire.js"] || 0);
  var font = files ? files.font : fetch("hillfire.ttf").then(function (r) {
    if (!r.ok) throw new Error("hillfire.ttf: HTTP " + r.status);
    return r.arrayBuffer();
  });
  addRunDependency("hillfire-font");
  font.then(function (bytes) {
    FS.mkdirTree("/fonts");
    FS.writeFile("/fonts/text.ttf", new Uint8Array(bytes));
    removeRunDependency("hillfire-font");
  }, function (e) {
    abort("the font could not be loaded (" + e.message + ")");
  });
});
