#pragma once

// The homologation's remittance path and the e-mail that carries the test boletos and the test
// remittance to the bank, through the current user's mail settings.

#include "framework/core/ry_email.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// The remittance file the collection centre opens for a wallet's folder: the folder and
// "REMESSA.TXT", with one separator between them whichever way the folder ends.
QString CaminhoArquivoRemessa(const QString &dirRemessa);

// Page 12's e-mail.
struct EmailHomologacao {
    int empresa = 0;
    int usuario = 0; // COD_USER of the current user
    QString remetente;
    QString destinatarios;
    QString assunto;
    QString mensagem;
    bool enviaBoletos = true;
    bool enviaRemessa = true;
    QString arquivoBoletos;
    QString arquivoRemessa;
};

// The control a refusal of the e-mail leaves the focus on.
enum class CampoEmail {
    Nenhum,
    Usuario,
    Remetente,
    Destinatarios,
    Assunto,
    Mensagem,
    Opcoes,
    ArquivoBoletos,
    ArquivoRemessa
};

// ValidaDadosEmail: the control at fault after the message, Nenhum when all pass.
CampoEmail ValidaDadosEmail(db::Database &db, const EmailHomologacao &email);
// The body the bank receives: the message, two line breaks and the program's credit line.
QString CorpoEmailHomologacao(const QString &mensagem);
// Sends through the user's mail settings, the password revealed only for the send; true after
// "E-mail enviado com sucesso!", false after the failure's message. `status` gets the text the
// status line shows.
bool EnviaEmailHomologacao(db::Database &db, const EmailHomologacao &email, QString &status,
                           const EmailOptions &options = EmailOptions());

} // namespace tarvo::receivables
