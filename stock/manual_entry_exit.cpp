/*
 * Saves, searches, loads and deletes manual stock entries and exits, kept as a header in
 * CE_TRANSACAO_AVULSA with its rows in CE_TRANSACAO_AVULSA_ITEM. A save commits header and items
 * in one database transaction; if processing is asked for, a second one moves the stock, marks the
 * header '1' and writes the container receivable. A failed processing therefore leaves the
 * transaction stored at status '0', ready to be processed again. That status is the shared guard:
 * the header update, the processing and the deletion all test it. The receivable's value comes
 * from the ListaVasilhames handed over in OpcoesSalvar.
 */
#include "stock/manual_entry_exit.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/db/like_pattern.h"
#include "receivables/insere_parcela_receber.h"
#include "receivables/tdm_crp.h"
#include "stock/average_cost_period.h"
#include "stock/manual_transaction.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::stock {

namespace {

// Literals with accents pass through here so that they are decoded as UTF-8 whatever the local
// 8-bit encoding is.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// The text of any failure, for the "Mensagem Original" part of a message.
QString textOf(const std::exception &e)
{
    // The framework's Error hands over its QString as it is; other exceptions only give bytes,
    // which are read as UTF-8.
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

// An invalid date is bound as SQL NULL, so a date nobody filled in is stored as missing.
QVariant dateOrNull(const QDateTime &when)
{
    return when.isValid() ? QVariant(when) : QVariant();
}

// Fixed point at 4 decimals: 2.5 becomes 25000. llround takes halves away from zero and removes
// binary noise, so amounts can then be summed as exact integers.
qint64 toTenThousandths(double value)
{
    return std::llround(value * 10000.0);
}

// Product of two amounts of 4 decimals, kept at 4 decimals (half away from zero).
qint64 multiplyCurrency(qint64 a, qint64 b)
{
    // Both factors are scaled by 10000, so the product is scaled twice and one division brings it
    // back: 2.5 x 1.2 is 25000 x 12000 = 300000000, divided to 30000, which is 3.0. Multiplying in
    // long double keeps the intermediate product from overflowing qint64.
    const long double product = static_cast<long double>(a) * static_cast<long double>(b);
    return static_cast<qint64>(std::llround(product / 10000.0L));
}

// Appends values to params in the order of the question marks it writes, so a caller that extends
// the statement must add text and value in step. With branch visibility on, only branches listed
// for the user in TUSUARIOS_VISFILIAL pass; a user with none listed gets no rows.
QString headerSelect(TipoTransacaoAvulsa tipo, const UsuarioTransacao &usuario,
                     QVariantList &params)
{
    QString sql = QStringLiteral("SELECT * FROM CE_TRANSACAO_AVULSA WHERE TIPO = ?");
    params.append(CodigoTipoTransacao(tipo));
    if (usuario.visibilidadeFilial) {
        sql += QStringLiteral(" AND COD_DIV IN (SELECT COD_DIV FROM TUSUARIOS_VISFILIAL"
                              " WHERE COD_EMP = ? AND COD_USER = ?)");
        params.append(usuario.company);
        params.append(usuario.userCode);
    }
    return sql;
}

// The right is asked on the menu item of the type, 1 for entries and 2 for exits, so the two are
// granted separately.
void exigeDireitoTransacao(db::Database &db, const UsuarioTransacao &usuario,
                           TipoTransacaoAvulsa tipo, app::Direito direito)
{
    app::exigeDireito(db, usuario.company, usuario.userCode, SistemaTransacoes(), MenuTransacoes,
                      ItemMenuTransacao(tipo), direito);
}

// Inserts a new header or updates a stored one. The update leaves status, creation and processing
// columns alone and matches only a row still at '0', so its row count tells whether the
// transaction may still be edited.
void gravaCabecalho(db::Database &db, TransacaoAvulsa &t, bool novo)
{
    if (novo) {
        db.exec(QStringLiteral("INSERT INTO CE_TRANSACAO_AVULSA (COD_EMP, COD_DIV, COD_LANC, TIPO,"
                               " DATA, DT_DOC, OBSERVACAO, TIPO_ESTOQUE, CE_STATUS, USU_CRIACAO,"
                               " DATA_CRIACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {t.company, t.branch, t.codLanc, CodigoTipoTransacao(t.tipo), dateOrNull(t.data),
                 dateOrNull(t.dtDoc), t.observacao, t.tipoEstoque, t.status, t.usuCriacao,
                 dateOrNull(t.dataCriacao)});
        return;
    }
    QSqlQuery q = db.exec(
        QStringLiteral("UPDATE CE_TRANSACAO_AVULSA SET COD_DIV = ?, DATA = ?, DT_DOC = ?,"
                       " OBSERVACAO = ?, TIPO_ESTOQUE = ?, USU_ALTERACAO = ?, DATA_ALTERACAO = ?"
                       " WHERE COD_EMP = ? AND COD_LANC = ? AND TIPO = ? AND CE_STATUS = '0'"),
        {t.branch, dateOrNull(t.data), dateOrNull(t.dtDoc), t.observacao, t.tipoEstoque,
         t.usuAlteracao, dateOrNull(t.dataAlteracao), t.company, t.codLanc,
         CodigoTipoTransacao(t.tipo)});
    // Zero rows means the header is gone, is of the other type or has left status '0'.
    // SalvaTransacao calls this before gravaItens, so raising here keeps the items of a processed
    // transaction from being replaced.
    if (q.numRowsAffected() == 0)
        throw Error(u8("A transação não existe mais ou já foi processada."));
}

// Replaces the stored items whole: deletes them, then inserts the list numbered from 1. If the
// third of four items was removed, 1, 2, 4 becomes 1, 2, 3, and the new numbers are also written
// into t.itens. It needs the caller's transaction, since a failure between the DELETE and the last
// INSERT would otherwise lose items.
void gravaItens(db::Database &db, TransacaoAvulsa &t)
{
    db.exec(
        QStringLiteral("DELETE FROM CE_TRANSACAO_AVULSA_ITEM WHERE COD_EMP = ? AND COD_LANC = ?"),
        {t.company, t.codLanc});
    QSqlQuery insert =
        db.prepare(QStringLiteral("INSERT INTO CE_TRANSACAO_AVULSA_ITEM (COD_EMP, COD_LANC, ITEM,"
                                  " COD_PROD, DESCRICAO, QTD, UNID, UNID_FATOR, FATOR, UNID_PE,"
                                  " FATOR_PE, EAN, GERA_CR_VASILHAME)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int number = 0;
    for (ItemTransacaoAvulsa &item : t.itens) {
        item.item = ++number;
        // An empty GERA_CR_VASILHAME is stored as NULL; CarregaTransacao reads that back as an
        // empty string, so the round trip is neutral.
        db.execPrepared(insert,
                        {t.company, t.codLanc, item.item, item.codProd, item.descricao, item.qtd,
                         item.unid, item.unidFator, item.fator, item.unidPe, item.fatorPe, item.ean,
                         item.geraCrVasilhame.isEmpty() ? QVariant() : item.geraCrVasilhame});
    }
}

// The header's status, its row locked until the transaction ends: a processing or a deletion
// on another workstation waits here and then reads what the first committed. Empty when gone.
QString travaCabecalho(db::Database &db, int company, int codLanc, TipoTransacaoAvulsa tipo)
{
    QSqlQuery q = db::lockRows(db,
                               QStringLiteral("SELECT CE_STATUS FROM CE_TRANSACAO_AVULSA WHERE"
                                              " COD_EMP = ? AND COD_LANC = ? AND TIPO = ?"),
                               {company, codLanc, CodigoTipoTransacao(tipo)});
    // Trimmed because the callers compare with exactly '0' or '1', and padding from a fixed-width
    // column would break that.
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// Runs inside the caller's transaction in a fixed order: lock and test the header, lock the stock
// rows, then move item by item. A failure on any item raises, so the caller never commits the
// movements of the items before it.
void processaEstoque(db::Database &db, TransacaoAvulsa &t, const UsuarioTransacao &usuario)
{
    // Saved by both workstations, processed by one: the second finds it processed.
    if (travaCabecalho(db, t.company, t.codLanc, t.tipo) != QLatin1String("0"))
        throw TransacaoAvulsaError(u8("A transação não existe mais ou já foi processada."), true);
    const bool entrada = t.tipo == TipoTransacaoAvulsa::Entrada;
    // The text the stock movement carries as its history, for example "Transação Saída : 57" for
    // exit 57.
    const QString historico = (entrada ? u8("Transação Entrada : ") : u8("Transação Saída : ")) +
                              QString::number(t.codLanc);
    // The list keeps the item order and repeats a product that stands on two items. The locks are
    // asked for in one call, before the first movement is written.
    QList<int> products;
    for (const ItemTransacaoAvulsa &item : std::as_const(t.itens))
        products << item.codProd;
    lockStockRows(db, t.company, products);
    for (const ItemTransacaoAvulsa &item : std::as_const(t.itens)) {
        // Caught per item so that the message can name the product that stopped the processing.
        try {
            MovimentaEstoque(db, t.company, t.branch, item.codProd, item.unid,
                             CodigoTipoTransacao(t.tipo), item.qtd, historico, usuario.apelido,
                             t.tipoEstoque, QStringLiteral("N"), QStringLiteral("S"));
        } catch (const std::exception &e) {
            throw TransacaoAvulsaError(
                u8("Erro ao movimentar estoque do item: ") + QString::number(item.codProd) +
                    QStringLiteral("-") + item.descricao + u8(". Mensagem Original : ") + textOf(e),
                true);
        }
    }
}

// Marks the header processed with the server's clock, not the workstation's, and the user's name.
// It runs in the same transaction as the movements, so status '1' and moved stock become visible
// together or not at all.
void atualizaDTProcesso(db::Database &db, TransacaoAvulsa &t, const UsuarioTransacao &usuario)
{
    try {
        const QDateTime now = db.serverDateTime();
        db.exec(
            QStringLiteral("UPDATE CE_TRANSACAO_AVULSA SET DT_PROCESSO = ?, RESPONSAVEL = ?,"
                           " CE_STATUS = '1' WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"),
            {now, usuario.nome, t.company, t.branch, t.codLanc});
        // The object is changed before the commit; SalvaTransacao puts these three fields back if
        // a later step fails.
        t.dtProcesso = now;
        t.responsavel = usuario.nome;
        t.status = QStringLiteral("1");
    } catch (const std::exception &e) {
        throw TransacaoAvulsaError(u8("Erro ao atualizar dados mestres de processamento da "
                                      "transação. Mensagem Original : ") +
                                       textOf(e),
                                   true);
    }
}

// The old title goes with its instalments; the new one credits the containers' value.
void geraContasReceberVasilhame(db::Database &db, const TransacaoAvulsa &t,
                                const UsuarioTransacao &usuario, const OpcoesSalvar &opcoes)
{
    // The transaction's code doubles as the title's number; with document type and branch it forms
    // the key, so the title is found again without a stored link.
    const ParametrosVasilhame params = LeParametrosVasilhame(db);
    // Instalments are deleted before their title, so no instalment is left without one in between.
    // Both statements share one key list, whose order must follow the question marks of both.
    if (opcoes.crExiste) {
        const QVariantList key{t.company, t.codLanc, params.tipoDoc, t.branch};
        db.exec(QStringLiteral("DELETE FROM CR_PARCELAS WHERE COD_EMP = ? AND TITULO = ?"
                               " AND TIPO = ? AND COD_DIV = ?"),
                key);
        db.exec(QStringLiteral("DELETE FROM CR_TITULO WHERE COD_EMP = ? AND TITULO = ?"
                               " AND TIPO = ? AND COD_DIV = ?"),
                key);
    }
    // An empty list ends here, after the deletion: an edit that takes out the last container also
    // takes away the receivable.
    if (!opcoes.vasilhames || opcoes.vasilhames->isEmpty())
        return;
    // Valor turns the sign: 10 containers at 2.50 give -25.00. The same amount goes to the title
    // and to the instalment call below, so the two agree.
    const double valor = opcoes.vasilhames->Valor();
    db.exec(QStringLiteral("INSERT INTO CR_TITULO (COD_EMP, TITULO, TIPO, SERIE, COD_DIV, COD_CLI,"
                           " DATA, VALOR, COD_PAGTO, BOLETO, SITUACAO, USUARIO_INC, DT_INC,"
                           " VR_COMISSAO, COD_VEND, BC_COMISSAO, VR_DESC_ORIG_PEDIDO)"
                           " VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, 'N', 'A', ?, ?, 0, ?, 0, 0)"),
            {t.company, t.codLanc, params.tipoDoc, t.branch, opcoes.codCli, dateOrNull(t.data),
             valor, params.codPagto, usuario.apelido, db.serverDateTime(), params.codVendedor});
    receivables::Tdm_crp crp(db);
    receivables::InsereParcelaReceber(crp, t.company, t.codLanc, params.tipoDoc, 1, valor,
                                      t.data.date(), QStringLiteral("A"), t.branch, 0, 0.0);
}

// Only entries touch the receivable. An existing title counts even when the list is empty, because
// it still has to be deleted.
bool temReceber(const TransacaoAvulsa &t, const OpcoesSalvar &opcoes)
{
    return t.tipo == TipoTransacaoAvulsa::Entrada &&
           (opcoes.crExiste || (opcoes.vasilhames && !opcoes.vasilhames->isEmpty()));
}

} // namespace

// This letter is stored in TIPO and is also handed to MovimentaEstoque with each item, so the two
// uses must stay in step.
QString CodigoTipoTransacao(TipoTransacaoAvulsa tipo)
{
    return tipo == TipoTransacaoAvulsa::Entrada ? QStringLiteral("E") : QStringLiteral("S");
}

int ItemMenuTransacao(TipoTransacaoAvulsa tipo)
{
    return tipo == TipoTransacaoAvulsa::Entrada ? 1 : 2;
}

QString SistemaTransacoes()
{
    return QStringLiteral("Estoques");
}

// Joins the signed-in user and company of the application context with the branch visibility read
// from the database. The result is a snapshot: a change to the user's setting shows only after
// another call.
UsuarioTransacao UsuarioAtualTransacao(db::Database &db)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    UsuarioTransacao u;
    u.company = company.companyCode;
    u.userCode = user.userCode;
    u.apelido = user.nickname;
    u.nome = user.name;
    const app::LookupScope scope = app::lookupScope(db, u.company, u.userCode);
    // Only 'S' switches on the branch filter in headerSelect; any other value leaves the branches
    // unrestricted.
    u.visibilidadeFilial = scope.habVisFil.trimmed() == QLatin1String("S");
    return u;
}

// Builds the statement piece by piece and reopens the dataset with it. A null criterion lists
// every transaction of the type that the user may see in the current company. Each condition is
// appended together with its value, because the values are matched to the question marks by
// position.
void PesquisaTransacoes(db::Dataset &header, TipoTransacaoAvulsa tipo,
                        const UsuarioTransacao &usuario, const CriterioTransacao *criterio)
{
    QVariantList params;
    QString sql = headerSelect(tipo, usuario, params);
    if (criterio) {
        const QString column =
            criterio->porCodigo ? QStringLiteral("COD_LANC") : QStringLiteral("COD_DIV");
        // The numeric column is cast to text so that part of a number can match: searching 12
        // finds 12, 112 and 1205.
        if (criterio->semelhanca) {
            sql +=
                QStringLiteral(" AND CAST(") + column + QStringLiteral(" AS VARCHAR(20))") + db::likeOperator();
            params.append(db::likeContains(criterio->texto));
        } else {
            // Text that is no whole number, such as "12a" or nothing at all, searches for -1.
            // Stored transaction codes are above zero, so a search by code then shows an empty
            // result instead of failing in the database.
            bool number = false;
            const qint64 value = criterio->texto.trimmed().toLongLong(&number);
            sql += QStringLiteral(" AND ") + column + QStringLiteral(" = ?");
            params.append(number ? QVariant(value) : QVariant(-1));
        }
    }
    // Every search keeps to the current company, "Todos os registros" included.
    sql += QStringLiteral(" AND COD_EMP = ?");
    params.append(usuario.company);
    // A branch search by likeness can bring several branches, so its rows are grouped by branch
    // first.
    sql += criterio && !criterio->porCodigo ? QStringLiteral(" ORDER BY COD_DIV, COD_LANC")
                                            : QStringLiteral(" ORDER BY COD_LANC");
    header.Close();
    header.setSql(sql);
    header.setParams(params);
    header.Open();
}

// All columns are selected because ItensDoDataset later asks for them by name; ORDER BY ITEM
// restores the order gravaItens numbered.
void CarregaItens(db::Dataset &items, int company, int codLanc)
{
    items.Close();
    items.setSql(QStringLiteral("SELECT * FROM CE_TRANSACAO_AVULSA_ITEM WHERE COD_EMP = ?"
                                " AND COD_LANC = ? ORDER BY ITEM"));
    items.setParams({company, codLanc});
    items.Open();
}

// Raises when the header does not exist; a header without items gives an empty list. Both queries
// are read by column position, so the SELECT lists and the value indexes must be changed together.
TransacaoAvulsa CarregaTransacao(db::Database &db, int company, int codLanc)
{
    QSqlQuery h =
        db.exec(QStringLiteral(
                    "SELECT COD_DIV, TIPO, DATA, DT_DOC, OBSERVACAO, TIPO_ESTOQUE, CE_STATUS,"
                    " RESPONSAVEL, DT_PROCESSO, USU_CRIACAO, DATA_CRIACAO, USU_ALTERACAO,"
                    " DATA_ALTERACAO FROM CE_TRANSACAO_AVULSA WHERE COD_EMP = ? AND COD_LANC = ?"),
                {company, codLanc});
    if (!h.next())
        throw Error(u8("Transação ") + QString::number(codLanc) + u8(" não encontrada."));
    TransacaoAvulsa t;
    t.company = company;
    t.codLanc = codLanc;
    t.branch = h.value(0).toInt();
    // Anything but 'S' loads as an entry, NULL included.
    t.tipo = h.value(1).toString().trimmed() == QLatin1String("S") ? TipoTransacaoAvulsa::Saida
                                                                   : TipoTransacaoAvulsa::Entrada;
    t.data = db::toDateTime(h.value(2));
    t.dtDoc = db::toDateTime(h.value(3));
    t.observacao = h.value(4).toString();
    t.tipoEstoque = h.value(5).toString().trimmed();
    t.status = h.value(6).toString().trimmed();
    t.responsavel = h.value(7).toString();
    t.dtProcesso = db::toDateTime(h.value(8));
    t.usuCriacao = h.value(9).toString();
    t.dataCriacao = db::toDateTime(h.value(10));
    t.usuAlteracao = h.value(11).toString();
    t.dataAlteracao = db::toDateTime(h.value(12));

    QSqlQuery i = db.exec(
        QStringLiteral("SELECT ITEM, COD_PROD, DESCRICAO, QTD, UNID, UNID_FATOR, FATOR, UNID_PE,"
                       " FATOR_PE, EAN, GERA_CR_VASILHAME FROM CE_TRANSACAO_AVULSA_ITEM"
                       " WHERE COD_EMP = ? AND COD_LANC = ? ORDER BY ITEM"),
        {company, codLanc});
    while (i.next()) {
        ItemTransacaoAvulsa item;
        item.item = i.value(0).toInt();
        item.codProd = i.value(1).toInt();
        item.descricao = i.value(2).toString();
        item.qtd = i.value(3).toDouble();
        item.unid = i.value(4).toString().trimmed();
        item.unidFator = i.value(5).toString();
        item.fator = i.value(6).toDouble();
        item.unidPe = i.value(7).toString();
        item.fatorPe = i.value(8).toDouble();
        item.ean = i.value(9).toString();
        item.geraCrVasilhame = i.value(10).toString().trimmed();
        t.itens.append(item);
    }
    return t;
}

// Copies the dataset's rows into a list in their present order and leaves the cursor where the
// user had it. A closed dataset gives an empty list.
QList<ItemTransacaoAvulsa> ItensDoDataset(db::Dataset &items)
{
    QList<ItemTransacaoAvulsa> result;
    if (!items.Active())
        return result;
    // A column the items do not hold fails naming it, never reads as empty or zero; checked
    // before the controls are held.
    for (const char *name : {"ITEM", "COD_PROD", "DESCRICAO", "QTD", "UNID", "UNID_FATOR", "FATOR",
                             "UNID_PE", "FATOR_PE", "EAN", "GERA_CR_VASILHAME"})
        items.FieldByName(QString::fromLatin1(name));
    const auto text = [&items](const char *name) {
        return items.FieldByName(QString::fromLatin1(name)).AsString().trimmed();
    };
    const auto number = [&items](const char *name) {
        return items.FieldByName(QString::fromLatin1(name)).AsFloat();
    };
    // The bookmark has to be taken before First moves the cursor. With the controls disabled,
    // bound widgets do not follow the walk row by row.
    const db::Bookmark here = items.GetBookmark();
    items.DisableControls();
    for (items.First(); !items.Eof(); items.Next()) {
        ItemTransacaoAvulsa item;
        // Whole numbers pass through a double here, which holds every 32-bit integer exactly, so
        // the cast loses nothing.
        item.item = int(number("ITEM"));
        item.codProd = int(number("COD_PROD"));
        item.descricao = text("DESCRICAO");
        item.qtd = number("QTD");
        item.unid = text("UNID");
        item.unidFator = text("UNID_FATOR");
        item.fator = number("FATOR");
        item.unidPe = text("UNID_PE");
        item.fatorPe = number("FATOR_PE");
        item.ean = text("EAN");
        item.geraCrVasilhame = text("GERA_CR_VASILHAME");
        result.append(item);
    }
    // If the bookmark no longer holds, the cursor stays at the end, where the loop left it. The
    // controls come back only after the move, so widgets redraw once, on the final row.
    if (items.BookmarkValid(here))
        items.GotoBookmark(here);
    items.EnableControls();
    return result;
}

// Without a row in CE_PARAMETRO the struct's defaults stand. The document type is part of the
// title's key, and the calculation type picks the source of the unit value in
// ValorUnitarioVasilhame.
ParametrosVasilhame LeParametrosVasilhame(db::Database &db)
{
    ParametrosVasilhame p;
    QSqlQuery q = db.exec(QStringLiteral("SELECT VASILHAME_CR_TIPO_DOC, VASILHAME_CR_TIPO_CALCULO,"
                                         " VASILHAME_CR_COD_PAGTO, VASILHAME_CR_COD_VENDEDOR"
                                         " FROM CE_PARAMETRO"));
    if (q.next()) {
        p.tipoDoc = q.value(0).toString().trimmed();
        p.tipoCalculo = q.value(1).toString().trimmed();
        p.codPagto = q.value(2).toInt();
        p.codVendedor = q.value(3).toInt();
    }
    return p;
}

// Keeps at most one entry per product: a second call replaces the first and does not add to it, so
// 3 and then 5 of one product leaves 5. Amounts are kept in ten-thousandths from here on.
void ListaVasilhames::Adiciona(int codProd, double qtd, double valorUnitario)
{
    Remove(codProd);
    entradas_.append({codProd, toTenThousandths(qtd), toTenThousandths(valorUnitario)});
}

void ListaVasilhames::Remove(int codProd)
{
    entradas_.removeIf([codProd](const ObjGeraCrVasilhame &e) { return e.codProd == codProd; });
}

double ListaVasilhames::Valor() const
{
    // Sums in ten-thousandths and rounds to cents once, at the end. 3 containers at 1.2550 give
    // 30000 x 12550 / 10000 = 37650; (37650 + 50) / 100 is 377 cents, returned as -3.77. Integer
    // division cuts toward zero, so a negative total is turned positive for the rounding and then
    // turned back.
    qint64 total = 0;
    for (const ObjGeraCrVasilhame &e : entradas_)
        total += multiplyCurrency(e.qtd, e.valorUnitario);
    // To cents, half away from zero, then negative: the title credits the customer.
    const qint64 cents = total >= 0 ? (total + 50) / 100 : -((-total + 50) / 100);
    return -double(cents) / 100.0;
}

double ValorUnitarioVasilhame(db::Database &db, int company, int codProd,
                              const ParametrosVasilhame &params)
{
    try {
        // Calculation type 'A' takes the product's purchase value; any other type, an empty one
        // included, goes on to the price lists.
        if (params.tipoCalculo == QLatin1String("A"))
            return db
                .scalar(QStringLiteral("SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = ?"
                                       " AND COD_PROD = ?"),
                        {company, codProd})
                .toDouble();
        // Only the first row is read, so a product on several lists is priced by the one with the
        // lowest COD_LSTPRC. The LEFT JOIN returns a product on no list as a row with a NULL
        // price, which reads as 0; an unknown product gives no row and also ends at 0.
        QSqlQuery q = db.exec(QStringLiteral("SELECT L.VR_VENDA FROM CE_PRODUTOS P"
                                             " LEFT JOIN VD_LISTAPRECO_ITEM L"
                                             " ON L.COD_EMP = P.COD_EMP AND L.COD_PROD = P.COD_PROD"
                                             " WHERE P.COD_EMP = ? AND P.COD_PROD = ?"
                                             " ORDER BY L.COD_LSTPRC"),
                              {company, codProd});
        return q.next() ? q.value(0).toDouble() : 0.0;
    } catch (const std::exception &e) {
        throw Error(u8("Erro ao carregar listas de preço. Msg Orig.: ") + textOf(e));
    }
}

// Takes only items flagged exactly 'S', and looks up the unit value with a query for each of them.
ListaVasilhames ListaVasilhamesDosItens(db::Database &db, int company,
                                        const QList<ItemTransacaoAvulsa> &itens,
                                        const ParametrosVasilhame &params)
{
    ListaVasilhames lista;
    for (const ItemTransacaoAvulsa &item : itens) {
        if (item.geraCrVasilhame == QLatin1String("S"))
            lista.Adiciona(item.codProd, item.qtd,
                           ValorUnitarioVasilhame(db, company, item.codProd, params));
    }
    return lista;
}

// Tells whether a title exists for the transaction, whether it has left its open state and which
// customer it belongs to. Because of the GROUP BY, a missing title yields no row at all, not a
// count of 0, and the struct keeps its defaults.
SituacaoCRVasilhame CarregaSituacaoCRVasilhame(db::Database &db, int company, int branch,
                                               int codLanc, const ParametrosVasilhame &params)
{
    SituacaoCRVasilhame s;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*), SITUACAO, COD_CLI FROM CR_TITULO"
                                         " WHERE COD_EMP = ? AND TITULO = ? AND TIPO = ?"
                                         " AND COD_DIV = ? GROUP BY SITUACAO, COD_CLI"),
                          {company, codLanc, params.tipoDoc, branch});
    while (q.next()) {
        if (q.value(0).toInt() > 0)
            s.existe = true;
        // 'A' is the state geraContasReceberVasilhame inserts. One row in any other state is
        // enough to set the flag, and later rows do not clear it.
        if (q.value(1).toString().trimmed() != QLatin1String("A"))
            s.baixado = true;
        s.codCli = q.value(2).toInt();
    }
    return s;
}

