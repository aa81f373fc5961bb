#pragma once

// The server routines that post an unprocessed entry (CE_MOVIM_NPROC of any origin: 0 supplier
// EDI, 1 transfer invoice, 2 transfer movement, 3 incoming NF-e) into stock and its payable or
// receivable. All join the caller's transaction (or run in one of their own) and raise on any
// failure, leaving the caller to roll back: nothing of an entry is posted by halves.
//

#include "framework/db/row_set.h"
#include "stock/stock_routines.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// One item of an unprocessed entry as its processing reads it: CE_MOVIM_ITEM_NPROC's values as
// stored, with its product's unit and purchase value; null where the product is not there.
struct ItemNProc {
    QVariant PRODUTO;
    QVariant QTD;
    QVariant VRUNIT;
    QVariant VR_LV_CONTABIL;
    QVariant COD_FIL_EST_FISICO;
    QVariant BC_ICMS_ST;
    QVariant VR_ICMS_ST;
    QVariant VR_ICMS_ORIGINAL;
    QVariant UNID;      // CE_PRODUTOS
    QVariant VR_COMPRA; // CE_PRODUTOS, or CE_PRODUTOS_FILIAL of the branch asked for
    QVariant estoqueDe; // the product whose stock row moves: its master, or itself
    QVariant COD_PEDVDA;
};

// The entry's items in ITEM order, in one read that every step of the processing shares.
// `filialCusto`: the branch whose purchase values are read; none for the company's.
std::vector<ItemNProc> LeItensNProc(db::Database &db, int company, int lanc,
                                   std::optional<int> filialCusto = std::nullopt);

// An entry's CFOP (trimmed) and its TCFO.MOV_ESTOQUE; none when the company has no such CFOP.
// `entrada`: the entry's CE_MOVIM_NPROC row whole (no row when it is missing), as locked with
// the CFOP read; none when only the CFOP was read.
struct CfopNProc {
    QString cfop;
    std::optional<QVariant> movEstoque;
    std::optional<db::RowSet> entrada;
};

struct SP_ERP_INTCE_MOVIM_NPROC_Result {
    int PCOD_LANC_OUT = 0; // the stock entry's number
    // Its items as written, in ITEM order, for the average taxes that follow the posting; none
    // when the copy may have written them otherwise than the entry held them (read them back).
    std::optional<QList<stock::ItemImpostoMedio>> itensLancados;
};

// Posts the company PCOD_EMP's unprocessed entry PCOD_LANC as user PUSUARIO:
// - the entry's row is locked (db::lockRows) and its FLAG moved from '0' or '2' to '1' by a
//   guarded update; an entry already processed (or one another workstation is processing)
//   changes no row and is refused with "Documento <DOC> já processado!", so two workstations
//   never post one entry twice;
// - numbering: the stock entry takes the next LANC of CE_MOVIM (stock::ProximoLancamentoEntrada,
//   reserved), returned in PCOD_LANC_OUT; the unprocessed entry keeps its own number;
// - the header and items are copied into CE_MOVIM / CE_MOVIM_ITEM column by column, the book
//   values (VR_LV_*) as the save computed them; the access key becomes
//   CHAVE_FISCAL_ELETRONICA, FLAG the party kind ('F' supplier, 'C' customer), and an item
//   without a physical-stock branch takes the entry's branch;
// - balance moved, per item, through MovimentaEstoque 'E': none for goods for own use
//   (NF_USOCONSUMO 'S') or a CFOP that moves no stock (TCFO.MOV_ESTOQUE 'N'); the fiscal
//   balance only for "Apenas Estoque (NF)" (ESTOQUE_NF 'S'); both for a booked entry (FISCAL
//   'S'); else the physical one. The products' stock rows are locked in code order first;
// - cost carried: the item's book value per unit (VR_LV_CONTABIL / QTD, 4 decimals; VRUNIT
//   when the item has no book value) goes with the movement, so that it joins the month's
//   average-cost closing;
// - the products' last purchase date becomes the document's exit date (its receipt date when
//   it has none).
// An EDI entry's bill (DT_VENCTO, NUM_TITULO_FINANC, OBS_TITULO_FINANC) stays on its
// processed CE_MOVIM_NPROC row as the supplier sent it: an EDI entry carries no title or
// instalments of its own (NF_TITULOS_NPROC), so no payable is written for it here; the buyer
// keys it in payables from that bill.
// `itens`: the entry's items as LeItensNProc read them earlier in the same transaction (their
// stock columns and their products' units unchanged since), or null to read them here.
// `cfop`: the entry's CFOP with its TCFO.MOV_ESTOQUE as read earlier in the same transaction,
// used while the entry still names that CFOP; null to read it here. Its `entrada`, the entry's
// row locked earlier in the same transaction and not written since, is taken as the row this
// posting locks and reads.
SP_ERP_INTCE_MOVIM_NPROC_Result SP_ERP_INTCE_MOVIM_NPROC(db::Database &db, int PCOD_EMP,
                                                         int PCOD_LANC, const QString &PUSUARIO,
                                                         const std::vector<ItemNProc> *itens =
                                                             nullptr,
                                                         const CfopNProc *cfop = nullptr);

struct SP_ERP_INSERE_FINANCEIRO_NPROC_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_FORN = 0;
    int PCOD_TITULO_NPROC = 0;
    int PCOD_TITULO = 0;
    QString PFINANC_TIPO;
    QString PUSER_INC;
    QDateTime PDT_INC; // invalid: the server's time
};

