#include "framework/app/lookup_lists.h"

#include "framework/app/lookup_query.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/text_collation.h"

#include <QSqlQuery>

#include <limits>

namespace tarvo::app {

namespace {

using CodeForm = QString (*)(const QVariant &);

QString zero3(const QVariant &code)
{
    return zeroFilled(code, 3);
}

// The first column is the code, the second the description, as stored.
LookupItems codeDescriptionItems(const db::RowSet &rows, CodeForm form)
{
    LookupItems items;
    items.reserve(rows.size());
    for (const QVariantList &row : rows.rows)
        items.append({row.value(0), codeItem(form(row.value(0)), storedText(row.value(1)))});
    return items;
}

LookupItems listOf(db::Database &db, const LookupQuery &query, CodeForm form, bool addAll,
                   const QString &allText)
{
    const db::RowSet rows = query.open(db);
    LookupItems items;
    addAllItem(items, addAll, allText);
    items << codeDescriptionItems(rows, form);
    return items;
}

// "SELECT code, description FROM table WHERE COD_EMP = company"
LookupQuery companyQuery(const QString &select, const LookupScope &scope)
{
    LookupQuery query(select);
    query.where(QStringLiteral("COD_EMP = ?"), {scope.company});
    return query;
}

LookupItems companyList(db::Database &db, const LookupScope &scope, const QString &select,
                        const QString &order, CodeForm form, bool addAll, const QString &allText)
{
    LookupQuery query = companyQuery(select, scope);
    if (!order.isEmpty())
        query.orderBy(order);
    return listOf(db, query, form, addAll, allText);
}

// Lists under a visibility rule: the "all" item depends on how much of the register the user
// sees, so it is decided after the rows are read.
LookupItems visibleList(db::Database &db, const LookupQuery &query, const QString &flag,
                        bool addAll, const QString &allText, const QString &registerTable)
{
    const db::RowSet rows = query.open(db);
    LookupItems items;
    addAllItem(items, addAll && allowsAllItem(db, flag, rows.size(), registerTable), allText);
    items << codeDescriptionItems(rows, zero3);
    return items;
}

LookupItems sellers(db::Database &db, const LookupScope &scope, bool addAll, bool activeOnly,
                    int supervisor)
{
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT COD_VEND, NOME FROM VD_VENDEDOR"), scope);
    if (activeOnly)
        query.where(QStringLiteral("ATIVO = 'S'"));
    query.whereWhenNotZero(QStringLiteral("COD_SUP_VDA"), supervisor);
    const QString flag = trimmedFlag(scope.habVisSuper);
    if (flag == QLatin1String("S"))
        restrictToVisibleSupervisors(query, QStringLiteral("COD_SUP_VDA"), scope);
    query.orderBy(QStringLiteral("NOME") + db::textCollationClause(db.engine()));
    return visibleList(db, query, flag, addAll, QStringLiteral("000-TODOS"),
                       QStringLiteral("VD_VENDEDOR"));
}

// A date written year first: year in characters 1-4, month 6-7, day 9-10.
QDate yearFirstDate(const QString &text)
{
    const QDate date(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
    if (!date.isValid())
        throw ConversionError(QStringLiteral("Data inválida: \"%1\".").arg(text));
    return date;
}

// Distinct user names of orders; a missing name reads "NÃO DEFINIDO" and comes first, as an
// empty value sorts first.
LookupItems orderUsers(db::Database &db, LookupQuery query, bool addAll, bool nameMissing)
{
    const db::RowSet rows = query.open(db);
    QStringList names;
    bool missing = false;
    for (const QVariantList &row : rows.rows) {
        if (row.value(0).isNull())
            missing = true;
        else
            names << row.value(0).toString();
    }
    LookupItems items;
    addAllItem(items, addAll, QStringLiteral("TODOS"));
    if (missing)
        items.append({QVariant(), nameMissing ? QStringLiteral("NÃO DEFINIDO") : QString()});
    for (const QString &name : names)
        items.append({name, name});
    return items;
}

// Orders whose date falls from the first day to the last one, the whole last day included
// (an order at 23:59 of the last day counts).
void betweenDays(LookupQuery &query, const QString &column, const QString &start,
                 const QString &end)
{
    const QDate from = yearFirstDate(start);
    const QDate to = yearFirstDate(end);
    query.where(column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" < ?"),
                {from, to.addDays(1)});
}

LookupItems emptyFirst(LookupItems items)
{
    items.prepend({QVariant(), QString()});
    return items;
}

} // namespace

LookupScope lookupScope(db::Database &db, int company, int user)
{
    LookupScope scope;
    scope.company = company;
    scope.user = user;
    QSqlQuery query = db.exec(QStringLiteral("SELECT HABVISFIL, HABVISSUPER FROM TUSUARIOS"
                                             " WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                              {company, user});
    if (query.next()) {
        scope.habVisFil = storedText(query.value(0));
        scope.habVisSuper = storedText(query.value(1));
    }
    return scope;
}

QStringList itemTexts(const LookupItems &items)
{
    QStringList texts;
    texts.reserve(items.size());
    for (const LookupItem &item : items)
        texts << item.text;
    return texts;
}

LookupItems ComboFiliais(db::Database &db, const LookupScope &scope, bool addAll)
{
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO"), scope);
    const QString flag = trimmedFlag(scope.habVisFil);
    if (flag == QLatin1String("S"))
        restrictToVisibleBranches(query, QStringLiteral("COD_DIV"), scope);
    query.orderBy(QStringLiteral("COD_DIV"));
    return visibleList(db, query, flag, addAll, QStringLiteral("000-TODAS"),
                       QStringLiteral("TDIVISAO"));
}

LookupItems ComboVendedores(db::Database &db, const LookupScope &scope, bool addAll)
{
    return sellers(db, scope, addAll, false, 0);
}

LookupItems ComboVendedoresAtivos(db::Database &db, const LookupScope &scope, bool addAll)
{
    return sellers(db, scope, addAll, true, 0);
}

LookupItems ComboVendedoresAtivosSupervisor(db::Database &db, const LookupScope &scope,
                                            int supervisor, bool addAll)
{
    return sellers(db, scope, addAll, true, supervisor);
}

LookupItems ComboSupervisores(db::Database &db, const LookupScope &scope, bool addAll)
{
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT COD_SUP_VDA, NOME FROM SUPERVISOR_VENDAS"), scope);
    const QString flag = trimmedFlag(scope.habVisSuper);
    if (flag == QLatin1String("S"))
        restrictToVisibleSupervisors(query, QStringLiteral("COD_SUP_VDA"), scope);
    query.orderBy(QStringLiteral("NOME") + db::textCollationClause(db.engine()));
    return visibleList(db, query, flag, addAll, QStringLiteral("000-TODOS"),
                       QStringLiteral("SUPERVISOR_VENDAS"));
}

LookupItems ComboCarteiras(db::Database &db, const LookupScope &scope, const QString &bank,
                           bool addAll, const QString &printType1, const QString &printType2)
{
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT COD_CAR, DESCRICAO FROM CB_CARCOB"), scope);
    query.where(QStringLiteral("COD_BAN = ?"), {bank});
    const QString type1 = printType1.trimmed();
    const QString type2 = printType2.trimmed();
    if (!type1.isEmpty() && !type2.isEmpty())
        query.where(QStringLiteral("TIPO_IMPRESSAO IN (?, ?)"), {type1, type2});
    else if (!type1.isEmpty())
        query.where(QStringLiteral("TIPO_IMPRESSAO = ?"), {type1});
    query.orderBy(QStringLiteral("COD_CAR"));
    return listOf(db, query, blankFilled3, addAll, QStringLiteral("000-TODAS"));
}

LookupItems ComboContasCorrentes(db::Database &db, const LookupScope &scope, bool addAll,
                                 int branch)
{
    LookupQuery query = companyQuery(
        QStringLiteral("SELECT COD_BAN, AGENCIA, CONTACORRENTE FROM TS_CONTACORRENTE"), scope);
    query.where(QStringLiteral("COD_FIL = ?"), {branch});
    const db::RowSet rows = query.open(db);
    LookupItems items;
    addAllItem(items, addAll, QStringLiteral("000-TODAS"));
    for (const QVariantList &row : rows.rows)
        items.append(
            {row.value(0), codeItem(codeItem(storedText(row.value(0)), storedText(row.value(1))),
                                    storedText(row.value(2)))});
    return items;
}

LookupItems ComboCFOP(db::Database &db, const LookupScope &scope, bool addAll)
{
    return companyList(db, scope, QStringLiteral("SELECT COD_FISCAL, DESCRICAO FROM TCFO"),
                       QStringLiteral("COD_FISCAL"), zero3, addAll, QStringLiteral("0000-TODOS"));
}

LookupItems ComboCidades(db::Database &db, const LookupScope &scope, bool addAll)
{
    return companyList(db, scope, QStringLiteral("SELECT COD_CID, DESCRICAO FROM TCIDADES"),
                       QStringLiteral("DESCRICAO") + db::textCollationClause(db.engine()), zero3,
                       addAll, QStringLiteral("000-TODAS"));
}

LookupItems ComboTiposDocumento(db::Database &db, const LookupScope &scope, bool addAll)
{
    return companyList(db, scope, QStringLiteral("SELECT COD_TIP, DESCRICAO FROM CR_TIPODOCTO"),
                       QStringLiteral("DESCRICAO") + db::textCollationClause(db.engine()),
                       storedText, addAll, QStringLiteral("00-TODOS"));
}

LookupItems ComboFabricantes(db::Database &db, const LookupScope &scope, bool addAll)
{
    LookupQuery query(QStringLiteral("SELECT F.COD_FABRIC, F.DESCRICAO FROM CE_FABRICANTE F"));
    query.where(QStringLiteral("F.COD_EMP = ?"), {scope.company})
        .where(QStringLiteral("EXISTS (SELECT 1 FROM CE_PRODUTOS P WHERE P.COD_EMP = ?"
                              " AND P.FABRICANTE = F.COD_FABRIC)"),
               {scope.company})
        .orderBy(QStringLiteral("F.DESCRICAO") + db::textCollationClause(db.engine()));
    return listOf(db, query, storedText, addAll, QStringLiteral("000-TODOS"));
}

LookupItems ComboClasses(db::Database &db, const LookupScope &scope, bool addAll)
{
    LookupQuery query(QStringLiteral("SELECT C.COD_CLASSES, C.DESCRICAO FROM CE_CLASSES C"));
    query.where(QStringLiteral("C.COD_EMP = ?"), {scope.company})
        .where(QStringLiteral("EXISTS (SELECT 1 FROM CE_PRODUTOS P WHERE P.COD_EMP = ?"
                              " AND P.CLASSE = C.COD_CLASSES)"),
               {scope.company})
        .orderBy(QStringLiteral("C.DESCRICAO") + db::textCollationClause(db.engine()));
    return listOf(db, query, storedText, addAll, QStringLiteral("000-TODAS"));
}

LookupItems ComboGrupos(db::Database &db, const LookupScope &scope, bool addAll)
{
    return companyList(db, scope, QStringLiteral("SELECT COD_GRUPO, DESCRICAO FROM CE_GRUPOS"),
                       QStringLiteral("DESCRICAO") + db::textCollationClause(db.engine()),
                       storedText, addAll, QStringLiteral("000-TODAS"));
}

LookupItems ComboSetoresEstoque(db::Database &db, const LookupScope &scope, bool addAll)
{
    return companyList(db, scope, QStringLiteral("SELECT COD_SET, DESCRICAO FROM CE_SETORESTOQUE"),
                       QStringLiteral("DESCRICAO") + db::textCollationClause(db.engine()),
                       storedText, addAll, QStringLiteral("000-TODOS"));
}

LookupItems ComboCondicoesPagamento(db::Database &db, const LookupScope &scope, bool addAll)
{
    return companyList(db, scope, QStringLiteral("SELECT COD_PAGTO, DESCRICAO FROM TCPG"),
                       QStringLiteral("DESCRICAO") + db::textCollationClause(db.engine()),
                       storedText, addAll, QStringLiteral("000-TODAS"));
}

LookupItems ComboPortadores(db::Database &db, const LookupScope &scope, int branch)
{
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT COD_PORT, DESCRICAO FROM CX_PORTADOR"), scope);
    query.where(QStringLiteral("COD_PORT IN (SELECT COD_PORT FROM CX_PORTADOR_USUARIO"
                               " WHERE COD_EMP = ? AND COD_USER = ?)"),
                {scope.company, scope.user});
    if (trimmedFlag(scope.habVisFil) == QLatin1String("S"))
        restrictToVisibleBranches(query, QStringLiteral("COD_FIL"), scope);
    query.whereWhenNotZero(QStringLiteral("COD_FIL"), branch);
    query.orderBy(QStringLiteral("DESCRICAO") + db::textCollationClause(db.engine()));
    return emptyFirst(listOf(db, query, zero3, false, QString()));
}

LookupItems ComboContasCaixa(db::Database &db, const LookupScope &scope, int branch)
{
    LookupQuery query(QStringLiteral(
        "SELECT C.COD_CTA, C.DESCRICAO FROM CX_CONTAS C JOIN CX_GRUPO G"
        " ON G.COD_EMP = C.COD_EMP AND G.COD_FIL = C.COD_FIL AND G.COD_GRUPO = C.COD_GRUPO"));
    query.where(QStringLiteral("C.COD_EMP = ?"), {scope.company})
        .where(QStringLiteral("C.DEB_CRED = 'D'"));
    if (trimmedFlag(scope.habVisFil) == QLatin1String("S"))
        restrictToVisibleBranches(query, QStringLiteral("C.COD_FIL"), scope);
    query.whereWhenNotZero(QStringLiteral("C.COD_FIL"), branch);
    query.orderBy(QStringLiteral("C.DESCRICAO") + db::textCollationClause(db.engine()));
    return emptyFirst(listOf(db, query, storedText, false, QString()));
}

LookupItems ComboUsuariosCancelamento(db::Database &db, const LookupScope &scope, int branch,
                                      bool addAll, const QString &start, const QString &end)
{
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT DISTINCT USUARIO_CANCEL FROM PV_PEDIDO"), scope);
    query.where(QStringLiteral("SITUACAO = 'C'"));
    query.whereWhenNotZero(QStringLiteral("COD_DIV"), branch);
    betweenDays(query, QStringLiteral("DATA_HORA_CANCEL"), start, end);
    query.orderBy(QStringLiteral("USUARIO_CANCEL"));
    return orderUsers(db, query, addAll, true);
}

LookupItems ComboUsuariosPedidos(db::Database &db, const LookupScope &scope, int branch,
                                 bool addAll, const QString &start, const QString &end)
{
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT DISTINCT USUARIO FROM PV_PEDIDO"), scope);
    query.where(QStringLiteral("SITUACAO = 'F'"));
    query.whereWhenNotZero(QStringLiteral("COD_DIV"), branch);
    query.where(QStringLiteral("COALESCE(AUTORIZACAO, '') <> 'SEMGERVDA'"));
    betweenDays(query, QStringLiteral("DATA"), start, end);
    query.orderBy(QStringLiteral("USUARIO"));
    return orderUsers(db, query, addAll, true);
}

LookupItems ComboUsuariosPDV(db::Database &db, const LookupScope &scope, bool addAll,
                             const QString &situations)
{
    // "'F','A'": each letter becomes a value of its own.
    QVariantList letters;
    for (QString fragment : situations.split(QLatin1Char(','))) {
        fragment.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
        fragment = fragment.trimmed();
        if (!fragment.isEmpty())
            letters << fragment;
    }
    if (letters.isEmpty()) {
        LookupItems items;
        addAllItem(items, addAll, QStringLiteral("TODOS"));
        return items;
    }
    QStringList marks;
    for (qsizetype i = 0; i < letters.size(); ++i)
        marks << QStringLiteral("?");
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT DISTINCT USUARIO FROM PV_PEDIDO"), scope);
    query.where(QStringLiteral("COALESCE(NUMVENPDV, '') <> ''"))
        .where(QStringLiteral("SITUACAO IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
               letters)
        .orderBy(QStringLiteral("USUARIO"));
    return orderUsers(db, query, addAll, false);
}

LookupItems ComboItinerarios(db::Database &db, const LookupScope &scope, bool addAll)
{
    return companyList(db, scope, QStringLiteral("SELECT ITNCOD, ITNDES FROM LG_ITINERARIO"),
                       QStringLiteral("ITNDES") + db::textCollationClause(db.engine()), zero3,
                       addAll, QStringLiteral("000-TODOS"));
}

LookupItems ComboMotoristas(db::Database &db, const LookupScope &scope, bool addAll)
{
    return companyList(db, scope, QStringLiteral("SELECT COD_MOT, NOME FROM LG_MOTORISTA"),
                       QString(), zero3, addAll, QStringLiteral("000-TODOS"));
}

LookupItems ComboFuncionariosSeparacao(db::Database &db, const LookupScope &scope, bool addAll)
{
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT COD_FUNC, NOME FROM LG_FUNCIONARIO_SEPARACAO"), scope);
    query.where(QStringLiteral("ATIVO = 'S'"));
    return listOf(db, query, zero3, addAll, QStringLiteral("000-TODOS"));
}

LookupItems ComboClassesSIF(db::Database &db, const LookupScope &scope, bool addAll)
{
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT COD_CLASSE_SIF, DESCRICAO FROM CE_CLASSE_SIF"), scope);
    query.where(QStringLiteral("ATIVO = 'S'"));
    return listOf(db, query, zero3, addAll, QStringLiteral("000-TODAS"));
}

LookupItems ComboEstados(db::Database &db, bool addAll)
{
    return listOf(db, LookupQuery(QStringLiteral("SELECT SIGLA, DESCRICAO FROM T_ESTADOS")),
                  storedText, addAll, QStringLiteral("XX-TODAS"));
}

LookupItems ComboAtividades(db::Database &db, const LookupScope &scope, bool addAll)
{
    return companyList(db, scope, QStringLiteral("SELECT COD_ATIV, DESCRICAO FROM TATIVIDADES"),
                       QString(), zero3, addAll, QStringLiteral("000-TODAS"));
}

LookupItems ComboBancosCobranca(db::Database &db, const LookupScope &scope, bool addAll,
                                const QStringList &printTypes)
{
    LookupQuery query(QStringLiteral("SELECT B.COD_BAN, B.NOME FROM CB_BANCOB B"));
    query.where(QStringLiteral("B.COD_EMP = ?"), {scope.company});
    if (!printTypes.isEmpty()) {
        QStringList marks;
        QVariantList values;
        for (const QString &type : printTypes) {
            marks << QStringLiteral("?");
            values << type;
        }
        query.where(QStringLiteral("EXISTS (SELECT 1 FROM CB_CARCOB C WHERE C.COD_EMP = B.COD_EMP"
                                   " AND C.COD_BAN = B.COD_BAN AND C.TIPO_IMPRESSAO IN (") +
                        marks.join(QStringLiteral(", ")) + QStringLiteral("))"),
                    values);
    }
    query.orderBy(QStringLiteral("B.NOME") + db::textCollationClause(db.engine()));
    return listOf(db, query, blankFilled3, addAll, QStringLiteral("000-TODAS"));
}

LookupItems ComboCaixas(db::Database &db, const LookupScope &scope, bool addAll)
{
    return companyList(db, scope, QStringLiteral("SELECT COD_CAIXA, DESCRICAO FROM PV_CAIXAS"),
                       QStringLiteral("COD_CAIXA"), zero3, addAll, QStringLiteral("000-TODOS"));
}

LookupItems ComboRedes(db::Database &db, const LookupScope &scope, bool addAll)
{
    return companyList(db, scope, QStringLiteral("SELECT CODIGO, DESCRICAO FROM TREDES"),
                       QStringLiteral("DESCRICAO") + db::textCollationClause(db.engine()), zero3,
                       addAll, QStringLiteral("000-TODAS"));
}

LookupItems ComboDepartamentos(db::Database &db, const LookupScope &scope, int branch, bool addAll)
{
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT ID_DEPTO, DESCRICAO FROM CC_DEPTOS"), scope);
    query.whereWhenNotZero(QStringLiteral("COD_DIV"), branch)
        .orderBy(QStringLiteral("DESCRICAO") + db::textCollationClause(db.engine()));
    return listOf(db, query, zero3, addAll, QStringLiteral("000-TODOS"));
}

LookupItems ComboSecoes(db::Database &db, const LookupScope &scope, int branch, int department,
                        bool addAll)
{
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT ID_SECAO, DESCRICAO FROM CC_SECAO"), scope);
    query.whereWhenNotZero(QStringLiteral("COD_DIV"), branch)
        .whereWhenNotZero(QStringLiteral("ID_DEPTO"), department)
        .orderBy(QStringLiteral("DESCRICAO") + db::textCollationClause(db.engine()));
    return listOf(db, query, zero3, addAll, QStringLiteral("000-TODAS"));
}

LookupItems ComboLocais(db::Database &db, const LookupScope &scope, int branch, int department,
                        int section, bool addAll)
{
    LookupQuery query =
        companyQuery(QStringLiteral("SELECT ID_LOCAL, DESCRICAO FROM CC_LOCAL"), scope);
    query.whereWhenNotZero(QStringLiteral("COD_DIV"), branch)
        .whereWhenNotZero(QStringLiteral("ID_DEPTO"), department)
        .whereWhenNotZero(QStringLiteral("ID_SECAO"), section)
        .orderBy(QStringLiteral("DESCRICAO") + db::textCollationClause(db.engine()));
    return listOf(db, query, zero3, addAll, QStringLiteral("000-TODAS"));
}

LookupItems ComboSubcategorias(db::Database &db, const LookupScope &scope, int branch,
                               int department, int section, int local, bool addAll)
{
    LookupQuery query = companyQuery(
        QStringLiteral("SELECT ID_SUBCATEGORIA, DESCRICAO FROM CC_SUBCATEGORIA"), scope);
    query.whereWhenNotZero(QStringLiteral("COD_DIV"), branch)
        .whereWhenNotZero(QStringLiteral("ID_DEPTO"), department)
        .whereWhenNotZero(QStringLiteral("ID_SECAO"), section)
        .whereWhenNotZero(QStringLiteral("ID_LOCAL"), local)
        .orderBy(QStringLiteral("DESCRICAO") + db::textCollationClause(db.engine()));
    return listOf(db, query, zero3, addAll, QStringLiteral("000-TODAS"));
}

LookupItems ComboContabilistas(db::Database &db, const LookupScope &scope)
{
    const db::RowSet rows =
        companyQuery(QStringLiteral("SELECT CRC, NOME FROM NF_DADOS_CONTABILISTA"), scope).open(db);
    LookupItems items;
    for (const QVariantList &row : rows.rows)
        items.append({row.value(0), storedText(row.value(1))});
    return items;
}

namespace {

// The codes are INTEGER columns: a wider one names no row.
bool fitsCode(qint64 code)
{
    return code >= std::numeric_limits<int>::min() && code <= std::numeric_limits<int>::max();
}

std::optional<QString> firstText(db::Database &db, const QString &sql, int company, qint64 code)
{
    if (!fitsCode(code))
        return std::nullopt;
    QSqlQuery q = db.exec(sql, {company, int(code)});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

std::optional<NomesCadastro> twoNames(db::Database &db, const QString &sql, int company,
                                      qint64 code)
{
    if (!fitsCode(code))
        return std::nullopt;
    QSqlQuery q = db.exec(sql, {company, int(code)});
    if (!q.next())
        return std::nullopt;
    return NomesCadastro{q.value(0).toString(), q.value(1).toString()};
}

} // namespace

std::optional<QString> NomeFantasiaCliente(db::Database &db, int company, qint64 customer)
{
    return firstText(
        db, QStringLiteral("SELECT NOME_FANTASIA FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
        company, customer);
}

std::optional<QString> RazaoSocialCliente(db::Database &db, int company, qint64 customer)
{
    return firstText(
        db, QStringLiteral("SELECT RAZAO_SOCIAL FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
        company, customer);
}

std::optional<NomesCadastro> NomesCliente(db::Database &db, int company, qint64 customer)
{
    return twoNames(db,
                    QStringLiteral("SELECT RAZAO_SOCIAL, NOME_FANTASIA FROM TCLIENTES"
                                   " WHERE COD_EMP = ? AND COD_CLI = ?"),
                    company, customer);
}

std::optional<QString> NomeVendedor(db::Database &db, int company, qint64 seller)
{
    return firstText(
        db, QStringLiteral("SELECT NOME FROM VD_VENDEDOR WHERE COD_EMP = ? AND COD_VEND = ?"),
        company, seller);
}

std::optional<QString> FantasiaFornecedor(db::Database &db, int company, qint64 supplier)
{
    return firstText(
        db, QStringLiteral("SELECT FANTASIA FROM TFORNECEDOR WHERE COD_EMP = ? AND COD_FORN = ?"),
        company, supplier);
}

std::optional<QString> RazaoSocialFornecedor(db::Database &db, int company, qint64 supplier)
{
    return firstText(
        db,
        QStringLiteral("SELECT RAZAO_SOCIAL FROM TFORNECEDOR WHERE COD_EMP = ? AND COD_FORN = ?"),
        company, supplier);
}

std::optional<NomesCadastro> NomesFornecedor(db::Database &db, int company, qint64 supplier)
{
    return twoNames(db,
                    QStringLiteral("SELECT RAZAO_SOCIAL, FANTASIA FROM TFORNECEDOR"
                                   " WHERE COD_EMP = ? AND COD_FORN = ?"),
                    company, supplier);
}

std::optional<QString> DescricaoProduto(db::Database &db, int company, qint64 product)
{
    return firstText(
        db, QStringLiteral("SELECT DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
        company, product);
}

QString SqlVendedoresPorNome(db::Database &db, bool activeOnly)
{
    return (activeOnly ? QStringLiteral("SELECT COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = ?"
                                        " AND ATIVO = 'S' ORDER BY NOME")
                       : QStringLiteral("SELECT COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = ?"
                                        " ORDER BY NOME")) +
           db::textCollationClause(db.engine());
}

void PreparaListaFornecedores(db::Dataset &lista, int company)
{
    lista.setSql(QStringLiteral("SELECT * FROM TFORNECEDOR WHERE COD_EMP = :PCOD_EMP"
                                " ORDER BY COD_FORN"));
    lista.ParamByName(QStringLiteral("PCOD_EMP")).SetAsInteger(company);
}

} // namespace tarvo::app
