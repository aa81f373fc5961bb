#include "receipt/entrada/processamento_nproc.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_lock.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "payables/despesa_pedido.h"
#include "receipt/entrada/pedido_devolucao_venda.h"
#include "receipt/entrada/processamento_nproc_routines.h"
#include "stock/average_cost_period.h"
#include "stock/lot_routines.h"
#include "stock/product_helpers.h"
#include "stock/stock_routines.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <algorithm>
#include <utility>

namespace tarvo::receipt {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

QString originalMessage(const std::exception &e)
{
    if (const auto *dbe = dynamic_cast<const db::DbError *>(&e))
        return dbe->originalMessage();
    if (const auto *err = dynamic_cast<const Error *>(&e))
        return err->message();
    return QString::fromLocal8Bit(e.what());
}

const QString kContinua = QStringLiteral(". Integração continua...");

// A step's failure: the message the clerk reads after the rollback.
struct StepFailure {
    QString message;
    bool endsRun = false; // the run stops after this entry's rollback
};

template <typename Body> void step(const std::function<QString(const QString &)> &message,
                                   Body &&body)
{
    try {
        body();
    } catch (const StepFailure &) {
        throw;
    } catch (const std::exception &e) {
        throw StepFailure{message(originalMessage(e))};
    }
}

db::TRyApplicationContextUserData currentUser()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

int currentCompany()
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

// A read of tables no step of an entry writes: a run's shared transaction makes it once.
db::RowSet readOnce(db::Database &db, const QString &sql, const QVariantList &params)
{
    if (LeiturasDoLote *held = LeiturasDoLote::de(db))
        return held->rows(sql, params);
    return db.rows(sql, params);
}

struct ParametrosValorCompra {
    bool custoPorFilial = false;
    bool alteraCusto = false;
    bool valorIgualSemPrecificacao = false;
};

ParametrosValorCompra readPurchaseParameters(db::Database &db)
{
    ParametrosValorCompra p;
    // The limit is bound so that the statement, read once per entry, is kept prepared.
    const db::RowSet rows = readOnce(db,
                                     QStringLiteral("SELECT HAB_CUSTOPORFILIAL, ALT_CUSTO_PRODUTO,"
                                                    " CONS_VRCOMPRA_IGUAL FROM CE_PARAMETRO"
                                                    " LIMIT ?"),
                                     {1});
    if (!rows.rows.isEmpty()) {
        const QVariantList &r = rows.rows.front();
        p.custoPorFilial = r[0].toString().trimmed() == QLatin1String("S");
        p.alteraCusto = r[1].toString().trimmed() == QLatin1String("1");
        p.valorIgualSemPrecificacao = r[2].toString().trimmed() == QLatin1String("S");
    }
    return p;
}

QString entryCfop(db::Database &db, int company, int lanc)
{
    return db.scalar(QStringLiteral("SELECT CFOP FROM CE_MOVIM_NPROC WHERE COD_EMP = ? AND"
                                    " LANC = ?"),
                     {company, lanc})
        .toString()
        .trimmed();
}

// The entry's CFOP, its row locked: the items read next are the ones its posting moves, with no
// other workstation's change to the entry in between. The row is read whole and kept in `read`:
// the posting takes it rather than lock and read it again.
QString lockedEntryCfop(db::Database &db, int company, int lanc, CfopNProc &read)
{
    read.entrada = db::lockedRows(
        db, QStringLiteral("SELECT * FROM CE_MOVIM_NPROC WHERE COD_EMP = ? AND LANC = ?"),
        {company, lanc});
    return read.entrada->value(0, QStringLiteral("CFOP")).toString().trimmed();
}

// Whether the CFOP prices; `read` takes its MOV_ESTOQUE, which the posting asks next.
bool cfopPrices(db::Database &db, int company, const QString &cfop, CfopNProc &read)
{
    const db::RowSet rows = readOnce(db,
                                     QStringLiteral("SELECT HAB_PRECIFICACAO, MOV_ESTOQUE FROM TCFO"
                                                    " WHERE COD_EMP = ? AND COD_FISCAL = ?"),
                                     {company, cfop});
    read.cfop = cfop;
    read.movEstoque.reset();
    if (rows.rows.isEmpty())
        return false;
    read.movEstoque = rows.rows.front().value(1);
    return rows.rows.front().value(0).toString().trimmed() == QLatin1String("S");
}

struct ItemValorCompra {
    QString produto;
    double qtd = 0;
    double vrUnit = 0;
    double vrContabil = 0;
    double vrCompra = 0; // the product's (or the branch's) purchase value now
    bool comoGravado = false; // the item's code is stored as `produto` (no spaces, not null)
};

// "?, ?, …" for the values, appended to `params`.
QString marks(const QList<int> &values, QVariantList &params)
{
    QStringList m;
    for (const int v : values) {
        m << QStringLiteral("?");
        params << v;
    }
    return m.join(QStringLiteral(", "));
}

std::vector<ItemValorCompra> purchaseItems(const std::vector<ItemNProc> &read)
{
    std::vector<ItemValorCompra> items;
    items.reserve(read.size());
    for (const ItemNProc &r : read) {
        const QString stored = r.PRODUTO.toString();
        const QString code = stored.trimmed();
        items.push_back({code, db::toDouble(r.QTD), db::toDouble(r.VRUNIT),
                         db::toDouble(r.VR_LV_CONTABIL), db::toDouble(r.VR_COMPRA), !r.PRODUTO.isNull() && code == stored});
    }
    return items;
}

// One statement for a set of products; nothing for none.
void updateProducts(db::Database &db, const QString &prefix, QVariantList params,
                    const QList<int> &products, const char *message, bool continues)
{
    if (products.isEmpty())
        return;
    step([&](const QString &original) {
        return S(message) + original + (continues ? kContinua : QString());
    }, [&] {
        const QString in = marks(products, params);
        db.write(prefix + QStringLiteral(" IN (") + in + QStringLiteral(")"), params);
    });
}

// Algorithm 4, under a savepoint: a failure is told, undoes the step and leaves the entry's
// transaction usable (on PostgreSQL a failed statement would abort it). The item marks and the
// purchase dates are written for all items at once. The entry's items, once read, go to `lidos`
// for the posting.
void AtualizaValorCompraProdutos(db::Database &db, const LancamentoNaoProcessado &l,
                                 QStringList &avisos, std::optional<std::vector<ItemNProc>> &lidos,
                                 std::optional<CfopNProc> &cfop)
{
    db::Savepoint savepoint(db);
    ParametrosValorCompra p;
    bool prices = false;
    std::vector<ItemValorCompra> items;
    try {
        p = readPurchaseParameters(db);
        cfop.emplace();
        const QString code = lockedEntryCfop(db, l.COD_EMP, l.LANC, *cfop);
        prices = cfopPrices(db, l.COD_EMP, code, *cfop);
        lidos = LeItensNProc(db, l.COD_EMP, l.LANC,
                             p.custoPorFilial ? std::optional<int>(l.COD_DIV) : std::nullopt);
        items = purchaseItems(*lidos);
    } catch (const std::exception &e) {
        lidos.reset();
        cfop.reset();
        savepoint.rollback();
        avisos << S("Erro ao pesquisar produtos do lançamento para atualização do valor de "
                    "compra!  Msg.Original: ") +
                      originalMessage(e) + kContinua;
        return;
    }
    const bool replaces = p.alteraCusto && prices;
    QStringList priced;   // items whose mark becomes 'A'
    QStringList unmarked; // items whose mark becomes blank
    QList<int> dated;     // products whose purchase date becomes the exit date
    try {
        for (const ItemValorCompra &item : items) {
            const double unitValue =
                item.qtd != 0 ? ArredondaValor(item.vrContabil / item.qtd, 2) : 0.0;
            const int product = item.produto.toInt();
            if (EmCentavos(item.vrCompra) != EmCentavos(unitValue)) {
                priced << item.produto;
                if (!replaces)
                    continue;
                dated << product;
                // The item's unit value as the supplier billed it, not the book value per unit.
                step([&](const QString &original) {
                    return (p.custoPorFilial
                                ? S("Erro ao atualizar valor de compra do produto na filial! "
                                    "Msg.Original: ")
                                : S("Erro ao atualizar valor de compra do produto! Msg.Original: ")) +
                           original + kContinua;
                }, [&] {
                    if (p.custoPorFilial)
                        db.exec(QStringLiteral("UPDATE CE_PRODUTOS_FILIAL SET VR_COMPRA = ? WHERE"
                                               " COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ?"),
                                {ArredondaValor(item.vrUnit, 4), l.COD_EMP, l.COD_DIV, product});
                    else {
                        // What a run read of the product's purchase value no longer holds.
                        if (ProdutosLidosNoLote *read = ProdutosLidosNoLote::de(db))
                            read->esquece(l.COD_EMP, product);
                        db.exec(QStringLiteral("UPDATE CE_PRODUTOS SET VR_COMPRA_ANTERIOR ="
                                               " VR_COMPRA, VR_COMPRA = ? WHERE COD_EMP = ? AND"
                                               " COD_PROD = ?"),
                                {ArredondaValor(item.vrUnit, 4), l.COD_EMP, product});
                    }
                });
            } else {
                dated << product;
                (p.valorIgualSemPrecificacao ? unmarked : priced) << item.produto;
            }
        }
        // When every item is marked alike and each code is stored as it is compared, the codes
        // name all the entry's items: the entry's key alone marks the same rows.
        const bool wholeEntry =
            !items.empty() && unmarked.isEmpty() &&
            std::all_of(items.begin(), items.end(),
                        [](const ItemValorCompra &i) { return i.comoGravado; });
        // A shared run writes an entry's one mark with the others' before its commit.
        MarcasItensAdiadas *const heldMarks = MarcasItensAdiadas::de(db);
        std::optional<QString> heldFlag;
        const auto mark = [&](const QString &flag, const QStringList &products) {
            if (products.isEmpty())
                return;
            step([&](const QString &original) {
                return S("Erro ao atualizar indicador de precificação no produto! Msg.Original: ") +
                       original + kContinua;
            }, [&] {
                QVariantList params{flag, l.COD_EMP, l.LANC};
                if (wholeEntry && &products == &priced && heldMarks) {
                    heldFlag = flag;
                    return;
                }
                if (wholeEntry && &products == &priced) {
                    db.write(QStringLiteral("UPDATE CE_MOVIM_ITEM_NPROC SET FLAG = ? WHERE COD_EMP"
                                            " = ? AND LANC = ?") +
                                 marcaMuda(flag, params),
                             params);
                    return;
                }
                QStringList m;
                for (const QString &product : products) {
                    m << QStringLiteral("?");
                    params << product;
                }
                db.write(QStringLiteral("UPDATE CE_MOVIM_ITEM_NPROC SET FLAG = ? WHERE COD_EMP = ?"
                                        " AND LANC = ? AND PRODUTO IN (") +
                             m.join(QStringLiteral(", ")) + QStringLiteral(")") +
                             marcaMuda(flag, params),
                         params);
            });
        };
        mark(QStringLiteral("A"), priced);
        mark(QString(), unmarked);
        // This date may go back: what a shared run knew of the products' dates no longer holds.
        // A run that holds the stock totals holds it too, and writes it with them: each product's
        // wide row is rewritten once for the run, not once per entry and again at its end.
        stock::TotaisAdiados *const heldTotals = stock::TotaisAdiados::de(db);
        if (heldTotals && !dated.isEmpty())
            heldTotals->esqueceDatasCompra();
        if (!heldTotals)
            updateProducts(db,
                           QStringLiteral("UPDATE CE_PRODUTOS SET DT_COMPRA = ? WHERE COD_EMP = ?"
                                          " AND COD_PROD"),
                           {l.DT_SAIDA.isValid() ? QVariant(l.DT_SAIDA) : QVariant(), l.COD_EMP},
                           dated, "Erro ao atualizar data de compra do produto! Msg.Original: ",
                           true);
        savepoint.release();
        if (heldTotals && !dated.isEmpty())
            heldTotals->defineDataCompra(l.COD_EMP, dated, l.DT_SAIDA);
        if (heldFlag)
            heldMarks->retem(l.COD_EMP, l.LANC, *heldFlag);
    } catch (const StepFailure &f) {
        // Whatever the step held goes with it, the items' and the CFOP's reads too.
        lidos.reset();
        cfop.reset();
        savepoint.rollback();
        if (ProdutosLidosNoLote *read = ProdutosLidosNoLote::de(db))
            read->esqueceTodos();
        avisos << f.message;
    }
}

// Algorithm 5: the linked orders closed ("D" with a divergent line, else "F"), their balance
// orders opened ("A").
void AtualizaSituacaoPedidosCompra(db::Database &db, const LancamentoNaoProcessado &l)
{
    QList<int> orders;
    step([&](const QString &original) {
        return S("Erro ao atualizar o pedido de compra nº  vinculado ao documento ") +
               QString::number(l.DOC) + S("! Msg.Original: ") + original + kContinua;
    }, [&] {
        const db::RowSet rows = db.rows(QStringLiteral("SELECT DISTINCT COD_PED_CC FROM"
                                                       " CC_PEDCOMP_RECEBTO_NPROC WHERE COD_EMP = ?"
                                                       " AND COD_LANC_CE = ? ORDER BY COD_PED_CC"),
                                        {l.COD_EMP, l.LANC});
        for (const QVariantList &r : rows.rows)
            orders << r[0].toInt();
    });
    for (const int order : orders) {
        step([&](const QString &original) {
            return S("Erro ao atualizar o pedido de compra nº ") + QString::number(order) +
                   S(" vinculado ao documento ") + QString::number(l.DOC) +
                   S("! Msg.Original: ") + original + kContinua;
        }, [&] {
            db::lockRows(db,
                         QStringLiteral("SELECT COD_PED FROM CC_PEDIDO WHERE COD_EMP = ? AND"
                                        " COD_PED = ?"),
                         {l.COD_EMP, order})
                .finish();
            QSqlQuery lines = db.exec(QStringLiteral("SELECT SITUACAO, COD_PED_CC_NOVO FROM"
                                                     " CC_PED_ITEM WHERE COD_EMP = ? AND COD_PED"
                                                     " = ? ORDER BY ITEM"),
                                      {l.COD_EMP, order});
            bool divergent = false;
            QList<int> balances;
            while (lines.next()) {
                const QString situation = lines.value(0).toString().trimmed();
                divergent = divergent || situation == QLatin1String("INE") ||
                            situation == QLatin1String("DIQ") ||
                            situation == QLatin1String("DIP") || situation == QLatin1String("DIV");
                if (lines.value(1).toInt() > 0 && !balances.contains(lines.value(1).toInt()))
                    balances << lines.value(1).toInt();
            }
            lines.finish();
            db.exec(QStringLiteral("UPDATE CC_PEDIDO SET SITUACAO = ? WHERE COD_EMP = ? AND"
                                   " COD_PED = ?"),
                    {divergent ? QStringLiteral("D") : QStringLiteral("F"), l.COD_EMP, order});
            for (const int balance : balances)
                db.exec(QStringLiteral("UPDATE CC_PEDIDO SET SITUACAO = 'A' WHERE COD_EMP = ? AND"
                                       " COD_PED = ?"),
                        {l.COD_EMP, balance});
        });
    }
}

// Algorithm 6: each batch of the entry under a new key, on the posted entry.
void LancaLotesValidade(db::Database &db, const LancamentoNaoProcessado &l, int posted,
                        OrigemProcessamento origem)
{
    const db::TRyApplicationContextUserData user = currentUser();
    const QList<QVariantList> batches =
        db.rows(QStringLiteral("SELECT COD_FIL, COD_PROD, NUM_LOTE, DT_VALIDADE, DT_FABRICACAO,"
                               " SLD_INICIAL, SAIDAS, SLD_FINAL, LOTE_FORNECEDOR FROM"
                               " CE_LOTEVALIDADE_NPROC WHERE COD_EMP = ? AND LANC = ? ORDER BY"
                               " ID_LOTEVALIDADE"),
                {l.COD_EMP, l.LANC})
            .rows;
    const bool fromWindow = origem == OrigemProcessamento::LancNProc;
    for (const QVariantList &b : batches) {
        int id = 0;
        step([&](const QString &original) {
            return (fromWindow ? S("Erro ao atualizar o lote de validade do documento nº ")
                               : S("Erro ao atualizar o lote de validade nº ")) +
                   QString::number(id) + S(" vinculado ao documento ") + QString::number(l.DOC) +
                   S("! Msg.Original: ") + original + kContinua;
        }, [&] {
            id = app::ProximoCodigo(db, QStringLiteral("ID_LOTEVALIDADE"),
                                    QStringLiteral("CE_LOTEVALIDADE"));
            stock::SP_ERP_LANCA_LOTEVALIDADE(
                db, {.PID_LOTEVAL = id,
                     .PCOD_EMP = l.COD_EMP,
                     .PCOD_FIL = b[0].toInt(),
                     .PCOD_PROD = b[1].toInt(),
                     .PNUM_LOTE = b[2].toInt(),
                     .PLANC = posted,
                     .PDT_VALIDADE = b[3].isNull() ? QDate() : db::toDate(b[3]),
                     .PDT_FABRIC = b[4].isNull() ? QDate() : db::toDate(b[4]),
                     .PSLD_INICIAL = b[5].toDouble(),
                     .PSAIDAS = b[6].toDouble(),
                     .PSLD_FINAL = b[7].toDouble(),
                     .PDT_CADASTRO =
                         fromWindow ? QDateTime::currentDateTime() : db.serverDateTime(),
                     .PUSR_CADASTRO = fromWindow ? user.nickname : user.name,
                     .PTIPO_INCLUSAO = 2,
                     .PLOTE_FORNECEDOR = b[8].toString()});
        });
    }
}

// Algorithm 7: the payable (under LANC) or receivable (under DOC) of the entry.
void InsereFinanceiroLancamento(db::Database &db, const LancamentoNaoProcessado &l)
{
    // The instalments whole, the entry's document last: the same read serves their copy.
    db::RowSet rows =
        db.rows(QStringLiteral("SELECT P.*, M.DOC AS DOC_DO_LANCAMENTO FROM NF_PARCELAS_NPROC P"
                               " INNER JOIN CE_MOVIM_NPROC M ON (M.COD_EMP = P.COD_EMPR AND"
                               " M.LANC = P.COD_TITULO) WHERE P.COD_EMPR = ? AND P.COD_TITULO = ?"
                               " AND P.COD_FORN = ? ORDER BY P.PARCELA"),
                {l.COD_EMP, l.LANC, l.COD_DEST});
    if (rows.rows.isEmpty())
        return;
    const QVariantList &first = rows.rows.front();
    const QString kind =
        first.value(rows.requireColumn(QStringLiteral("FINANC_TIPO"))).toString().trimmed().toUpper();
    const int title = kind == QLatin1String("P") ? l.LANC : first.value(first.size() - 1).toInt();
    const db::TRyApplicationContextUserData user = currentUser();
    InsereFinanceiroComParcelasNProc(db,
                                     {.PCOD_EMP = l.COD_EMP,
                                      .PCOD_DIV = l.COD_DIV,
                                      .PCOD_FORN = l.COD_DEST,
                                      .PCOD_TITULO_NPROC = l.LANC,
                                      .PCOD_TITULO = title,
                                      .PFINANC_TIPO = kind,
                                      .PUSER_INC = user.name.trimmed(),
                                      .PDT_INC = db.serverDateTime()},
                                     {.PCOD_EMP = l.COD_EMP,
                                      .PCOD_DIV = l.COD_DIV,
                                      .PCOD_FORN = l.COD_DEST,
                                      .PCOD_TITULO_NPROC = l.LANC,
                                      .PCOD_TITULO = title,
                                      .PFINANC_TIPO = kind},
                                     &rows);
}

SP_ERP_INTCE_MOVIM_NPROC_Result postEntry(db::Database &db, const LancamentoNaoProcessado &l,
                                          OrigemProcessamento origem,
                                          const std::optional<std::vector<ItemNProc>> &items,
                                          const std::optional<CfopNProc> &cfop)
{
    SP_ERP_INTCE_MOVIM_NPROC_Result posted;
    step(
        [&](const QString &original) {
            return origem == OrigemProcessamento::LancNProc
                       ? S("Erro ao processar o documento ") + QString::number(l.DOC) +
                             S("! Msg.Original: ") + original + kContinua
                       : S("Erro ao integrar o documento nº") + QString::number(l.DOC) +
                             S("! Msg.Original: ") + original + kContinua;
        },
        [&] {
            posted = SP_ERP_INTCE_MOVIM_NPROC(db, l.COD_EMP, l.LANC, currentUser().name,
                                              items ? &*items : nullptr, cfop ? &*cfop : nullptr);
        });
    return posted;
}

// Step 2.11: a customer's return of sales-order items becomes its return order, inside the
// entry's transaction; any failure there rolls the entry back and ends the run.
// Whether an item names a sales order, as EntradaTemItemDevolvido asks it (TRIM takes spaces).
bool namesSalesOrder(const std::vector<ItemNProc> &items)
{
    return std::any_of(items.begin(), items.end(), [](const ItemNProc &i) {
        const QString order = i.COD_PEDVDA.toString();
        return !i.COD_PEDVDA.isNull() &&
               std::any_of(order.begin(), order.end(), [](QChar c) { return c != u' '; });
    });
}

// `items`: the entry's items, when they were read already.
void GeraDevolucaoVenda(db::Database &db, const LancamentoNaoProcessado &l, int posted,
                        const std::optional<std::vector<ItemNProc>> &items)
{
    bool returned = false;
    try {
        returned = items ? namesSalesOrder(*items) : EntradaTemItemDevolvido(db, l.COD_EMP, l.LANC);
    } catch (const std::exception &e) {
        throw StepFailure{
            S("Erro ao pesquisar itens de lançamento não processado! Msg.Original: ") +
                originalMessage(e),
            true};
    }
    if (!returned)
        return;
    // The return order reads and moves stock as it stands: what a shared run holds is written,
    // and what it read of the products is read again after.
    stock::TotaisAdiados::gravaSeHouver(db);
    if (ProdutosLidosNoLote *read = ProdutosLidosNoLote::de(db))
        read->esqueceTodos();
    EntradaDevolucaoVenda e;
    try {
        if (!CFOPDevolucaoVenda(db, l.COD_EMP, entryCfop(db, l.COD_EMP, l.LANC), e.estorno))
            return;
    } catch (const std::exception &) {
        throw StepFailure{S("Erro ao validar CFOP de Devolução!"), true};
    }
    e.COD_EMP = l.COD_EMP;
    e.COD_DIV = l.COD_DIV;
    e.LANC = l.LANC;
    e.lancEstoque = posted;
    e.DATA = l.DATA;
    e.DT_SAIDA = l.DT_SAIDA;
    e.COD_DEST = l.COD_DEST;
    e.CPG = l.CPG;
    e.FINANCEIRO_CR = l.FINANCEIRO_CR;
    try {
        GeraPedidoDevolucaoVenda(db, e);
    } catch (const std::exception &ex) {
        throw StepFailure{originalMessage(ex), true};
    }
}

// The posted entries' numbers (CE_MOVIM.LANC) a shared run holds, or null.
app::CodigosEmpresaRetidos *lancamentosRetidos(const db::Database &db)
{
    return app::CodigosEmpresaRetidos::de(db, QStringLiteral("LANC"), QStringLiteral("CE_MOVIM"));
}

// What a shared run holds of the entry's stock rows is dropped unless the entry is kept; what
// an earlier entry held and a write inside the entry's savepoint took is held again. The
// entry's number goes back with it, as its savepoint gives back the counter's write.
class RetidosDaEntrada {
public:
    RetidosDaEntrada(stock::TotaisAdiados *held, MarcasItensAdiadas *marks,
                     ProdutosLidosNoLote *read, app::CodigosEmpresaRetidos *numbers,
                     const LancamentoNaoProcessado &l)
        : held_(held), marks_(marks), read_(read), numbers_(numbers), company_(l.COD_EMP),
          lanc_(l.LANC), marca_(held ? held->marca() : 0), gravados_(held ? held->gravados() : 0),
          numeros_(numbers ? numbers->marca() : app::CodigosEmpresaRetidos::Marca())
    {
    }
    ~RetidosDaEntrada()
    {
        if (mantidos_)
            return;
        if (numbers_)
            numbers_->desfaz(numeros_);
        if (held_)
            held_->desfaz(marca_, gravados_);
        if (marks_)
            marks_->esquece(company_, lanc_);
        // What the entry wrote goes back: what the run read since may not hold.
        if (read_)
            read_->esqueceTodos();
    }
    RetidosDaEntrada(const RetidosDaEntrada &) = delete;
    RetidosDaEntrada &operator=(const RetidosDaEntrada &) = delete;
    void mantem() { mantidos_ = true; }

private:
    stock::TotaisAdiados *held_;
    MarcasItensAdiadas *marks_;
    ProdutosLidosNoLote *read_;
    app::CodigosEmpresaRetidos *numbers_;
    int company_;
    int lanc_;
    qsizetype marca_;
    qsizetype gravados_;
    app::CodigosEmpresaRetidos::Marca numeros_;
    bool mantidos_ = false;
};

// Steps 2.4 to 2.11 inside the entry's transaction; throws StepFailure.
int processSteps(db::Database &db, const LancamentoNaoProcessado &l,
                 const std::optional<AlteracaoLancamento> &alteracao, OrigemProcessamento origem,
                 QStringList &avisos)
{
    if (alteracao)
        step([&](const QString &original) {
            return S("Erro ao alterar as características (Fornecedor e Data de Recebimento) do "
                     "documento nº ") +
                   QString::number(l.DOC) + S("! Msg.Original: ") + original + kContinua;
        }, [&] { AplicaAlteracaoLancamento(db, l.COD_EMP, l.LANC, l.DOC, *alteracao); });
    LancamentoNaoProcessado entry = l;
    if (alteracao && alteracao->codForn > 0)
        entry.COD_DEST = alteracao->codForn;
    // The unprocessed entries window prices only incoming NF-e; the step runs inside the
    // entry's transaction in both windows, so a failed entry leaves no new purchase value.
    std::optional<std::vector<ItemNProc>> items;
    std::optional<CfopNProc> cfop;
    if (origem == OrigemProcessamento::NFeEntrada || l.ORIGEM == 3)
        AtualizaValorCompraProdutos(db, l, avisos, items, cfop);
    const SP_ERP_INTCE_MOVIM_NPROC_Result post = postEntry(db, l, origem, items, cfop);
    const int posted = post.PCOD_LANC_OUT;
    // The posted items as the posting wrote them: not read back.
    step([&](const QString &original) {
        return S("Erro ao atualizar VALORES MÉDIOS DE IMPOSTOS !!! Msg.Original: ") + original +
               kContinua;
    }, [&] {
        if (post.itensLancados)
            stock::PRC_ERP_ATUALIZA_IMPOSTO_MEDIO_PRODUTO(db, l.COD_EMP, *post.itensLancados);
        else
            stock::AtualizaImpostoMedioProduto(db, l.COD_EMP, posted);
    });
    AtualizaSituacaoPedidosCompra(db, l);
    LancaLotesValidade(db, l, posted, origem);
    if (origem == OrigemProcessamento::NFeEntrada || l.ORIGEM == 3)
        step([&](const QString &original) {
            return origem == OrigemProcessamento::LancNProc
                       ? S("Erro ao tentar inserir título no financeiro para o documento ") +
                             QString::number(l.DOC) + S(". Msg.Original: ") + original +
                             kContinua
                       : S("Erro ao inserir o financeiro do documento ") +
                             QString::number(l.DOC) + S("! Msg.Original: ") + original +
                             kContinua;
        }, [&] { InsereFinanceiroLancamento(db, entry); });
    GeraDevolucaoVenda(db, entry, posted, items);
    return posted;
}

} // namespace

