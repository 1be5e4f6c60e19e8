// The native extension "tav". Each function below is a native of the render process: it answers
// its result (undefined for those without one) and keeps a status that tav.GetLastError()
// reads back: 0 ok, 1 failed, 2 bad arguments, 3 not found, 4 read denied, 5 bad encoding,
// 6 write denied, 7 disk full, 8 is a directory, 10 target exists, 101 too many processes,
// 102 no such process.
var tav;
if (!tav) tav = {};
(function () {
  // Open and save panels: JSON array text of the chosen paths (the save panel: the path), ""
  // when cancelled.
  native function ShowOpenDialog(allowMultiple, chooseDirectories, title, initialDirectoryUrl,
                                 fileTypes);
  native function ShowOpenDialogEx(allowMultiple, chooseDirectories, title, initialDirectory,
                                   fileTypes, unused, prompt);
  native function ShowSaveDialogEx(title, initialDirectory, fileTypes, defaultName, unused,
                                   prompt, nameFieldLabel);

  // Files and folders.
  native function ReadDir(path);
  native function MakeDir(path);
  native function Rename(oldPath, newPath);
  native function IsDirectory(path);
  native function ReadFile(path, encoding);
  native function WriteFile(path, data, encoding);
  native function SetPosixPermissions(path, mode);
  native function GetFileModificationTime(path);
  native function DeleteFileOrDirectory(path);

  native function GetLastError();

  // Child processes: CreateProcess([path, argument, ...]) answers the process id, -1 when the
  // launch failed.
  native function CreateProcess(pathAndArguments);
  native function SetupStdOutHandler(pid, callback);
  native function SetupStdErrHandler(pid, callback);
  native function WriteStdIn(pid, text);
  native function GetWorkingDirectory(pid);
  native function WaitFor(pid);
  native function OnQuit(pid, callback);
  native function IsRunning(pid);
  native function Terminate(pid);

  native function OpenURLInDefaultBrowser(url);

  tav.ShowOpenDialog = ShowOpenDialog;
  tav.ShowOpenDialogEx = ShowOpenDialogEx;
  tav.ShowSaveDialogEx = ShowSaveDialogEx;
  tav.ReadDir = ReadDir;
  tav.MakeDir = MakeDir;
  tav.Rename = Rename;
  tav.IsDirectory = IsDirectory;
  tav.ReadFile = ReadFile;
  tav.WriteFile = WriteFile;
  tav.SetPosixPermissions = SetPosixPermissions;
  tav.GetFileModificationTime = GetFileModificationTime;
  tav.DeleteFileOrDirectory = DeleteFileOrDirectory;
  tav.GetLastError = GetLastError;
  tav.CreateProcess = CreateProcess;
  tav.SetupStdOutHandler = SetupStdOutHandler;
  tav.SetupStdErrHandler = SetupStdErrHandler;
  tav.WriteStdIn = WriteStdIn;
  tav.GetWorkingDirectory = GetWorkingDirectory;
  tav.WaitFor = WaitFor;
  tav.OnQuit = OnQuit;
  tav.IsRunning = IsRunning;
  tav.Terminate = Terminate;
  tav.OpenURLInDefaultBrowser = OpenURLInDefaultBrowser;
})();
