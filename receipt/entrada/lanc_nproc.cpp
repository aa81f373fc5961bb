#include "receipt/entrada/lanc_nproc.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

namespace tarvo::receipt {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The party's trade name: the supplier's, or the customer's for a customer's entry.
const char *const kNomeParte =
    "CASE WHEN M.FLAG_CLI_FORN = 'C' THEN (SELECT C.NOME_FANTASIA FROM TCLIENTES C WHERE"
    " C.COD_EMP = M.COD_EMP AND C.COD_CLI = M.COD_FORN) ELSE (SELECT F.FANTASIA FROM TFORNECEDOR"
    " F WHERE F.COD_EMP = M.COD_EMP AND F.COD_FORN = M.COD_FORN) END";

bool hasWarehousePartner(db::Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_INT FROM LG_PARCEIROS_PARAM LIMIT 1"));
    const bool found = q.next();
    q.finish();
    return found;
}

} // namespace

void AbreLancamentosNProc(db::Dataset &lista, const FiltroLancNProc &filtro, const QString &flag)
{
    QString sql = QStringLiteral("SELECT 0 AS EXPAND, M.COD_EMP, M.COD_DIV, M.LANC, M.DOC, ") +
                  S(kNomeParte) +
                  QStringLiteral(" AS FANTASIA, M.CFOP, M.DATA, M.VR_PRODUTOS, M.ESPECIE AS"
                                 " MODELO, M.ORIGEM, M.CPG, M.DT_SAIDA, M.COD_FORN"
                                 " FROM CE_MOVIM_NPROC M WHERE M.COD_EMP = ? AND M.ORIGEM = ? AND"
                                 " M.COD_DIV = ? AND M.FLAG = ?");
    QVariantList params{filtro.company, filtro.origem, filtro.branch, flag};
    if (filtro.inicio.isValid() && filtro.fim.isValid()) {
        sql += QStringLiteral(" AND M.DATA >= ? AND M.DATA < ?");
        // Bound as dates: an entry of the first day, stored as a date alone, is in the range.
        params << filtro.inicio << filtro.fim.addDays(1);
    }
    if (flag == QLatin1String("0") && hasWarehousePartner(*lista.database()))
        sql += QStringLiteral(" AND (COALESCE(M.INTEGRA_STORE, 'N') = 'N' OR (M.INTEGRA_STORE ="
                              " 'S' AND M.INTEGRADO_STORE = 'S'))");
    sql += QStringLiteral(" ORDER BY M.DATA, M.LANC");
    lista.Close();
    lista.setSql(sql);
    lista.setParams(params);
    lista.Open();
}

void AbreItensLancNProc(db::Dataset &itens, int company, int lanc)
{
    itens.Close();
    // The product by its code's own index: beside the company a database never analysed reads
    // a small catalogue through any index led by it, all of it for each item.
    const db::Database &db = *itens.database();
    itens.setSql(QStringLiteral("SELECT I.ITEM, I.PRODUTO, P.DESCRICAO AS DESC_PROD, I.QTD,"
                                " I.VRUNIT FROM CE_MOVIM_ITEM_NPROC I LEFT JOIN CE_PRODUTOS P ON"
                                " (") +
                 db::columnLeadingNoIndex(db, QStringLiteral("P.COD_EMP")) +
                 QStringLiteral(" = I.COD_EMP AND P.COD_PROD = ") +
                 db.dialect().integerCode(QStringLiteral("TRIM(I.PRODUTO)")) +
                 QStringLiteral(") WHERE I.COD_EMP = ? AND I.LANC = ? ORDER BY I.ITEM"));
    itens.setParams({company, lanc});
    itens.Open();
}

LancamentoNaoProcessado LancamentoDoRegistro(const db::Dataset &lista)
{
    LancamentoNaoProcessado l;
    l.COD_EMP = lista.FieldByName(QStringLiteral("COD_EMP")).AsInteger();
    l.COD_DIV = lista.FieldByName(QStringLiteral("COD_DIV")).AsInteger();
    l.LANC = lista.FieldByName(QStringLiteral("LANC")).AsInteger();
    l.DOC = lista.FieldByName(QStringLiteral("DOC")).AsInteger();
    l.DATA = lista.FieldByName(QStringLiteral("DATA")).AsDate();
    l.DT_SAIDA = lista.FieldByName(QStringLiteral("DT_SAIDA")).AsDate();
    l.COD_DEST = lista.FieldByName(QStringLiteral("COD_FORN")).AsInteger();
    l.CPG = lista.FieldByName(QStringLiteral("CPG")).AsInteger();
    l.ORIGEM = lista.FieldByName(QStringLiteral("ORIGEM")).AsInteger();
    l.CFOP = lista.FieldByName(QStringLiteral("CFOP")).AsString().trimmed();
    l.NOME_DEST = lista.FieldByName(QStringLiteral("FANTASIA")).AsString();
    l.VALOR = lista.FieldByName(QStringLiteral("VR_PRODUTOS")).AsFloat();
    l.selecionado = true;
    return l;
}