// The two statements return the same nine columns in the same order, so one block reads both. Only
// an entry looks up whether the unit is a container, with a unit missing from CE_UNIDADES counting
// as 'N'; an exit gets the constant 'N'.
ProdutoTransacao PesquisaProduto(db::Database &db, int company, int codProd,
                                 TipoTransacaoAvulsa tipo)
{
    const bool entrada = tipo == TipoTransacaoAvulsa::Entrada;
    const QString sql =
        entrada ? QStringLiteral("SELECT PROD.COD_PROD, PROD.DESCRICAO, PROD.UNID, PROD.FATORUN,"
                                 " PROD.FATOR, PROD.PE_UNID, PROD.PE_QTD, PROD.PROCODBAR,"
                                 " COALESCE(UNID.VASILHAME, 'N') AS VASILHAME FROM CE_PRODUTOS PROD"
                                 " LEFT JOIN CE_UNIDADES UNID ON UNID.COD_EMP = PROD.COD_EMP"
                                 " AND UNID.COD_UNID = PROD.UNID"
                                 " WHERE PROD.COD_EMP = ? AND PROD.COD_PROD = ?")
                : QStringLiteral("SELECT PROD.COD_PROD, PROD.DESCRICAO, PROD.UNID, PROD.FATORUN,"
                                 " PROD.FATOR, PROD.PE_UNID, PROD.PE_QTD, PROD.PROCODBAR,"
                                 " 'N' AS VASILHAME FROM CE_PRODUTOS PROD"
                                 " WHERE PROD.COD_EMP = ? AND PROD.COD_PROD = ?");
    QSqlQuery q = db.exec(sql, {company, codProd});
    ProdutoTransacao p;
    // An unknown product is not an error. found is set only past this point, so callers must test
    // it before using the other fields.
    if (!q.next())
        return p;
    p.found = true;
    p.codProd = q.value(0).toInt();
    p.descricao = q.value(1).toString().trimmed();
    p.unid = q.value(2).toString().trimmed();
    p.unidFator = q.value(3).toString().trimmed();
    p.fator = q.value(4).toDouble();
    p.unidPe = q.value(5).toString().trimmed();
    p.fatorPe = q.value(6).toDouble();
    p.ean = q.value(7).toString().trimmed();
    p.vasilhame = q.value(8).toString().trimmed() == QLatin1String("S");
    return p;
}

