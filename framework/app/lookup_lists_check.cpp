#include "framework/app/lookup_lists_check.h"

#include "framework/app/lookup_query.h"
#include "framework/db/database.h"
#include "framework/db/text_collation.h"

#include <QSet>

#include <algorithm>

namespace tarvo::app {

namespace {

// How one check list shows its rows.
struct CheckForm {
    QString (*code)(const QVariant &) = storedText;
    bool trimDescription = false;
    QString allWithCode;
    QString allWithoutCode;
};

QString zero3(const QVariant &code)
{
    return zeroFilled(code, 3);
}
QString zero4(const QVariant &code)
{
    return zeroFilled(code, 4);
}
QString zero2(const QVariant &code)
{
    return zeroFilled(code, 2);
}

CheckForm zeroForm(bool trimDescription, const char *allWord)
{
    const QString word = QString::fromLatin1(allWord);
    return {zero3, trimDescription, QStringLiteral("000-") + word, word};
}

void applyOrder(db::Database &db, LookupQuery &query, const QString &order, const QString &byCode,
                const QString &byDescription)
{
    if (order == QLatin1String("C"))
        query.orderBy(byCode);
    else if (order == QLatin1String("A"))
        query.orderBy(byDescription + db::textCollationClause(db.engine()));
}

// The first column is the code, the second the description.
LookupItems checkItems(const db::RowSet &rows, const CheckForm &form, bool addAll, bool withCode)
{
    LookupItems items;
    addAllItem(items, addAll, withCode ? form.allWithCode : form.allWithoutCode);
    for (const QVariantList &row : rows.rows) {
        const QString description =
            form.trimDescription ? trimmedText(row.value(1)) : storedText(row.value(1));
        items.append({row.value(0),
                      withCode ? codeItem(form.code(row.value(0)), description) : description});
    }
    return items;
}

LookupItems checkList(db::Database &db, LookupQuery query, const QString &order,
                      const QString &byCode, const QString &byDescription, const CheckForm &form,
                      bool addAll, bool withCode)
{
    applyOrder(db, query, order, byCode, byDescription);
    return checkItems(query.open(db), form, addAll, withCode);
}

LookupQuery companyQuery(const QString &select, const LookupScope &scope,
                         const QString &companyColumn = QStringLiteral("COD_EMP"))
{
    LookupQuery query(select);
    query.where(companyColumn + QStringLiteral(" = ?"), {scope.company});
    return query;
}

// A register listed by code and description columns of the company.
LookupItems registerList(db::Database &db, const LookupScope &scope, const QString &table,
                         const QString &codeColumn, const QString &descriptionColumn,
                         const QString &order, const CheckForm &form, bool addAll, bool withCode)
{
    return checkList(
        db,
        companyQuery(
            QStringLiteral("SELECT %1, %2 FROM %3").arg(codeColumn, descriptionColumn, table),
            scope),
        order, codeColumn, descriptionColumn, form, addAll, withCode);
}

// Registers used by the company's products (makers, classes, groups).
LookupQuery usedByProducts(const QString &table, const QString &codeColumn,
                           const QString &productColumn, const LookupScope &scope)
{
    LookupQuery query(QStringLiteral("SELECT R.%1, R.DESCRICAO FROM %2 R").arg(codeColumn, table));
    query.where(QStringLiteral("R.COD_EMP = ?"), {scope.company})
        .where(QStringLiteral("EXISTS (SELECT 1 FROM CE_PRODUTOS P WHERE P.COD_EMP = ?"
                              " AND P.%1 = R.%2)")
                   .arg(productColumn, codeColumn),
               {scope.company});
    return query;
}

// Code and description with commas and hyphens removed by the database.
LookupItems cleanDescriptionList(db::Database &db, const LookupScope &scope, const QString &table,
                                 const QString &codeColumn, const QString &order, bool addAll,
                                 bool withCode)
{
    LookupQuery query = companyQuery(
        QStringLiteral("SELECT %1, REPLACE(REPLACE(DESCRICAO, ',', ''), '-', '') AS DESCR_LISTA"
                       " FROM %2")
            .arg(codeColumn, table),
        scope);
    query.orderBy(order == QLatin1String("C")
                      ? codeColumn
                      : QStringLiteral("DESCRICAO") + db::textCollationClause(db.engine()));
    return checkItems(query.open(db), zeroForm(true, "TODAS"), addAll, withCode);
}

QString chequeStatusDescription(const QVariant &status)
{
    const QString s = storedText(status).trimmed();
    if (s == QLatin1String("0"))
        return QStringLiteral("DISPONÍVEL");
    if (s == QLatin1String("1"))
        return QStringLiteral("UTILIZADO");
    if (s == QLatin1String("2"))
        return QStringLiteral("DEPOSITADO");
    if (s == QLatin1String("3"))
        return QStringLiteral("PROGRAMADO");
    if (s == QLatin1String("4"))
        return QStringLiteral("DEVOLVIDO");
    return QStringLiteral("NÃO DEFINIDO");
}

LookupItems fixedItems(std::initializer_list<std::pair<bool, const char *>> entries)
{
    LookupItems items;
    for (const auto &[wanted, text] : entries)
        if (wanted)
            items.append({QVariant(), QString::fromUtf8(text)});
    return items;
}

} // namespace

LookupItems CheckComboFiliais(db::Database &db, const LookupScope &scope, bool addAll,
                              bool withCode)
{
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO"), scope);
    if (trimmedFlag(scope.habVisFil) == QLatin1String("S"))
        restrictToVisibleBranches(query, QStringLiteral("COD_DIV"), scope);
    query.orderBy(QStringLiteral("COD_DIV"));
    return checkItems(query.open(db), zeroForm(false, "TODAS"), addAll, withCode);
}

LookupItems CheckComboVendedores(db::Database &db, const LookupScope &scope, const QString &active,
                                 const QString &order, bool addAll, bool withCode)
{
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT COD_VEND, NOME FROM VD_VENDEDOR"), scope);
    // Only "S" restricts: a flag never set leaves the user unrestricted, as in the plain lists.
    if (scope.habVisSuper == QLatin1String("S"))
        restrictToVisibleSupervisors(query, QStringLiteral("COD_SUP_VDA"), scope);
    if (active == QLatin1String("S") || active == QLatin1String("N"))
        query.where(QStringLiteral("ATIVO = ?"), {active});
    return checkList(db, query, order, QStringLiteral("COD_VEND"), QStringLiteral("NOME"),
                     zeroForm(true, "TODOS"), addAll, withCode);
}

LookupItems CheckComboSupervisores(db::Database &db, const LookupScope &scope, const QString &order,
                                   bool addAll, bool withCode)
{
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT COD_SUP_VDA, NOME FROM SUPERVISOR_VENDAS"), scope);
    if (scope.habVisSuper == QLatin1String("S"))
        restrictToVisibleSupervisors(query, QStringLiteral("COD_SUP_VDA"), scope);
    return checkList(db, query, order, QStringLiteral("COD_SUP_VDA"), QStringLiteral("NOME"),
                     zeroForm(true, "TODOS"), addAll, withCode);
}

LookupItems CheckComboFabricantes(db::Database &db, const LookupScope &scope, const QString &order,
                                  bool addAll, bool withCode)
{
    return checkList(db,
                     usedByProducts(QStringLiteral("CE_FABRICANTE"), QStringLiteral("COD_FABRIC"),
                                    QStringLiteral("FABRICANTE"), scope),
                     order, QStringLiteral("R.COD_FABRIC"), QStringLiteral("R.DESCRICAO"),
                     zeroForm(false, "TODOS"), addAll, withCode);
}

LookupItems CheckComboClasses(db::Database &db, const LookupScope &scope, const QString &order,
                              bool addAll, bool withCode)
{
    return checkList(db,
                     usedByProducts(QStringLiteral("CE_CLASSES"), QStringLiteral("COD_CLASSES"),
                                    QStringLiteral("CLASSE"), scope),
                     order, QStringLiteral("R.COD_CLASSES"), QStringLiteral("R.DESCRICAO"),
                     zeroForm(false, "TODOS"), addAll, withCode);
}

LookupItems CheckComboGrupos(db::Database &db, const LookupScope &scope, const QString &order,
                             bool addAll, bool withCode, bool onlyWithProducts)
{
    LookupQuery query =
        onlyWithProducts
            ? usedByProducts(QStringLiteral("CE_GRUPOS"), QStringLiteral("COD_GRUPO"),
                             QStringLiteral("GRUPO"), scope)
            : companyQuery(QStringLiteral("SELECT R.COD_GRUPO, R.DESCRICAO FROM CE_GRUPOS R"),
                           scope, QStringLiteral("R.COD_EMP"));
    return checkList(db, query, order, QStringLiteral("R.COD_GRUPO"), QStringLiteral("R.DESCRICAO"),
                     zeroForm(false, "TODAS"), addAll, withCode);
}

LookupItems CheckComboCidades(db::Database &db, const LookupScope &scope, const QString &order,
                              bool addAll, bool withCode)
{
    return registerList(db, scope, QStringLiteral("TCIDADES"), QStringLiteral("COD_CID"),
                        QStringLiteral("DESCRICAO"), order, zeroForm(true, "TODAS"), addAll,
                        withCode);
}

LookupItems CheckComboCentrosCusto(db::Database &db, const LookupScope &scope, const QString &order,
                                   bool addAll, bool withCode)
{
    return checkList(db,
                     companyQuery(QStringLiteral("SELECT COD_CUSTOS, DESCRICAO FROM CP_CUSTOS"),
                                  scope, QStringLiteral("COD_EMPR")),
                     order, QStringLiteral("COD_CUSTOS"), QStringLiteral("DESCRICAO"),
                     zeroForm(false, "TODOS"), addAll, withCode);
}

LookupItems CheckComboProdutosFabricante(db::Database &db, const LookupScope &scope, int maker,
                                         const QString &order, bool addAll, bool withCode)
{
    LookupQuery query = companyQuery(
        QStringLiteral("SELECT FN_CODIGO_PRODUTO(COD_EMP, COD_PROD) AS COD_PROD_EXIBE, DESCRICAO"
                       " FROM CE_PRODUTOS"),
        scope);
    query.where(QStringLiteral("FABRICANTE = ?"), {maker});
    return checkList(db, query, order, QStringLiteral("COD_PROD_EXIBE"),
                     QStringLiteral("DESCRICAO"),
                     {storedText, false, QStringLiteral("000-TODOS"), QStringLiteral("TODOS")},
                     addAll, withCode);
}

LookupItems CheckComboClassesCliente(db::Database &db, const LookupScope &scope,
                                     const QString &order, bool addAll, bool withCode)
{
    return registerList(db, scope, QStringLiteral("VD_CLASSCLI"), QStringLiteral("COD_CLASS"),
                        QStringLiteral("DESCRICAO"), order,
                        {trimmedText, false, QStringLiteral("000-TODAS"), QStringLiteral("TODAS")},
                        addAll, withCode);
}

LookupItems CheckComboSetoresEstoque(db::Database &db, const LookupScope &scope,
                                     const QString &order, bool addAll, bool withCode)
{
    return registerList(db, scope, QStringLiteral("CE_SETORESTOQUE"), QStringLiteral("COD_SET"),
                        QStringLiteral("DESCRICAO"), order, zeroForm(false, "TODOS"), addAll,
                        withCode);
}

LookupItems CheckComboLocaisEstoque(db::Database &db, const LookupScope &scope,
                                    const QString &order, bool addAll, bool withCode)
{
    return registerList(db, scope, QStringLiteral("CE_LOCAL"), QStringLiteral("COD_LOCAL"),
                        QStringLiteral("DESCRICAO"), order, zeroForm(false, "TODOS"), addAll,
                        withCode);
}

LookupItems CheckComboCompradores(db::Database &db, const LookupScope &scope, const QString &order,
                                  bool addAll, bool withCode)
{
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT COD_COMPRADOR, NOME FROM CC_COMPRADOR"), scope);
    query.where(QStringLiteral("ATIVO = 'S'"));
    return checkList(db, query, order, QStringLiteral("COD_COMPRADOR"), QStringLiteral("NOME"),
                     zeroForm(false, "TODOS"), addAll, withCode);
}

LookupItems CheckComboMotivosNaoVenda(db::Database &db, const LookupScope &scope,
                                      const QString &order, bool addAll, bool withCode)
{
    return registerList(db, scope, QStringLiteral("VD_MOTIVONVENDA"), QStringLiteral("COD_MOT"),
                        QStringLiteral("DESCRICAO"), order, zeroForm(false, "TODOS"), addAll,
                        withCode);
}

LookupItems CheckComboItinerarios(db::Database &db, const LookupScope &scope, const QString &order,
                                  bool addAll, bool withCode)
{
    return registerList(db, scope, QStringLiteral("LG_ITINERARIO"), QStringLiteral("ITNCOD"),
                        QStringLiteral("ITNDES"), order,
                        {zero4, true, QStringLiteral("0000-TODOS"), QStringLiteral("TODOS")},
                        addAll, withCode);
}

LookupItems CheckComboFornecedores(db::Database &db, const LookupScope &scope, const QString &order,
                                   bool addAll, bool withCode)
{
    LookupQuery query = companyQuery(
        QStringLiteral("SELECT COD_FORN, CNPJ, RAZAO_SOCIAL, FANTASIA FROM TFORNECEDOR"), scope);
    const QString collate = db::textCollationClause(db.engine());
    query.orderBy(order == QLatin1String("C") ? QStringLiteral("COD_FORN")
                                              : QStringLiteral("RAZAO_SOCIAL") + collate +
                                                    QStringLiteral(", FANTASIA") + collate);
    const db::RowSet rows = query.open(db);
    LookupItems items;
    addAllItem(items, addAll, withCode ? QStringLiteral("000-TODOS") : QStringLiteral("TODOS"));
    for (const QVariantList &row : rows.rows) {
        const QString names = trimmedText(row.value(1)) + QLatin1Char(' ') +
                              trimmedText(row.value(2)) + QLatin1Char('/') +
                              trimmedText(row.value(3));
        items.append({row.value(0), withCode ? codeItem(zero3(row.value(0)), names) : names});
    }
    return items;
}

LookupItems CheckComboContasDespesa(db::Database &db, const LookupScope &scope,
                                    const QString &order, bool addAll, bool withCode)
{
    return cleanDescriptionList(db, scope, QStringLiteral("CP_CONTASDESP"),
                                QStringLiteral("COD_CONTA"), order, addAll, withCode);
}

LookupItems CheckComboCondicoesPagamento(db::Database &db, const LookupScope &scope,
                                         const QString &order, bool addAll, bool withCode)
{
    return cleanDescriptionList(db, scope, QStringLiteral("TCPG"), QStringLiteral("COD_PAGTO"),
                                order, addAll, withCode);
}

LookupItems CheckComboListasPreco(db::Database &db, const LookupScope &scope, const QString &order,
                                  bool addAll)
{
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO"), scope);
    query.where(QStringLiteral("ATIVO = 'S'"));
    return checkList(db, query, order, QStringLiteral("COD_LSTPRC"), QStringLiteral("DESCRICAO"),
                     {storedText, false, QStringLiteral("TODAS"), QStringLiteral("TODAS")}, addAll,
                     true);
}

LookupItems CheckComboStatusCheque(db::Database &db, const LookupScope &scope, const QString &order,
                                   bool addAll, bool withCode)
{
    // Read within the company like every other list.
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT DISTINCT STATUS FROM TS_CHEQUE"), scope);
    if (order == QLatin1String("C"))
        query.orderBy(QStringLiteral("STATUS"));
    const db::RowSet rows = query.open(db);
    db::RowSet described;
    for (const QVariantList &row : rows.rows)
        described.rows.append({row.value(0), chequeStatusDescription(row.value(0))});
    if (order == QLatin1String("A"))
        std::stable_sort(described.rows.begin(), described.rows.end(),
                         [](const QVariantList &a, const QVariantList &b) {
                             return a.value(1).toString() < b.value(1).toString();
                         });
    return checkItems(described,
                      {[](const QVariant &code) { return zeroFilled(code, 1); }, false,
                       QStringLiteral("T-TODOS"), QStringLiteral("TODOS")},
                      addAll, withCode);
}

LookupItems CheckComboAlineas(db::Database &db, const QString &order, bool addAll, bool withCode)
{
    return checkList(
        db, LookupQuery(QStringLiteral("SELECT COD_ALINEA, DESCRICAO FROM TS_ALINEAS")), order,
        QStringLiteral("COD_ALINEA"), QStringLiteral("DESCRICAO"),
        {zero2, true, QStringLiteral("00-TODOS"), QStringLiteral("TODOS")}, addAll, withCode);
}

LookupItems CheckComboSeriesPagar(db::Database &db, const LookupScope &scope, bool addAll)
{
    LookupQuery query = companyQuery(
        QStringLiteral("SELECT DISTINCT REPLACE(REPLACE(SERIE, ',', ''), '-', '') AS SERIE_LISTA"
                       " FROM CP_TITULOS"),
        scope);
    query.where(QStringLiteral("SERIE IS NOT NULL")).orderBy(QStringLiteral("SERIE_LISTA"));
    const db::RowSet rows = query.open(db);
    LookupItems items;
    addAllItem(items, addAll, QStringLiteral("000-TODAS"));
    QSet<QString> seen;
    for (const QVariantList &row : rows.rows) {
        const QString series = trimmedText(row.value(0));
        if (!series.isEmpty() && !seen.contains(series)) {
            seen.insert(series);
            items.append({series, series});
        }
    }
    return items;
}

LookupItems CheckComboOcorrenciasRomaneio(db::Database &db, const LookupScope &scope,
                                          const QString &active, const QString &orderRequest,
                                          bool addAll, bool withCode)
{
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT COD_ORM, DESCRICAO FROM LG_OCORRENCIAROMANEIO"), scope);
    const QString activeFlag = active.trimmed();
    if (activeFlag == QLatin1String("S") || activeFlag == QLatin1String("N"))
        query.where(QStringLiteral("ATIVO = ?"), {activeFlag});
    if (orderRequest == QLatin1String("S") || orderRequest == QLatin1String("N"))
        query.where(QStringLiteral("FLAGPEDVENDA = ?"), {orderRequest});
    return checkItems(query.open(db),
                      {storedText, false, QStringLiteral("000-TODOS"), QStringLiteral("TODOS")},
                      addAll, withCode);
}

LookupItems CheckComboTiposDocumentoPagar()
{
    return fixedItems(
        {{true, "00-TODOS"}, {true, "CH-CHEQUE"}, {true, "NF-NOTA FISCAL"}, {true, "PD-PEDIDO"}});
}

LookupItems CheckComboStatusPedidoCompra(bool todos, bool aberto, bool aprovado, bool cancelado,
                                         bool finalizado, bool finalizadoRecebido, bool emProcesso)
{
    return fixedItems({{todos, "TODOS"},
                       {aberto, "ABERTO"},
                       {aprovado, "APROVADO"},
                       {cancelado, "CANCELADO"},
                       {finalizado, "FINALIZADO"},
                       {finalizadoRecebido, "FINALIZADO-RECEBIDO/DIVERG."},
                       {emProcesso, "EM PROCESSO(EDI)"}});
}

LookupItems StatusPedidos(bool todos, bool abertos, bool separacao, bool processoSeparacao,
                          bool finalizados, bool cancelados)
{
    return fixedItems({{todos, "TODOS"},
                       {abertos, "ABERTOS"},
                       {separacao, "SEPARACAO"},
                       {processoSeparacao, "PROCESSO DE SEPARAÇÃO"},
                       {finalizados, "FINALIZADOS"},
                       {cancelados, "CANCELADOS"}});
}

} // namespace tarvo::app
