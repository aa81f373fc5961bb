#pragma once

// The rules of the NF-e parameters window: the checks of a branch's row, its save with the
// branch's authorised persons in one transaction, and the test e-mail.
//
// The secret settings (PASSWORD, the password part of PATH_CERTIFICADO_DIGITAL_ARQUIVO,
// NFCE_CSC, the Velnora portal's ID_AUTENTICACAO_CLI) are written sealed by the installation's secret store and never read into the
// shared parameter dataset; the window's edits for them are write-only: an empty value while
// altering keeps what is stored.

#include "framework/core/ry_email.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

struct PessoaAutorizadaNFe {
    QString doc;       // CPF (11) or CNPJ (14)
    QString descricao; // the person responsible
};

struct FalhaParametrosNFe {
    QString mensagem;
    char tipo = 'I';
    QString pagina; // "Diretórios", "Registros", "Danfe", "Velnora", "Autorização"; empty stays
};

// The columns the window edits, by name.
const QStringList &ColunasParametrosNFe();

// The checks of the save, in the window's order; none: accepted. `valores` holds the columns
// by name as the window has them.
std::optional<FalhaParametrosNFe> ValidaParametrosNFe(db::Database &db, const QVariantMap &valores,
                                                      bool inserindo,
                                                      const QList<PessoaAutorizadaNFe> &pessoas);

// Checks, then writes the row (VERSAO_DADOS set, secrets sealed) and replaces the branch's
// authorised persons of the current company, in one transaction. The user needs the right to
// include (inserting) or alter "Parâmetros NF-e". Throws tarvo::Error with the message.
// `lidos`: the row as the window read it. The batch counter ID_ULT_LOTE still holding what was
// read is not written back, so batches numbered meanwhile keep their numbers; typed anew, it is.
void SalvaParametrosNFe(db::Database &db, QVariantMap valores, bool inserindo,
                        const QList<PessoaAutorizadaNFe> &pessoas, const QVariantMap &lidos = {});

// The stored secrets of a branch in the clear, for the services that need them.
QString CscNFCe(db::Database &db, int filial);
QString SenhaCertificadoArquivo(db::Database &db, int filial);

// The test message to the sender's own address. A blank password means the stored one of
// `filial`. Gives the message to show and its kind ('I' configured, 'E' failure or a missing
// setting's 'I').
QPair<QString, char> TestaEmailParametrosNFe(db::Database &db, int filial, const QString &host,
                                             const QString &usuario, const QString &senha,
                                             int porta, const QString &criptografia,
                                             const EmailOptions &opcoes = EmailOptions());

// The single row of NFE_STATUS: the default branch and the NF-e and MDF-e environments.
struct ParametrosStatusNFe {
    int filialPadrao = 0;          // COD_DIV_PADRAO
    QString ambiente;              // "1" Produção, "2" Homologação
    QString tipoOperacao;          // "1" Normal, "2" Contingência, "3" Contingência SVC
    bool enviaDadosOrigDest = false;
    QString ambienteMdfe;          // "1", "2"
    QString tipoOperacaoMdfe;      // "1", "2"
};

// The row, or none while the table is empty.
std::optional<ParametrosStatusNFe> LeParametrosStatusNFe(db::Database &db);

// The required ones checked ("Filial deve ser preenchido(a) !"), then the row written (added
// when the table has none) in one transaction with the table's rows locked; TIMEOUT_SERVICO is
// kept. The user needs the right to alter "Param. Status NF-e". Throws tarvo::Error.
void SalvaParametrosStatusNFe(db::Database &db, const ParametrosStatusNFe &status);

} // namespace tarvo::nfe