int ItemMenuProcessamento(OrigemProcessamento origem)
{
    return origem == OrigemProcessamento::LancNProc ? 4 : 3;
}

QString IdIntegracaoWMS(const LancamentoNaoProcessado &l)
{
    return (l.CPG == 99 ? QStringLiteral("2") : QStringLiteral("1")) + QString::number(l.COD_EMP) +
           QString::number(l.COD_DIV) + QString::number(l.LANC);
}

bool LiberadoWMS(db::Database &db, const LancamentoNaoProcessado &l, QString &mensagem)
{
    mensagem.clear();
    const QString exige =
        db.scalar(QStringLiteral("SELECT PROC_NF_ENTRADA_WMS FROM TPARAMETROS WHERE COD_EMP = ?"),
                  {l.COD_EMP})
            .toString()
            .trimmed();
    if (exige != QLatin1String("S"))
        return true;
    if (stock::DocumentoIntegradoWMS(db, IdIntegracaoWMS(l), QStringLiteral("E")))
        return true;
    mensagem = S("Documento ") + QString::number(l.DOC) +
               S(" não liberado pelo processo do WMS!\rRealize a consulta de liberação pela "
                 "rotina de integração no módulo Logística antes de continuar.");
    return false;
}

void AplicaAlteracaoLancamento(db::Database &db, int company, int lanc, int doc,
                               const AlteracaoLancamento &alteracao)
{
    if (alteracao.codForn > 0) {
        db.exec(QStringLiteral("UPDATE CE_MOVIM_NPROC SET DATA = ?, COD_FORN = ? WHERE COD_EMP ="
                               " ? AND DOC = ? AND LANC = ?"),
                {QDateTime(alteracao.data, QTime(0, 0)), alteracao.codForn, company, doc, lanc});
        // The entry's title goes with its supplier, so the payable is the new supplier's.
        db.exec(QStringLiteral("UPDATE NF_TITULOS_NPROC SET COD_FORN = ? WHERE COD_EMP = ? AND"
                               " TITULO = ?"),
                {alteracao.codForn, company, lanc});
        db.exec(QStringLiteral("UPDATE NF_PARCELAS_NPROC SET COD_FORN = ? WHERE COD_EMPR = ? AND"
                               " COD_TITULO = ?"),
                {alteracao.codForn, company, lanc});
    } else {
        db.exec(QStringLiteral("UPDATE CE_MOVIM_NPROC SET DATA = ? WHERE COD_EMP = ? AND DOC = ?"
                               " AND LANC = ?"),
                {QDateTime(alteracao.data, QTime(0, 0)), company, doc, lanc});
    }
}

