#pragma once

// The rules of a stock movement keyed by hand (the stock movement window): the company's
// lists it offers, what its CFOP decides (the partner's kind, the fiscal-treatment flags, the
// counterpart of a branch transfer), the partner's record and its state rule, and the checks
// before an alteration. The movement's records are those of the goods receipt
// (nfe_entrada_dados.h); nothing here writes to the database, and every read is of the
// company it is given.

#include "framework/app/lookup_lists.h"
#include "receipt/entrada/nfe_entrada_dados.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// --- Lists.

// TCFO of the company, by COD_FISCAL (codes and flags trimmed).
QList<CFOPEntrada> ListaCFOPEntrada(db::Database &db, int company);
// TDIVISAO of the scope's company by code, only the user's TUSUARIOS_VISFILIAL branches when
// his HABVISFIL is "S"; "Filial" is "00" + code + "-" + RAZAO_SOCIAL.
QList<FilialEntrada> ListaFiliaisMovimento(db::Database &db, const app::LookupScope &scope);

// --- The CFOP.

// Who the partner of a movement under a CFOP is, by its EST and ESTORNO: an entry ("E") has
// a customer when ESTORNO is not "N" (a sales return), else a supplier; an exit has a supplier
// when ESTORNO is not "N" (a return to the supplier), else a customer. 'F' or 'C'.
QChar TipoParceiroCFOP(const QString &est, const QString &estorno);

// The CFOP's fiscal-treatment flags (NF_TRAT_FISC of the company and COD_FISCAL), each "S" or
// "N"; without a row the defaults below.
struct TratamentoFiscalEntrada {
    QString DESC_BASE_ICMS_ST = QStringLiteral("S");
    QString N_TRIB_OUTRAS_BCICMS = QStringLiteral("N");
    QString DESC_BASE_IPI = QStringLiteral("S");
    QString FRETE_BASE_IPI = QStringLiteral("N");
    QString IPI_BC_PISCOFINS = QStringLiteral("N");
};
TratamentoFiscalEntrada LeTratamentoFiscalEntrada(db::Database &db, int company,
                                                  const QString &cfop);

// ValidaCFOPTrans: the counterpart entry CFOP of an outgoing transfer CFOP of the company
// (TRANSFERENCIA and EST "S"), empty when it is not one.
QString CFOPContrapartidaTransferencia(db::Database &db, int company, const QString &cfop);

// --- The partner.

// The supplier (flag 'F', TFORNECEDOR) or customer ('C', TCLIENTES) of the company with that
// code: trade name, CNPJ, UF and payment term; nothing when the company has none.
std::optional<FornCliXML> LeParceiroMovimento(db::Database &db, int company, QChar flag, int code);

// The CFOP/UF rule: FORA_ESTADO "N" needs the partner in the branch's state, "S" outside it;
// a partner without a state, or another flag, passes.
bool CFOPValidoParaUF(const QString &foraEstado, const QString &ufParceiro,
                      const QString &ufFilial);

// --- Altering a stored movement.

struct MovimentoAlteracao {
    int empresa = 0;
    int usuario = 0;
    QString apelido; // the user's nickname, which opens the closed-period message
    int lanc = 0;
    int filial = 0; // COD_DIV
    QDate data;     // DATA: its month is the one checked
    QString modelo;
    QString flag; // 'F' supplier, else customer
    QString obs;
    int parceiro = 0; // COD_FORN
    QString tipo;     // TIPO: '1' fiscal note, '2' internal movement
};

struct RecusaAlteracao {
    QString mensagem;
    QString tipo; // the message kind: "E" or "I"
    QString foco; // the control to focus, or empty
};

// Whether a customer movement's sales-return receivable (the company's CR_TITULO of that
// customer whose OBS is the movement's link, "MOVIM ENTRADA LANC n") has an instalment with a
// boleto, or, in mode "A" (alteration), also a paid one; mode "E" (deletion) counts boletos only.
bool ExisteBoletoTituloReceber(db::Database &db, int company, int lanc, int customer,
                               const QString &mode);

// The checks before an alteration, in their order: the user's right to alter ("Estoques", 2,
// 1; throws tarvo::Error without it), the closed average-cost month, a movement of the
// ready-delivery van ("PE"), then the paid receivable (customer) or the paid payable
// instalment (supplier, title LANC of type "NF" or "PD" by TIPO). Nothing when it may go on.
std::optional<RecusaAlteracao> VerificaAlteracaoMovimento(db::Database &db,
                                                          const MovimentoAlteracao &m);

} // namespace tarvo::receipt
