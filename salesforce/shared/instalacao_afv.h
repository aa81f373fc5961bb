#pragma once

// Whether this workstation may use the handheld routines. The web-service client is part of the
// program, so nothing is downloaded, unpacked or registered: the check is the service's answer.

#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::salesforce {

// Codes of the check.
enum CodigoInstalacaoAfv : int {
    AfvArquivoFaltando = 0,    // never given: the client has no files of its own
    AfvVersaoDesatualizada = 1, // never given: the client is the program's own version
    AfvFalhaWebService = 2,    // the service's answer or the error text
    AfvLiberada = 3,
};

// True with code 3 "Utilização AFV liberada" when the current company's service answers "OK",
// "NOTOK" or nothing; otherwise false with code 2 and the answer (or the error's text).
bool VerificaInstalacaoAfv(db::Database &db, int &codigo, QString &mensagem);

} // namespace tarvo::salesforce
