// Hands the browser's languages, most wanted first, to the program where it looks for the
// system's (LANG and LANGUAGE, as on the desktop), so that a first visit speaks the browser's
// language where the game has it; a language chosen in the game's menu is stored and wins.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var langs = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || "zh"];
  var names = Array.prototype.map.call(langs, function (l) { return String(l).replace(/-/g, "_"); });
  ENV.LANG = names[0] + ".UTF-8";
  ENV.LANGUAGE = names.join(":");
});