bool LiberadoWMSOrigem(db::Database &db, const LancamentoNaoProcessado &l, QString &mensagem)
{
    mensagem.clear();
    if (l.ORIGEM != 0 && l.ORIGEM != 3)
        return true;
    return LiberadoWMS(db, l, mensagem);
}

void MoveLancamentoNProc(db::Database &db, const LancamentoNaoProcessado &l, const QString &para,
                         const std::optional<AlteracaoLancamento> &alteracao)
{
    const QString de = para == QLatin1String("2") ? QStringLiteral("0") : QStringLiteral("2");
    db::Transaction tx(db);
    if (alteracao) {
        try {
            AplicaAlteracaoLancamento(db, l.COD_EMP, l.LANC, l.DOC, *alteracao);
        } catch (const db::DbError &e) {
            throw Error(S("Erro ao atualizar dados do lançamento! Msg.Original: ") +
                        e.originalMessage());
        }
    }
    const int changed = db.write(QStringLiteral("UPDATE CE_MOVIM_NPROC SET FLAG = ? WHERE COD_EMP ="
                                                " ? AND LANC = ? AND FLAG = ?"),
                                 {para, l.COD_EMP, l.LANC, de});
    if (changed != 1)
        throw Error(S("Documento %1 não está mais na lista!").arg(l.DOC));
    tx.commit();
}

QList<LancamentoNaoProcessado> PesquisaNaoProcessadas(db::Database &db, int company, int branch,
                                                      const QDate &inicio, const QDate &fim)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT M.COD_EMP, M.COD_DIV, M.LANC, M.DOC, M.DATA,"
                                         " M.DT_SAIDA, M.VR_PRODUTOS, M.COD_FORN, M.CPG,"
                                         " M.FINANCEIRO_CR, M.CFOP, ") +
                              S(kNomeParte) +
                              QStringLiteral(" AS NOME_DEST FROM CE_MOVIM_NPROC M WHERE"
                                             " M.COD_EMP = ? AND M.COD_DIV = ? AND M.DATA >= ?"
                                             " AND M.DATA < ? AND M.ORIGEM = 3 AND M.FLAG = '0'"
                                             " ORDER BY M.DATA, M.LANC"),
                          {company, branch, inicio, fim.addDays(1)});
    QList<LancamentoNaoProcessado> lista;
    while (q.next()) {
        LancamentoNaoProcessado l;
        l.COD_EMP = q.value(0).toInt();
        l.COD_DIV = q.value(1).toInt();
        l.LANC = q.value(2).toInt();
        l.DOC = q.value(3).toInt();
        l.DATA = db::toDate(q.value(4));
        l.DT_SAIDA = db::toDate(q.value(5));
        l.VALOR = q.value(6).toDouble();
        l.COD_DEST = q.value(7).toInt();
        l.CPG = q.value(8).toInt();
        l.FINANCEIRO_CR = q.value(9).toString().trimmed();
        l.CFOP = q.value(10).toString().trimmed();
        l.NOME_DEST = q.value(11).toString().trimmed().left(50);
        l.ORIGEM = 3;
        lista << l;
    }
    return lista;
}

namespace {

QList<ItemListaEntrada> itemsOf(QSqlQuery &q)
{
    QList<ItemListaEntrada> items;
    while (q.next())
        items.append({q.value(0).toInt(), q.value(1).toString().trimmed(),
                      q.value(2).toString().trimmed(), q.value(3).toDouble(),
                      q.value(4).toDouble()});
    return items;
}

} // namespace

QList<ItemListaEntrada> ItensNaoProcessada(db::Database &db, int company, int lanc)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT I.ITEM, I.PRODUTO, P.DESCRICAO, I.QTD, I.VRUNIT"
                                         " FROM CE_MOVIM_ITEM_NPROC I INNER JOIN CE_PRODUTOS P ON"
                                         " (P.COD_EMP = I.COD_EMP AND P.COD_PROD = ") +
                              db.dialect().integerCode(QStringLiteral("TRIM(I.PRODUTO)")) +
                              QStringLiteral(") WHERE I.COD_EMP = ? AND I.LANC = ? ORDER BY"
                                             " I.ITEM"),
                          {company, lanc});
    return itemsOf(q);
}

QList<ItemListaEntrada> ItensRascunho(db::Database &db, int company, int lanc)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT ITEM, COD_PROD_NFE, DESC_PROD_NFE, QTD_NFE,"
                                         " VR_UNIT_NFE FROM CE_MOVIM_ITEM_RASCUNHO WHERE COD_EMP"
                                         " = ? AND LANC = ? ORDER BY ITEM"),
                          {company, lanc});
    return itemsOf(q);
}

} // namespace tarvo::receipt
