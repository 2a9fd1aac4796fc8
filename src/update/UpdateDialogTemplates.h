#pragma once
// The shell's own update dialogs: the progress dialog (installed and newest
// version, progress bar, status line) and the error dialog (the message with
// Retry, Close and Cancel), so that the hot update runs, and can be retried,
// on a game that ships no templates of its own. A game's own
// builtin/Prefabs/UpdateDlg.json and UpdateErrDlg.json still win.

namespace gs {

// The template documents (JSON text) of "Prefabs/UpdateDlg" and
// "Prefabs/UpdateErrDlg".
const char* BuiltinUpdateDlgTemplate();
const char* BuiltinUpdateErrDlgTemplate();

// Makes both the built-in resources' defaults (Resources::SetDefault).
void RegisterBuiltinUpdateDialogs();

}  // namespace gs