// A lookup without a value gives an empty name; only a lookup that fails raises.
QString NomeCliente(db::Database &db, int company, int codCli)
{
    try {
        return app::NomeFantasiaCliente(db, company, codCli).value_or(QString()).trimmed();
    } catch (const std::exception &e) {
        throw Error(u8("Erro ao pesquisar dados do Cliente. Msg Orig.: ") + textOf(e));
    }
}

QString MensagemPeriodoFechado(const QString &apelido, bool processar)
{
    // The carriage return splits the message in two; the second part depends on whether the user
    // was processing or only saving.
    return apelido + u8(", período do lançamento com status FECHADO!\r") +
           (processar ? u8("Processamento não permitido.") : u8("Inserção não permitida."));
}

// Works in two commits: header and items first, then, if asked, the processing. A
// TransacaoAvulsaError raised here carries false up to the first commit and true after it, so the
// caller can tell whether the transaction is already stored. t is updated in place with the
// number, user and dates, and the code is returned.
int SalvaTransacao(db::Database &db, TransacaoAvulsa &t, const UsuarioTransacao &usuario,
                   const OpcoesSalvar &opcoes)
{
    // A code of 0 or below means the transaction has never been stored.
    const bool novo = t.codLanc <= 0;
    // A new transaction needs the right to insert, a stored one the right to change. Processing
    // asks for the right to change as well, so a user who may only insert can save a new
    // transaction but not process it.
    exigeDireitoTransacao(db, usuario, t.tipo,
                          novo ? app::Direito::Incluir : app::Direito::Alterar);
    if (opcoes.processar)
        exigeDireitoTransacao(db, usuario, t.tipo, app::Direito::Alterar);
    // A closed month stays closed whichever road saves the transaction.
    const QDate data = t.data.date();
    // The month tested is that of the transaction's own DATA, not that of the day it is saved.
    if (stock::PeriodoFechadoCustoMedio(db, usuario.company, t.branch, data.year(), data.month()))
        throw TransacaoAvulsaError(MensagemPeriodoFechado(usuario.apelido, opcoes.processar),
                                   false);
    // The receivable is written in one of the two steps, never both: with the items on a plain
    // save, or with the movements when processing. A failed processing thus creates no title for
    // stock that did not move.
    const bool receberNoSalvar = !opcoes.processar && temReceber(t, opcoes);
    // A new code is assigned inside the transaction. If that transaction fails, t gets its old
    // code back; otherwise the next attempt would try to update a header that was rolled back.
    const int numeroAnterior = t.codLanc;

    // 1. Header and items.
    try {
        // Held in an optional so that a failure to open gets its own message while the transaction
        // outlives that inner try. An exception on the way out destroys it uncommitted.
        std::optional<db::Transaction> tx;
        try {
            tx.emplace(db);
        } catch (const std::exception &e) {
            throw TransacaoAvulsaError(
                u8("Erro na inicialização da transação (cod 00) Msg.Original: ") + textOf(e),
                false);
        }
        try {
            t.company = usuario.company;
            const QDateTime now = db.serverDateTime();
            if (novo) {
                t.codLanc = ProximoCodigoTransacaoAvulsa(db, t.company);
                t.usuCriacao = usuario.apelido;
                t.dataCriacao = now;
                // '0' is the state that the header update and processaEstoque require; only
                // atualizaDTProcesso moves it on to '1'.
                t.status = QStringLiteral("0");
            } else {
                t.usuAlteracao = usuario.apelido;
                t.dataAlteracao = now;
            }
            gravaCabecalho(db, t, novo);
        } catch (const std::exception &e) {
            throw TransacaoAvulsaError(
                u8("Erro ao armazenar dados mestres da transação. Mensagem Original : ") +
                    textOf(e),
                false);
        }
        try {
            gravaItens(db, t);
            // A failure of the receivable at this point is reported under the items' message and
            // undoes the header and items too.
            if (receberNoSalvar)
                geraContasReceberVasilhame(db, t, usuario, opcoes);
        } catch (const std::exception &e) {
            throw TransacaoAvulsaError(
                u8("Erro ao armazenar itens da transação. Mensagem Original : ") + textOf(e),
                false);
        }
        try {
            tx->commit();
        } catch (const std::exception &e) {
            throw TransacaoAvulsaError(u8("Erro ao armazenar informações COMMIT no banco de dados"
                                          " (cod 012) Mensagem Original : ") +
                                           textOf(e),
                                       false);
        }
    } catch (...) {
        t.codLanc = numeroAnterior;
        throw;
    }
    // Header and items are committed by now, so a plain save is finished.
    if (!opcoes.processar)
        return t.codLanc;

    // 2. Processing: movements, the processed mark and the container receivable together.
    std::optional<db::Transaction> tx;
    try {
        tx.emplace(db);
    } catch (const std::exception &e) {
        throw TransacaoAvulsaError(
            u8("Erro na inicialização da transação (cod 00) Msg.Original: ") + textOf(e), true);
    }
    // Keeps the fields that processing changes, so that after a failure t again shows what the
    // rollback leaves in the database. The code is not put back, because the header stays stored
    // and the next attempt has to update it.
    const TransacaoAvulsa antes = t;
    try {
        // The movements come before the mark because processaEstoque locks the header and demands
        // status '0'; with the mark written first, that test would refuse the transaction.
        processaEstoque(db, t, usuario);
        atualizaDTProcesso(db, t, usuario);
        if (temReceber(t, opcoes)) {
            try {
                geraContasReceberVasilhame(db, t, usuario, opcoes);
            } catch (const std::exception &e) {
                throw TransacaoAvulsaError(
                    u8("Erro ao gerar o contas a receber do vasilhame. Mensagem Original : ") +
                        textOf(e),
                    true);
            }
        }
        try {
            tx->commit();
        } catch (const std::exception &e) {
            throw TransacaoAvulsaError(u8("Erro ao armazenar informações COMMIT no banco de dados"
                                          " (cod 012) Mensagem Original : ") +
                                           textOf(e),
                                       true);
        }
    } catch (...) {
        t.status = antes.status;
        t.dtProcesso = antes.dtProcesso;
        t.responsavel = antes.responsavel;
        throw;
    }
    return t.codLanc;
}