ResultadoProcessamento ProcessaLancamentoNProc(db::Database &db, const LancamentoNaoProcessado &l,
                                               const std::optional<AlteracaoLancamento> &alteracao,
                                               OrigemProcessamento origem)
{
    ResultadoProcessamento r;
    // The panel's visibility is not the only guard. A run's shared transaction asks it once:
    // nobody changes the user's rights while it holds the database.
    const int user = currentUser().userCode;
    LeiturasDoLote *const read = LeiturasDoLote::de(db);
    const QString right = QStringLiteral("direito %1 %2 %3")
                              .arg(l.COD_EMP)
                              .arg(user)
                              .arg(ItemMenuProcessamento(origem));
    if (!read || !read->passou(right)) {
        app::exigeDireito(db, l.COD_EMP, user, QStringLiteral("Estoques"), 2,
                          ItemMenuProcessamento(origem), app::Direito::Alterar);
        if (read)
            read->passa(right);
    }
    // The change goes with the entry's transaction: a later failure undoes it too.
    const auto ownRun = [&] {
        // A box a step shows (the order number's failure) waits until the transaction ends.
        MensagensAdiadas adiadas;
        db::Transaction tx(db);
        // Inside a caller's transaction the entry's writes still go back together.
        std::optional<db::Savepoint> joined;
        if (!tx.ownsTransaction())
            joined.emplace(db);
        // The stock totals a shared run holds for the entry go back with its savepoint.
        RetidosDaEntrada held(joined ? stock::TotaisAdiados::de(db) : nullptr,
                              joined ? MarcasItensAdiadas::de(db) : nullptr,
                              joined ? ProdutosLidosNoLote::de(db) : nullptr,
                              joined ? lancamentosRetidos(db) : nullptr, l);
        try {
            r.lancEstoque = processSteps(db, l, alteracao, origem, r.avisos);
        } catch (const StepFailure &f) {
            r.erro = f.message;
            r.encerraExecucao = f.endsRun;
            if (joined)
                joined->rollback();
            tx.rollback();
            return;
        }
        try {
            if (joined)
                joined->release();
            tx.commit();
        } catch (const std::exception &e) {
            r.erro = S("Erro ao salvar dados do documento nº ") + QString::number(l.DOC) +
                     S("! Msg.Original: ") + originalMessage(e) + kContinua;
            return;
        }
        held.mantem();
        r.processado = true;
    };
    ownRun();
    if (!r.processado)
        r.lancEstoque = 0;
    return r;
}

