// A small extension page: it has the host evaluate a script, listens for a host event, announces
// an event of its own and stops listening again, signs in through the host's sign-in service, has
// a small form to take the focus, runs a small command and keeps a note in a folder through the
// native extension. Each step logs what the page sees, so that the demo can show the page's side
// of every call.
var demo = (function () {
  var bridge = __zemra_tav__;
  var convertion = tav.encoding.convertion;

  function show(value) {
    return value === undefined ? 'undefined' : typeof value + ' ' + JSON.stringify(value);
  }

  function onDocumentChanged(event) {
    console.log('listener got ' + show(event));
  }

  return {
    askHost: function (script) {
      var answer = bridge.evalScript(script, function (result) {
        console.log('evalScript callback got ' + show(result));
      });
      console.log('evalScript(' + JSON.stringify(script) + ', callback) answered ' + show(answer));
    },

    listen: function (type) {
      var answer = bridge.addEventListener(type, onDocumentChanged);
      console.log('addEventListener(' + JSON.stringify(type) + ', listener) answered ' +
                  show(answer));
    },

    // The host reads an event's fields by position: type, then data (Base64 of UTF-8 JSON).
    announce: function (type, payload) {
      var event = {type: type, data: convertion.utf8_to_b64(JSON.stringify(payload))};
      var answer = bridge.dispatchEvent(event);
      console.log('dispatchEvent(' + JSON.stringify(event) + ') answered ' + show(answer));
    },

    stopListening: function (type) {
      var answer = bridge.removeEventListener(type, onDocumentChanged);
      console.log('removeEventListener(' + JSON.stringify(type) + ', listener) answered ' +
                  show(answer));
    },

    // The host's sign-in service: connect, then ask for an access token for the user.
    signIn: function (clientId, clientSecret, userGuid) {
      console.log('yroConnect() answered ' + show(bridge.yroConnect()));
      var granted = bridge.yroFetchAccessToken('demo', clientId, clientSecret, userGuid);
      console.log('yroFetchAccessToken(...) answered ' + show(granted));
    },

    // A name field, a read-only note, a button that is disabled until the name is given and a
    // link to help.
    buildForm: function () {
      [['input', {id: 'name'}],
       ['textarea', {id: 'note', readonly: 'readonly'}],
       ['button', {id: 'send', disabled: 'disabled'}],
       ['a', {id: 'help', href: '#help'}]].forEach(function (field) {
        var element = document.createElement(field[0]);
        for (var name in field[1]) element.setAttribute(name, field[1][name]);
        document.body.appendChild(element);
      });
      console.log('form built: input#name, textarea#note (read-only), button#send (disabled), ' +
                  'a#help');
    },

    // Runs a small command: what it writes comes to one function, its end to another.
    runCommand: function (path, args) {
      var pid = tav.CreateProcess([path].concat(args));
      console.log('CreateProcess(' + JSON.stringify([path].concat(args)) + ') answered a pid: ' +
                  (pid > 0) + ', status ' + tav.GetLastError());
      tav.SetupStdOutHandler(pid, function (text) {
        console.log('the command wrote ' + show(text));
        // Asked for after the output, so that the end is told after it.
        tav.OnQuit(pid, function () {
          console.log('the command ended; IsRunning now answers ' + show(tav.IsRunning(pid)) +
                      ' with status ' + tav.GetLastError() + ' (no such process)');
        });
      });
    },

    // The native extension's files: a folder, a note written into it, the folder's listing and
    // the note read back; every call leaves its status for tav.GetLastError() (0 ok, 3 not found).
    keepNote: function (folder, text) {
      var notes = folder + '/notes';
      var note = notes + '/note.txt';
      function status() { return ', status ' + tav.GetLastError(); }
      tav.MakeDir(notes);
      console.log('MakeDir("notes")' + status());
      tav.WriteFile(note, text, 'UTF-8');
      console.log('WriteFile("notes/note.txt", ' + JSON.stringify(text) + ', "UTF-8")' + status());
      console.log('ReadDir("notes") answered ' + show(tav.ReadDir(notes)) + status());
      console.log('ReadFile("notes/note.txt", "UTF-8") answered ' +
                  show(tav.ReadFile(note, 'UTF-8')) + status());
      console.log('ReadFile("notes/note.txt", "Base64") answered ' +
                  show(tav.ReadFile(note, 'Base64')) + status());
      console.log('ReadFile("notes/gone.txt", "UTF-8") answered ' +
                  show(tav.ReadFile(notes + '/gone.txt', 'UTF-8')) + status());
    },

    // A host query; without an answer the page gets the preset, the empty text.
    hostEnvironment: function () {
      console.log('getHostEnvironment() answered ' + show(bridge.getHostEnvironment()));
    },

    misuse: function () {
      console.log('addEventListener() answered ' + show(bridge.addEventListener()) +
                  ', dispatchEvent("text") answered ' + show(bridge.dispatchEvent('text')));
    }
  };
})();
