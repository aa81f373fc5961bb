#pragma once

// Receiving lots of the warehouse (LG_CODEBAR_LOTE): a lot groups what arrives in one unloading,
// its receiving documents (LG_CODEBAR_RECEBIMENTO: purchase orders with the supplier's invoice,
// copies of an order for a second document, documents without order). A purchase order belongs
// to one lot at most (CC_PEDIDO.FLAG_CODEBAR 1). Nothing here shows a message.

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

// The lot code: the day as yyMMdd and the lot's number of that day in 3 digits. A number
// outside 1..999 is refused (tarvo::Error): a fourth digit would give another day's code.
QString CodigoLoteRecebimento(const QDate &dia, int seq);

struct PRC_ERP_CODEBAR_INSERE_LOTE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PCOD_LOTE;
    QDate PDATA;
    int PSEQ = 0;
    QString PUSUARIO_CAD;
    QDateTime PDT_HR_CAD;
    int PORIG_LOTE = 0;
    std::optional<int> PCOD_FORN_LOTE; // none: null
};
// Creates the lot open ('A').
void PRC_ERP_CODEBAR_INSERE_LOTE(db::Database &db, const PRC_ERP_CODEBAR_INSERE_LOTE_Args &args);

struct PRC_ERP_CODEBAR_INSERE_RECEBIMENTO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PCOD_LOTE;
    int PPED_COMPRA = 0;
    int PCOD_FORN = 0;
    int PNF = 0;
    QString PLOTE_FORN;
    QString PSERIE;
    int PTIPO_RECEB = 0;
    QString PCOND_NF = QStringLiteral("N");
    QString PUSUARIO_CAD;
    QDateTime PDATA_CAD;
};
// Writes one receiving row of the lot. A series or supplier's lot longer than its column is
// refused naming the field.
void PRC_ERP_CODEBAR_INSERE_RECEBIMENTO(db::Database &db,
                                        const PRC_ERP_CODEBAR_INSERE_RECEBIMENTO_Args &args);

// One composed document of a new lot: an order (0 none), its supplier and the supplier's
// invoice number, series and lot as typed; COND_NF 'N' the order's own row or a document
// without order, 'C' a copy of an order's row for another document.
struct DocumentoLote {
    int pedCompra = 0;
    int codForn = 0;
    int nf = 0;
    QString serie;
    QString loteForn;
    QString condNf = QStringLiteral("N");
};

struct GravacaoLote {
    int empresa = 0;
    int filial = 0;
    std::optional<int> fornecedor; // the lot's supplier; none when not given
    QList<DocumentoLote> composicao;
    QString usuarioNome; // the user's NOME
};

struct ResultadoLote {
    QString codLote;  // the lot written; empty when refused or failed
    QString recusa;   // a refusal by the branch's rules (kind "I")
    QString falha;    // a failed write (kind "E"), to be logged with the lot after the rollback
    QString loteTentado; // the lot code the failed write was giving
    bool ok() const { return recusa.isEmpty() && falha.isEmpty(); }
};

// The checks of "Avançar" by the branch's parameters (LG_CODEBAR_PARAM): the supplier when
// OBG_VINC_FORN_LOTECB is 'S', an order when EXIGE_PED_COMPRA is 'S', every document's number
// and series when OBRIGA_NF_SERIE_CONFERENCIA is 'S'. Empty when it may go on.
QString RecusaAvancoLote(db::Database &db, const GravacaoLote &lote);

// Creates the lot and writes its receiving rows and its orders' flags in one transaction, run
// again from its start when another workstation wrote the same rows. The lot's number is the
// day's next (server date, over all companies), drawn from a counter; the 1000th lot of a day is
// refused. Each order is locked and must not be in a lot yet: a taken order is named and nothing
// is written. A failure rolls everything back and is returned with its step's text.
ResultadoLote GravaLoteRecebimento(db::Database &db, const GravacaoLote &lote);

// The supplier's purchase orders of the company that no lot holds (FLAG_CODEBAR not 1), leaving
// out those already composed: the order typed, else those dated from `de` to `ate` (whole
// days). Columns COD_PED, QTD_ITENS, PESO_BRUTO (the items' gross weight, 2 decimals), DATA,
// PREV_ENTREGA, OBS.
db::RowSet PedidosCompraParaLote(db::Database &db, int empresa, int fornecedor,
                                 std::optional<int> pedido, const QDate &de, const QDate &ate,
                                 const QList<int> &compostos);

// The lot search: by code, by the trade name of a receipt's supplier, or by day (from `de` to
// `ate`), containing the text with `semelhanca`, equal to it without. Cancelled lots are never
// offered; received ones ('F') only to the label windows (`paraEtiquetas`). Newest first.
enum class PesquisaLotePor { Lote, Fornecedor, Data };
struct PesquisaLote {
    PesquisaLotePor por = PesquisaLotePor::Lote;
    QString texto;
    QDate de;
    QDate ate;
    bool semelhanca = true;
    bool paraEtiquetas = false;
};
// Columns COD_LOTE, COD_DIV, DATA, SITUACAO, TIPO_LOTE ("PCP" or "Recebimento"), USUARIO_CAD.
db::RowSet PesquisaLotesCodeBar(db::Database &db, int empresa, const PesquisaLote &p);

// The lot's receiving rows: COD_DIV, PED_COMPRA, COD_FORN, FANTASIA, NF, SERIE, USUARIO_CAD,
// DATA_CAD.
db::RowSet RecebimentosDoLote(db::Database &db, int empresa, int filial, const QString &lote);

// A production lot (ORIG_LOTE 1) for a production record: the day's next lot with one receiving
// row whose NF is the record number, no order and no series, for the given supplier. Joins an
// open transaction. PCOD_LOTE "0" when no lot was made (the day's 999 lots are taken).
struct PRC_ERP_GERA_CODEBAR_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PUSUARIO_CAD;
    int PCOD_AP = 0;
    int PCOD_FORN = 0;
};
struct PRC_ERP_GERA_CODEBAR_Result {
    QString PCOD_LOTE = QStringLiteral("0");
};
PRC_ERP_GERA_CODEBAR_Result PRC_ERP_GERA_CODEBAR(db::Database &db,
                                                 const PRC_ERP_GERA_CODEBAR_Args &args);

// GERA_UA of the branch's parameters ('S': the branch labels by storage unit); none or null: no.
bool GeraUaFilial(db::Database &db, int empresa, int filial);

} // namespace tarvo::barcode