namespace {

// A write transaction holds the whole database only on SQLite.
bool transacaoTomaOBanco(const db::Database &db)
{
    return db.engine() == db::Engine::Sqlite;
}

} // namespace

LoteProcessamento::LoteProcessamento(db::Database &db, qint64 msPorTransacao)
    : db_(db), compartilha_(transacaoTomaOBanco(db) && !db.inTransaction()),
      msPorTransacao_(msPorTransacao)
{
}

LoteProcessamento::~LoteProcessamento()
{
    try {
        conclui();
    } catch (const std::exception &) {
        // A box that cannot be shown is not worth a crash at the end of the run.
    }
}

ResultadoProcessamento LoteProcessamento::processa(
    const LancamentoNaoProcessado &l, const std::optional<AlteracaoLancamento> &alteracao,
    OrigemProcessamento origem)
{
    if (compartilha_ && !tx_) {
        tx_ = std::make_unique<db::Transaction>(db_);
        totais_ = std::make_unique<stock::TotaisAdiados>(db_);
        marcas_ = std::make_unique<MarcasItensAdiadas>(db_);
        // One write of the entries' counter for the transaction, not one per entry.
        lancamentos_ = std::make_unique<app::CodigosEmpresaRetidos>(db_, QStringLiteral("LANC"),
                                                                    QStringLiteral("CE_MOVIM"));
        produtos_ = std::make_unique<ProdutosLidosNoLote>(db_);
        leituras_ = std::make_unique<LeiturasDoLote>(db_);
        adiadas_ = std::make_unique<MensagensAdiadas>();
        aberta_.start();
    }
    ResultadoProcessamento r;
    try {
        r = ProcessaLancamentoNProc(db_, l, alteracao, origem);
    } catch (...) {
        conclui();
        throw;
    }
    if (!tx_)
        return r;
    if (r.processado)
        documentos_ << l.DOC;
    // A failed entry ends the shared transaction too: some engine failures take the whole
    // transaction with them, and what came before must be known committed before going on.
    if (!r.processado || documentos_.size() >= kEntradasPorTransacao ||
        aberta_.elapsed() >= msPorTransacao_)
        conclui();
    return r;
}

