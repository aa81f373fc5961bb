#pragma once

// The remittance file of a CobreBem collection portfolio through the one remittance run: the
// composed instalments not sent yet are described to the CobreBem engine one boleto each, the
// component writes the file, the instalments are stamped and, when the bank issues the boletos,
// their boleto rows are recorded. Stamps, boleto rows, counters and the file are one change:
// the file takes its place in the remittance folder only after the commit, and a failure leaves
// nothing.

#include "collection/corrida_remessa.h"

#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {
class OpcoesCarteira;
}

namespace tarvo::receivables {

// The remittance's count, total and folder (QTD_TITULOS, VLR_TOTAL, DIR_REMESSA; one row, zero
// without instalments) of the instalments composed into the portfolio PBANCO/PCARTEIRA of the
// branches PFILIAL (one branch, "7", or the bound list "(001,002)") and not sent, registered or
// paid.
db::RowSet SP_ERP_PARAMGERARQREMESSA(db::Database &db, int PEMPRESA, const QString &PFILIAL,
                                     const QString &PBANCO, const QString &PCARTEIRA);

// One row per such instalment, ordered by boleto (BOLID), then title and instalment, so the
// rows of one boleto are consecutive; money of the portfolio's rates rounded here (fine = rate
// / 100 × value, interest per day = monthly rate / 30 / 100 × value). PESSOA_FJ is the kind of
// the title's own customer of the company, SEUNUMERO the boleto's (null without a boleto row).
db::RowSet SP_ERP_PREPARAGERARQREMESSA(db::Database &db, int PEMPRESA, const QString &PFILIAL,
                                       const QString &PBANCO, const QString &PCARTEIRA);

struct ChaveRemessa {
    int empresa = 0;
    int filial = 0;
    QString banco;
    QString carteira;
};

struct TotaisRemessa {
    int qtdTitulos = 0;
    double vlrTotal = 0;
    QString dirRemessa;
};
// The portfolio's additional options (CB_CONFIG_ADIC); the branch is not used.
collection::OpcoesCarteira LeOpcoesCarteira(db::Database &db, const ChaveRemessa &chave);

TotaisRemessa ParamGerArqRemessa(db::Database &db, const ChaveRemessa &chave);

struct ResultadoRemessa {
    bool semTitulos = false; // "Erro ao Carregar Títulos para Geração do Arquivo."
    QStringList erros;       // titles without a boleto number, left out of the file
};

// The CobreBem road of the one remittance run (corrida_remessa.h): the user must hold the right
// to add in the "Geração Arq. Remessa" routine; one document per boleto (per row when the bank
// issues them) is described to the CobreBem engine, whose component writes the file, and the
// bank-issued boletos are recorded with it. Messages: "Erro ao Carregar Títulos para Geração do
// Arquivo." ("I"), "Erro na geração do Arquivo de Remessa ! …" when a document cannot be filled,
// "Erro na inclusão do boleto ! …" when a boleto row cannot be recorded, the component's own
// failure ("E"), and MensagemFimRemessa ("I"). No audit copy.
OpcoesRemessa OpcoesRemessaCobreBem();
// The window's request: one branch, and the portfolio's remittance folder.
PedidoRemessaEscritural PedidoRemessaCobreBem(const ChaveRemessa &chave, const QString &dirRemessa,
                                              int usuario);
// Throws the rights message when the user may not generate remittance files.
void ExigeDireitoRemessa(db::Database &db, int empresa, int usuario);

// "Atenção! Houve um Erro na Captura dos Títulos: 4711, 4712." or the success message.
QString MensagemFimRemessa(const ResultadoRemessa &r);

} // namespace tarvo::receivables
