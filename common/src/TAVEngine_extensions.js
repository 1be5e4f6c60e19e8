// The native extension "tav". Each function below is a native of the render process: it answers
// its result (undefined for those without one) and keeps a status that tav.GetLastError()
// reads back: 0 ok, 1 failed, 2 bad arguments, 3 not found, 4 read denied, 5 bad encoding,
// 6 write denied, 7 disk full, 8 is a directory, 10 target exists, 101 too many processes,
// 102 no such process.
var tav;
if (!tav) tav = {};
(function () {
  native function GetLastError();
  tav.GetLastError = GetLastError;
})();