void LoteProcessamento::conclui()
{
    if (!tx_)
        return;
    QString falha;
    try {
        totais_->grava();
        marcas_->grava();
        lancamentos_->grava();
        tx_->commit();
    } catch (const std::exception &e) {
        falha = originalMessage(e);
    }
    leituras_.reset();
    produtos_.reset();
    lancamentos_.reset();
    marcas_.reset();
    totais_.reset();
    tx_.reset();
    const QList<int> documentos = std::exchange(documentos_, {});
    adiadas_.reset(); // shows what was kept
    if (falha.isEmpty())
        return;
    for (const int doc : documentos)
        MensagemSistema(S("Erro ao salvar dados do documento nº ") + QString::number(doc) +
                            S("! Msg.Original: ") + falha + kContinua,
                        QStringLiteral("E"));
}

FimProcessamento ProcessaNaoProcessadas(db::Database &db, QList<LancamentoNaoProcessado> &lista,
                                        const PerguntaAlteracao &pergunta)
{
    if (lista.isEmpty()) {
        MensagemSistema(S("Não há lançamentos a serem processados!"), QStringLiteral("I"));
        return FimProcessamento::ListaVazia;
    }
    // The receiving conference of every ticked entry first: one pending stops the whole run.
    QString pendentes;
    for (const LancamentoNaoProcessado &l : lista) {
        QString one;
        if (l.selecionado && !stock::VerificaConferenciaEntrada(db, l.COD_EMP, l.LANC,
                                                               QString::number(l.DOC), one))
            pendentes += QStringLiteral("\r\n - Documento ") + QString::number(l.DOC);
    }
    if (!pendentes.isEmpty()) {
        MensagemSistema(S("Há documentos que exigem a conferência na entrada,\nmas que estão com "
                          "a conferência pendente:\n") +
                            pendentes,
                        QStringLiteral("I"));
        return FimProcessamento::Conferencia;
    }
    const db::TRyApplicationContextUserData user = currentUser();
    LoteProcessamento lote(db);
    bool algumMarcado = false;
    for (const LancamentoNaoProcessado &l : lista) {
        if (!l.selecionado)
            continue;
        algumMarcado = true;
        bool fechado = false;
        try {
            fechado = stock::PeriodoFechadoCustoMedio(db, currentCompany(), l.COD_DIV,
                                                      l.DATA.year(), l.DATA.month());
        } catch (const Error &e) {
            MensagemSistema(e.message(), QStringLiteral("E"));
        }
        if (fechado) {
            MensagemSistema(user.nickname +
                                S(", período do lançamento com status FECHADO!\rOperação de "
                                  "processar o lançamento não permitida.\rPor gentileza, estornar "
                                  "o documento de número: ") +
                                QString::number(l.DOC) + QStringLiteral("!"),
                            QStringLiteral("E"));
            return FimProcessamento::PeriodoFechado;
        }
        QString recusa;
        if (!LiberadoWMS(db, l, recusa)) {
            MensagemSistema(recusa, QStringLiteral("I"));
            continue;
        }
        // The question is asked with nothing open.
        if (pergunta)
            lote.conclui();
        const std::optional<AlteracaoLancamento> alteracao =
            pergunta ? pergunta(l) : std::optional<AlteracaoLancamento>();
        ResultadoProcessamento r;
        try {
            r = lote.processa(l, alteracao, OrigemProcessamento::NFeEntrada);
        } catch (const Error &e) {
            r.erro = e.message();
        }
        for (const QString &aviso : r.avisos)
            MensagemSistema(aviso, QStringLiteral("E"));
        if (!r.erro.isEmpty())
            MensagemSistema(r.erro, QStringLiteral("E"));
        if (r.encerraExecucao)
            return FimProcessamento::Interrompido;
    }
    lote.conclui();
    if (!algumMarcado) {
        MensagemSistema(S("Selecione o(s) documento(s) que deseja processar!"), QStringLiteral("I"));
        return FimProcessamento::NenhumMarcado;
    }
    MensagemSistema(S("Processo finalizado!"), QStringLiteral("I"));
    return FimProcessamento::Concluido;
}

} // namespace tarvo::receipt