// The entry's title (NF_TITULOS_NPROC of company PCOD_EMP, party PCOD_FORN and TITULO =
// PCOD_TITULO_NPROC) becomes, numbered PCOD_TITULO, a payable (CP_TITULOS through
// PRC_ERP_INSERE_CP_TITULOS) for PFINANC_TIPO 'P' or a receivable (CR_TITULO) for 'R', with its
// cost centre, result account, payment form, document and observation. A receivable keeps the
// sign the entry gave it (negative: the customer's credit).
void SP_ERP_INSERE_FINANCEIRO_NPROC(db::Database &db,
                                    const SP_ERP_INSERE_FINANCEIRO_NPROC_Args &args);

struct SP_ERP_INSERE_FINANCEIRO_PARCELAS_NPROC_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_FORN = 0;
    int PCOD_TITULO_NPROC = 0;
    int PCOD_TITULO = 0;
    QString PFINANC_TIPO;
};

// The title's instalments (NF_PARCELAS_NPROC), in order, into CP_PARCELAS
// (PRC_ERP_INSERE_CP_PARCELAS) or CR_PARCELAS, amounts as stored, so they add up to the title.
void SP_ERP_INSERE_FINANCEIRO_PARCELAS_NPROC(
    db::Database &db, const SP_ERP_INSERE_FINANCEIRO_PARCELAS_NPROC_Args &args);

// The two above one after the other, as an entry's processing runs them, the entry's title read
// once. `lidas`: the instalments' NF_PARCELAS_NPROC rows (all their columns, in order) as the
// caller read them in the same transaction, taken over; null to read them here.
void InsereFinanceiroComParcelasNProc(db::Database &db,
                                      const SP_ERP_INSERE_FINANCEIRO_NPROC_Args &titulo,
                                      const SP_ERP_INSERE_FINANCEIRO_PARCELAS_NPROC_Args &parcelas,
                                      db::RowSet *lidas = nullptr);

// A title or instalments that are not there, or a kind other than 'P' and 'R', are refused.

// The condition that keeps a pricing mark's UPDATE of CE_MOVIM_ITEM_NPROC to the items whose
// FLAG it changes (a blank mark is null), its value appended to `params`. Both engines write a
// whole new row for every row an UPDATE takes, even one left as it was.
QString marcaMuda(const QString &flag, QVariantList &params);

// The items' pricing marks (CE_MOVIM_ITEM_NPROC.FLAG) held while a run of entries shares one
// SQLite transaction: an entry whose items all take one mark has it held here once its
// purchase values' step is kept, the copy into the posted entry takes it from here, and every
// mark held is written just before the commit. Only one at a time per connection; what is not
// written goes with it.
class MarcasItensAdiadas {
public:
    explicit MarcasItensAdiadas(db::Database &db);
    ~MarcasItensAdiadas();
    MarcasItensAdiadas(const MarcasItensAdiadas &) = delete;
    MarcasItensAdiadas &operator=(const MarcasItensAdiadas &) = delete;

    // The one held for this connection, if any.
    static MarcasItensAdiadas *de(const db::Database &db);
    void retem(int company, int lanc, const QString &flag);
    // The mark held for the entry's items; null when none is.
    const QString *marcaDe(int company, int lanc) const;
    void esquece(int company, int lanc);
    // Writes the marks held, the entries in key order, and holds nothing after.
    void grava();

private:
    db::Database &db_;
    std::map<std::pair<int, int>, QString> retidas_;
};

// The products an entry's items name, as a run of entries sharing one SQLite transaction has
// read them (CE_PRODUTOS' UNID, VR_COMPRA and stock row): LeItensNProc then reads each entry's
// items without joining their products, and a product once a run. Where the run holds the stock
// totals (stock::TotaisAdiados), the read locks the rows and notes their totals there, so the
// posting's lock of the same rows reads nothing. A step that writes one of these columns
// forgets the product; a failed entry forgets them all. Made and dropped with the run's
// transaction, one at a time per connection.
class ProdutosLidosNoLote {
public:
    explicit ProdutosLidosNoLote(db::Database &db);
    ~ProdutosLidosNoLote();
    ProdutosLidosNoLote(const ProdutosLidosNoLote &) = delete;
    ProdutosLidosNoLote &operator=(const ProdutosLidosNoLote &) = delete;

    // The one held for this connection, if any.
    static ProdutosLidosNoLote *de(const db::Database &db);
    // UNID, VR_COMPRA and the stock row of the company's product `code`; null when not held.
    const QVariantList *produto(int company, int code) const;
    // Reads the products of `codes` not held yet.
    void le(int company, const QList<int> &codes);
    void esquece(int company, int product);
    void esqueceTodos();

private:
    db::Database &db_;
    std::map<std::pair<int, int>, QVariantList> lidos_;
};

// What a run of entries sharing one SQLite transaction read of tables none of their steps
// writes (the purchase parameters, the CFOPs, the user's right to process): nobody else writes
// while the transaction holds the database, so each read gives every entry of the run the
// answer it gave the first. Made and dropped with the run's transaction, one at a time per
// connection.
class LeiturasDoLote {
public:
    explicit LeiturasDoLote(db::Database &db);
    ~LeiturasDoLote();
    LeiturasDoLote(const LeiturasDoLote &) = delete;
    LeiturasDoLote &operator=(const LeiturasDoLote &) = delete;

    // The one held for this connection, if any.
    static LeiturasDoLote *de(const db::Database &db);
    // The read's rows, as the run read them the first time it made it.
    const db::RowSet &rows(const QString &sql, const QVariantList &params);
    // Whether the check of `key` passed earlier in the run; passa() records that it did.
    bool passou(const QString &key) const;
    void passa(const QString &key);

private:
    db::Database &db_;
    std::map<QString, db::RowSet> lidas_;
    std::set<QString> passaram_;
};

} // namespace tarvo::receipt
