#pragma once

// The stock movement rules: the one routine through which every stock balance change passes
// (MovimentaEstoque), the follow-up routines a stock entry runs after its items are posted,
// the stock of one product, the per-branch stock query of the inventory window, the entry items
// of the fiscal updater and the entry-conference checks.
//
// Every routine runs on the connection it is given and joins the transaction the caller has
// open there: none commits or rolls back a transaction it did not open. Database errors reach
// the caller, which reports them and rolls back its own transaction.

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::stock {

// "NF" for "1", "PD" for "2", empty otherwise.
QString TipoDocumentoMovimento(const QString &code);

// One stock movement through SP_ERP_ALTCE_PRODUTO_ESTOQUE.
// tipoMovto: 'E' entry (adds), 'S' exit (takes away), 'F' setting by count (the balance becomes
// the quantity). tipoBaixa: '0' physical, '1' fiscal, '2' both balances. `custo`: the unit cost
// the movement carries into the average-cost closing (an entry's); null for none.
void MovimentaEstoque(db::Database &db, int company, int branch, int product, const QString &unit,
                      const QString &tipoMovto, double quantity, const QString &history,
                      const QString &user, const QString &tipoBaixa,
                      const QString &lancRetroativo = QStringLiteral("N"),
                      const QString &habTransacao = QStringLiteral("S"),
                      const QVariant &custo = QVariant());

// One setting by count of a batch: the branch's balance of the product becomes the quantity.
struct ContagemEstoque {
    int branch = 0;
    int product = 0;
    QString unit;
    double quantity = 0;
    QString history;
};

// The counts posted as MovimentaEstoque posts each of them ('F', not retroactive, no cost), in
// the order given and with the same rows: the branch and company balances, the branch's
// movement numbers and one history row per count. A count measures against the balance the
// counts before it left. The company rows are locked first, in code order, then the branch
// rows; everything is read a slice of products at a time before anything is written, and the
// writes go a slice of counts at a time, `aCadaFatia` told how many counts are posted so far
// after each (it may throw to stop). Joins the caller's transaction, or runs in one of its
// own; a product the company lacks throws before anything is written.
void MovimentaContagens(db::Database &db, int company, const QList<ContagemEstoque> &contagens,
                        const QString &user, const QString &tipoBaixa,
                        const std::function<void(qsizetype posted)> &aCadaFatia = {});

// One entry or exit of a batch ('E' adds the quantity, 'S' takes it away), not dated back,
// with the unit cost it carries (null for none).
struct MovimentoEstoque {
    int branch = 0;
    int product = 0;
    QString unit;
    double quantity = 0;
    QString history;
    QVariant cost;
    QString tipoBaixa; // empty: the batch's
};

// An entry's last purchase date for MovimentaEstoqueLote to write with the company totals.
struct UltimaCompraLote {
    QDate data; // invalid: none written
    // Out: the products named whose own CE_PRODUTOS row the totals rewrote, and with them the
    // date (unless the row held a later one). The caller dates only the others.
    QSet<int> datados;
};

// Company totals (CE_PRODUTOS.ESTOQUE and EST_FISCAL) held back while a run of documents shares
// one transaction where it holds the whole database (SQLite): each batch's changes are kept in
// order and a product's row is rewritten once, by grava(), rather than once per document. What
// is read meanwhile takes the changes over the stored totals (totalFisico), and every other
// writer of the totals writes them first, so each total ends as the same additions one after
// another leave it. The branch rows (CE_ESTOQUEFILIAL) a batch moves are held alike: each row's
// stored balances and movement number are read once, the history rows are numbered from them
// and the changes held, and every row is written once by grava(). The history rows are held
// too and written by grava() after them, in the order held, a hundred a statement: each
// statement of many rows keeps its own undo of every page it touches, so a document's rows cost
// less in one statement of the run's than in one of their own. Only one at a time per
// connection; what is not written goes with it.
class TotaisAdiados {
public:
    explicit TotaisAdiados(db::Database &db);
    ~TotaisAdiados();
    TotaisAdiados(const TotaisAdiados &) = delete;
    TotaisAdiados &operator=(const TotaisAdiados &) = delete;

    // The one held for this connection, if any.
    static TotaisAdiados *de(const db::Database &db);
    // Writes what `db`'s holds, if it holds anything.
    static void gravaSeHouver(db::Database &db);

    // How much is held: desfaz(marca()) later drops what was added after.
    qsizetype marca() const { return qsizetype(ordem_.size()); }
    void desfaz(qsizetype marca) { desfaz(marca, gravados()); }
    // How many changes grava() has written so far. A savepoint taken at marca() and gravados()
    // and rolled back undoes the writes made since: desfaz(marca, gravados) holds again the
    // changes held at the mark that those writes took, and drops the ones added after it.
    qsizetype gravados() const { return qsizetype(escritos_.size()); }
    void desfaz(qsizetype marca, qsizetype gravadosNaMarca);
    // The changes of one batch: each product's physical and fiscal change, already rounded.
    void adiciona(int company, int product, double fisico, double fiscal);

    // A branch row: known once its stored balances were read (notaSaldo; a missing row as 0).
    bool saldoConhecido(int company, int branch, int stocked) const;
    void notaSaldo(int company, int branch, int stocked, double fisico, double fiscal,
                   qint64 sequencia);
    // The row's movement number as the changes held leave the stored one.
    qint64 sequenciaFilial(int company, int branch, int stocked) const;
    // One batch's change of a known branch row: the rounded sums, its movements and their time.
    void adicionaFilial(int company, int branch, int stocked, double fisico, double fiscal,
                        qint64 movimentos, const QVariant &quando);
    // One batch's history rows, the values of CE_MOVIMENTO_ESTOQUE's columns as
    // MovimentaEstoqueLote writes them (17 a row).
    void adicionaHistorico(const QVariantList &linhas);
    // The physical total as the changes held leave the stored one.
    double totalFisico(int company, int product, const QVariant &stored) const;
    // Writes the totals held, the rows in code order, then the branch rows, and holds nothing
    // after.
    void grava();

    // The purchase dates the transaction has written at least (a never-backwards write of a
    // date leaves the row at it or later), so that a later entry's write of the same or an older
    // date, which would change nothing, is left out. A write that may move a date back forgets
    // them, and so do desfaz() and grava().
    bool dataCompraAlcancada(int company, int product, const QDate &date) const;
    void notaDataCompra(int company, const QList<int> &products, const QDate &date);
    void esqueceDatasCompra() { datasCompra_.clear(); }
    // The products' purchase date held, written by grava() with their totals: each row takes
    // the latest date held for it, never moved back, as one write after another would leave it.
    // esqueceDatasRetidas: the rows' date was just set whatever it was, so the dates held before
    // for them would have changed nothing. defineDataCompra: the rows' date set whatever it was
    // (null for an invalid date), held too, so that neither the dates held before it nor the
    // stored one count. All go with desfaz() like any change held.
    void retemDataCompra(int company, const QList<int> &products, const QDate &date);
    void esqueceDatasRetidas(int company, const QList<int> &products);
    void defineDataCompra(int company, const QList<int> &products, const QDate &date);
    // A row's purchase date as the dates held leave it: `data` when `definida`, else the later
    // of it and the stored one.
    struct DataRetida {
        QDate data;
        bool definida = false;
    };

    // The product rows the average taxes read by bar code (COD_PROD, ESTOQUE, VR_MEDIO_BASE_ST,
    // VR_MEDIO_ST, VR_MEDIO_ICMS, CODBARRAS), with the transaction's own writes of the averages
    // laid over, so that a later entry of the same products needs no read. Forgotten by
    // desfaz(), grava() and any write of the stock totals.
    const QList<QVariantList> *produtosDoCodigo(int company, const QString &code) const;
    void notaProdutosDoCodigo(int company, const QString &code, const QList<QVariantList> &rows);
    // The averages just written to one product's row, as stored.
    void notaMedias(int company, int product, const QVariant &base, const QVariant &st,
                    const QVariant &icms);
    // The company rows of products a batch locked and read, as stored: the product whose
    // stock each moves (its master when it names one), its totals and whether one was null.
    // The transaction holds them locked, so a later batch, and grava(), take them from here
    // instead of reading them again. Forgotten with the rows read by bar code.
    struct ProdutoTravado {
        int estoqueDe = 0;
        bool nulo = false;
        QVariant estoque;
        QVariant estFiscal;
    };
    const ProdutoTravado *travado(int company, int product) const;
    void notaTravado(int company, int product, const ProdutoTravado &travado);
    void esqueceProdutos();

    // A product's average taxes (VR_MEDIO_BASE_ST, VR_MEDIO_ST, VR_MEDIO_ICMS) as an entry
    // computed them, held like its totals and written by grava(): the last held for a row is
    // what it ends with, in the same write as its totals, so a product averaged by many entries
    // has its wide row rewritten once. Reads of the averages take the ones held over the stored.
    struct Medias {
        double base;
        double st;
        double icms;
    };
    void retemMedias(int company, int product, const Medias &medias);
    // The averages held for the product's row; null when none is.
    const Medias *mediasRetidas(int company, int product) const;

private:
    struct Mudanca {
        double fisico;
        double fiscal;
    };
    // A branch row: company, product whose stock it is, branch.
    using ChaveFilial = std::tuple<int, int, int>;
    struct MudancaFilial {
        double fisico;
        double fiscal;
        qint64 movimentos;
        QVariant quando;
    };
    // One change held, in the order added: a company total's, a branch row's (`filial`), a
    // batch's history rows (`historico` not empty), a product's purchase date (`data`; with
    // `esqueceData` the dates held before it no longer count, with `defineData` it is set) or its
    // averages (`medias`).
    struct Retido {
        qint64 produto;
        std::optional<ChaveFilial> filial;
        Mudanca total;
        MudancaFilial saldo;
        QVariantList historico;
        QDate data = {};
        bool esqueceData = false;
        std::optional<Medias> medias = {};
        bool defineData = false;
        bool ehTotal() const
        {
            return !filial && historico.isEmpty() && !data.isValid() && !esqueceData &&
                   !defineData && !medias;
        }
    };
    QHash<qint64, DataRetida> datasRetidas() const;
    std::pair<int, int> escalas() const; // ESTOQUE's and EST_FISCAL's
    const std::pair<int, int> &escalasFilial() const; // the same of CE_ESTOQUEFILIAL
    void segura(const Retido &r);
    struct SaldoLido {
        double fisico;
        double fiscal;
        qint64 sequencia;
    };
    void gravaFiliais(const std::map<ChaveFilial, std::vector<MudancaFilial>> &held,
                      const std::map<ChaveFilial, SaldoLido> &lidos);

    db::Database &db_;
    mutable std::optional<std::pair<int, int>> escalas_;
    mutable std::optional<std::pair<int, int>> escalasFilial_;
    std::vector<Retido> ordem_;    // every change held, in the order added
    std::vector<Retido> escritos_; // every change grava() wrote while this lives, in order
    QHash<qint64, std::vector<Mudanca>> porProduto_;
    QHash<qint64, std::vector<Medias>> porMedias_; // the averages held, in the order held
    // The balances and movement number stored in each branch row read since the last write (0
    // for a missing row or a null value). The write takes them from here: while changes are held
    // no statement but grava()'s writes a branch row, since every other writer of
    // CE_ESTOQUEFILIAL writes what is held first (gravaSeHouver). A row held again after a
    // savepoint undid a write is read again.
    std::map<ChaveFilial, SaldoLido> saldosLidos_;
    std::map<ChaveFilial, std::vector<MudancaFilial>> porFilial_;
    QHash<qint64, QDate> datasCompra_;
    QHash<std::pair<int, QString>, QList<QVariantList>> porCodigo_;
    QHash<qint64, std::pair<int, QString>> codigoDoProduto_;
    QHash<qint64, ProdutoTravado> travados_;
};

// The movements posted as MovimentaEstoque posts each of them with `tipoMovto` (not
// retroactive) and its own tipoBaixa or the batch's, in the order given and with the same rows:
// the branch and company balances, the branch's movement numbers and one history row per
// movement. The rows are locked and the branch numbers read as MovimentaContagens does, then
// every change written in a few statements, so a document's items cost a few round trips
// instead of one each. Joins the caller's transaction, or runs in one of its own; a product
// the company lacks throws before anything is written. With `ultimaCompra`, a product named that
// is its own stock row and whose totals change takes its date as DT_COMPRA in the same write,
// never moved back: a wide product row is rewritten once for both. With `adiados`, the company
// totals and the branch rows are held there instead (the history rows, numbered
// from what is held, are held with them) and no product is dated (`datados` stays empty).
void MovimentaEstoqueLote(db::Database &db, int company, const QList<MovimentoEstoque> &movimentos,
                          const QString &tipoMovto, const QString &user, const QString &tipoBaixa,
                          UltimaCompraLote *ultimaCompra = nullptr,
                          TotaisAdiados *adiados = nullptr);

// Locks, inside the caller's transaction, the company totals rows (CE_PRODUTOS) whose stock
// `products` move (the master product's where one is named), in the order of their codes. A
// document that moves several products calls it before its first movement: two documents that
// hold the same products in another order then wait one for the other instead of deadlocking.
void lockStockRows(db::Database &db, int company, QList<int> products);

// As lockStockRows, for a caller that has read in the same transaction the row each product's
// stock moves (COALESCE(NULLIF(PROD_MESTRE, 0), COD_PROD) of its CE_PRODUTOS row): those rows
// locked in the order of their codes.
void lockStockRowsOf(db::Database &db, int company, QList<int> stockRows);

// The last purchase date of the product; a failure never stops the entry (it is swallowed and
// leaves the caller's transaction usable).
void AtualizaDataUltimaCompra(db::Database &db, int company, int product, const QDate &date);

// PRC_ERP_ATUALIZA_IT_PRECIF for one entry. The flags are the stock parameters
// HAB_CUSTOPORFILIAL and CONS_VRCOMPRA_IGUAL as they stand.
void AtualizaItensPrecificacao(db::Database &db, int company, int branch, int entry,
                               const QString &branchCost, const QString &equalPurchaseValue);

// PRC_ERP_ATUALIZA_IMPOSTO_MEDIO_PRODUTO for one entry.
void AtualizaImpostoMedioProduto(db::Database &db, int company, int entry);

// The product's balance (its master product's when it has one): with reservations enabled
// (HAB_EMPENHO 'S') the real stock of FN_ERP_ESTOQUE_EMPENHO, else the branch's physical
// balance, or the company's with branch 0. A missing row reads 0.
double RetornaEstoqueProduto(db::Database &db, int company, int branch, int product);

// The stock net of reservations (ESTOQUE_REAL, or ESTOQUE when that is null) of the rows of
// FN_ERP_ESTOQUE_EMPENHO(company, branch) for the product; 0 without a row.
double RetornaEstoqueReal(db::Database &db, int company, int branch, int product);

// Fills and opens `query` with the company's products and one ESTOQ_FILIAL_<branch> column per
// branch, in branch order. A filter applies only when its all-flag is 'N' (and the sector
// description is not empty, the class or maker code above 0). icmsFilter 'A': INC_ICM 'S',
// 'I': INC_ICM 'N', anything else no filter.
void MontaSQLEstoquePorFilial(db::Dataset &query, int company, const QString &allSectors,
                              const QString &allClasses, const QString &allMakers,
                              const QString &sectorDescription, int classCode, int makerCode,
                              const QString &icmsFilter);

// Fills and opens `query` with the invoice-entry items of the current company and branch: the
// entry number alone when it is not blank, else emission dates between the two (inclusive) and
// the fiscal flag.
void AbreItensEntradasEstoque(db::Dataset &query, int company, int branch, const QString &entry,
                              const QDate &first, const QDate &last, const QString &fiscal);

// True when the entry needs no receipt conference or its conference is done (or released).
bool ConsultaConferenciaMovimento(db::Database &db, int company, int entry);

// NF_ENTRADA_EXIGE_CONFERENCIA of the stock parameters (first row): what a saved entry keeps
// as DOC_EXIGE_CONFERENCIA. Empty without parameters.
QString ConsultaExigeConferencia(db::Database &db);

// True when the document may be processed; else the message says why (nothing is shown).
bool VerificaConferenciaEntrada(db::Database &db, int company, int entry, const QString &document,
                                QString &message);

// Checks every row of the dataset whose flag field is 'S' (every row when the dataset has no
// such field) by COD_EMP, LANC and DOC; the current row is the same afterwards.
bool VerificaConferenciaEntradas(db::Database &db, db::Dataset &dataset, QString &message,
                                 const QString &flagField);

} // namespace tarvo::stock
