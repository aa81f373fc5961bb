#pragma once

// Small routines that touch the workstation rather than the database: the login memory of the
// last user and company, other registry reads, the computer and user names, the program's
// version, and folder and file operations. The registry is the ini store of registry_store.h.

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo {

// Login memory under HKEY_CURRENT_USER\Tarvo\SistemaTarvo, stored as decimal texts.
// Writes throw tarvo::Error when the store cannot be written; reads fall back to -1 (user) and
// 1 (company) when the value is missing, unreadable or not a number.
void GravaCodUsuarioRegistro(int codUsuario);
int LeCodUsuarioRegistro();
void GravaCodEmpresaRegistro(int codEmpresa);
int LeCodEmpresaRegistro();

// The text value under HKEY_CURRENT_USER\ + keyPath; empty when the key or the value does not
// exist or the store cannot be read. Never creates anything.
QString LeChaveRegistro(const QString &keyPath, const QString &name);

// The programs folder: ProgramFilesDir under
// HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion in the store, "/opt" when it is
// not set. When the store cannot be read, shows the error and returns an empty text.
QString PastaArquivosProgramas();

// The host name, cut to 15 characters; empty when the system gives a blank name.
QString NomeComputador();

// The logged-on user (USER, then LOGNAME, then the account name), cut to 49 characters.
QString UsuarioWindows();

// The program's version from the build ("major.minor.release"); missing parts are 0.
void LeVersaoExecutavel(quint16 &major, quint16 &minor, quint16 &release, quint16 &build);
// "major.minor.release.build"
QString VersaoExecutavel();

// Names (without folder) of the folder's ordinary (not hidden) files matching the mask (case-insensitive, as the
// Windows file system matches), in name order. One empty name when none matches; nullopt when
// the folder does not exist.
std::optional<QStringList> ListaArquivos(const QString &folder, const QString &mask);

// Number of entries named *.<extension> in the folder that are not folders (hidden ones too).
int ContaArquivos(const QString &folder, const QString &extension);

// Deletes every file directly inside the folder, hidden ones too (sub-folders stay).
void ApagaArquivosPasta(const QString &folder);

// Deletes the folder with everything in it, permanently. With confirm, asks first and keeps
// the folder when the answer is No.
void ApagaPasta(const QString &folder, bool confirm);

// The file's size in KB (bytes / 1024). Throws tarvo::Error when the file cannot be opened.
double TamanhoArquivoKB(const QString &fileName);

// Records the browser-emulation value (11999, named after the executable) under the three
// FEATURE_BROWSER_EMULATION keys of the store. There is no embedded browser here; the values
// are kept so that the routine keeps its contract. False at the first key that cannot be
// written, after showing why when showErrors.
bool ConfiguraEmulacaoNavegador(bool showErrors);

} // namespace tarvo