// The right is checked once, outside the block that may be run again. Each run opens its own
// transaction and reads the status anew, so a retry sees a processing that finished in the
// meantime. A header already gone gives an empty status, so deleting it twice raises nothing.
void ExcluiTransacao(db::Database &db, int company, int codLanc, TipoTransacaoAvulsa tipo,
                     const UsuarioTransacao &usuario)
{
    exigeDireitoTransacao(db, usuario, tipo, app::Direito::Excluir);
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Locked: a processing under way on another workstation ends first, and its mark is read.
        if (travaCabecalho(db, company, codLanc, tipo) == QLatin1String("1"))
            throw Error(MensagemExclusaoProcessada(usuario.apelido));
        db.exec(QStringLiteral(
                    "DELETE FROM CE_TRANSACAO_AVULSA_ITEM WHERE COD_EMP = ? AND COD_LANC = ?"),
                {company, codLanc});
        db.exec(QStringLiteral("DELETE FROM CE_TRANSACAO_AVULSA WHERE COD_EMP = ? AND COD_LANC = ?"
                               " AND TIPO = ?"),
                {company, codLanc, CodigoTipoTransacao(tipo)});
        // The commit belongs to the repeated block, so a failure at this point also reaches
        // runWithRetries.
        tx.commit();
    });
}

QString MensagemAlteracaoProcessada(const QString &apelido)
{
    return apelido + u8(", alteração não permitida. Transação já foi processada.");
}

QString MensagemExclusaoProcessada(const QString &apelido)
{
    return apelido + u8(", exclusão não permitida. Transação já foi processada. ");
}

} // namespace tarvo::stock
