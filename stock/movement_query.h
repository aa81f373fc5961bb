#pragma once

// The stock movement query: every physical stock movement of one product in one branch over a
// period, each with the document behind it.
//
// SP_ERP_CONSMOVIMENTACAOESTOQUE returns one row per movement of the history
// CE_MOVIMENTO_ESTOQUE that changed the physical balance, in posting order: DATA, COD_PED,
// COD_PROD, NOME_FANTASIA, VR_UNIT, QTD (the signed change: entries positive, exits negative),
// ITEM and PD_MOVIM ('PD' sales order, 'MOVIM' stock entry document, 'TRANS' manual stock
// transaction, empty for a movement that names no document). Reading the history, not the
// documents, keeps the sums equal to the balances MovimentaEstoque keeps: a count's row is the
// change it made, and a retroactive movement sits at its own date.
//
// The document of a movement is the one its history names, as every poster writes it
// ("... pedido de venda N ...", "... lançamento N ...", "Transação Entrada : N"...). Its
// partner (customer or supplier; for a manual transaction "Transação de Entrada", "Transação de
// Saída" or "Transação de Contagem"), unit value and item are read from it. A document that no
// longer exists leaves a plain row with the history text as its name.
//
// The company is a parameter of its own: every read is scoped to it. The period selects
// movements by the moment they moved stock (both dates inclusive); PTIPO_DATA chooses which
// date an order's row shows (0 emission, 1 delivery). PCONISERA_TRANS 0 leaves out the manual
// transactions' movements. The product is the code as text; a product with a master product
// shows the master's movements, where its stock moves.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::stock {

// The document a history text names.
struct DocumentoMovimento {
    QString tipo;          // "PD", "MOVIM", "TRANS" or empty
    int numero = 0;        // order, entry or transaction number
    QString nomeTransacao; // for "TRANS": "Transação de Entrada", "... Saída", "... Contagem"
};
DocumentoMovimento DocumentoDoHistorico(const QString &history);

// The names manual transactions show in NOME_FANTASIA, by their TIPO 'E', 'S' or 'C'.
QString NomeTransacaoAvulsa(const QString &tipo);

struct FiltroMovimentacao {
    int company = 0;
    int branch = 0;
    QString product;
    QDate first;
    QDate last;
    int tipoData = 0;
    bool considerarTransacoes = true;
};

// Runs SP_ERP_CONSMOVIMENTACAOESTOQUE on the connection.
db::RowSet ConsultaMovimentacaoEstoque(db::Database &db, const FiltroMovimentacao &filtro);

// The totals of a result: all QTD, the positive and the negative ones.
struct TotaisMovimentacao {
    double total = 0;
    double entradas = 0;
    double saidas = 0;
};
TotaisMovimentacao TotalizaMovimentacao(const db::RowSet &rows);

// The branches of the window's list: "00" + code + "-" + name, by code; only those of
// TUSUARIOS_VISFILIAL when the user's HABVISFIL is 'S'.
struct FilialConsulta {
    int codigo = 0;
    QString texto;
};
QList<FilialConsulta> FiliaisConsultaMovimentacao(db::Database &db, int company, int user);

struct SP_ERP_CONSMOVIMENTACAOESTOQUE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PCOD_PROD;
    QDate PDT_INICIAL;
    QDate PDT_FINAL;
    int PTIPO_DATA = 0;
    int PCONISERA_TRANS = 0;
};

struct SP_ERP_CONSMOVIMENTACAOESTOQUE_Result {
    int returnValue = 0;
    db::RowSet rows;
};

// The movements described above; a missing company or period is refused.
SP_ERP_CONSMOVIMENTACAOESTOQUE_Result
SP_ERP_CONSMOVIMENTACAOESTOQUE(db::Database &db, const SP_ERP_CONSMOVIMENTACAOESTOQUE_Args &args);

} // namespace tarvo::stock
