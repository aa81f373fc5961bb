/*
 * Loads, edits, checks and saves a customer's commercial units as one in-memory record: a header
 * map plus a list of product maps, keyed by column name. AdicionaProdutoUniCom changes only that
 * record; GravaClienteUniCom writes it after ValidaClienteUniCom, which runs ValidaProdutoUniCom
 * on each product. The checks return a message, or nullopt when all is well, and the save turns a
 * message into an Error. Product rows are tied to the company and customer, not to the header's
 * ID.
 */
#include "invoicing/unidade_comercial_cliente.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

// A null column becomes an empty string, so the emptiness checks need no separate null case.
QString aparado(const QVariant &v)
{
    return v.toString().trimmed();
}

} // namespace

std::optional<ClienteUnidadeComercial> CarregaClienteUniCom(db::Database &db, int empresa, int id)
{
    QSqlQuery q = db.exec(u"SELECT ID, COD_EMP, COD_CLI, USUARIO_INC, DATA_INC, USUARIO_ALT,"
                          " DATA_ALT FROM TCLIENTES_COM_NFE WHERE COD_EMP = ? AND ID = ?"_s,
                          {empresa, id});
    if (!q.next())
        return std::nullopt;
    ClienteUnidadeComercial c;
    // These names must follow the order of the SELECT, since values are paired by index. They are
    // stored as read, so a header never altered keeps a null USUARIO_ALT.
    const char *colunas[] = {"ID",       "COD_EMP",     "COD_CLI", "USUARIO_INC",
                             "DATA_INC", "USUARIO_ALT", "DATA_ALT"};
    for (int i = 0; i < 7; ++i)
        c.cabecalho.insert(QLatin1String(colunas[i]), q.value(i));
    c.produtos = CarregaProdutosCliente(db, empresa, c.cabecalho.value(u"COD_CLI"_s).toInt());
    return c;
}

std::vector<QVariantMap> CarregaProdutosCliente(db::Database &db, int empresa, int cliente)
{
    // The LEFT JOIN keeps a row whose product is no longer in CE_PRODUTOS; its DESCRICAO then
    // comes out empty.
    QSqlQuery q = db.exec(u"SELECT P.COD_PROD, P.FATOR, P.UNID, P.TIPO_CALC, P.USUARIO_INC,"
                          " P.DATA_INC, C.DESCRICAO FROM TCLIENTES_PROD_COM_NFE P"
                          " LEFT JOIN CE_PRODUTOS C ON C.COD_EMP = P.COD_EMP AND"
                          " C.COD_PROD = P.COD_PROD WHERE P.COD_EMP = ? AND P.COD_CLI = ?"
                          " ORDER BY P.COD_PROD"_s,
                          {empresa, cliente});
    std::vector<QVariantMap> out;
    while (q.next())
        out.push_back({{u"COD_EMP"_s, empresa},
                       {u"COD_CLI"_s, cliente},
                       {u"COD_PROD"_s, q.value(0).toInt()},
                       {u"FATOR"_s, q.value(1).toDouble()},
                       {u"UNID"_s, aparado(q.value(2))},
                       {u"TIPO_CALC"_s, aparado(q.value(3))},
                       {u"USUARIO_INC"_s, q.value(4)},
                       {u"DATA_INC"_s, q.value(5)},
                       {u"DESCRICAO"_s, aparado(q.value(6))}});
    return out;
}

// Returns the reason for a refusal, or nullopt once the product is in c.produtos. Nothing is
// written to the database until GravaClienteUniCom.
std::optional<QString> AdicionaProdutoUniCom(db::Database &db, int empresa,
                                             ClienteUnidadeComercial &c, int codProd, int usuario,
                                             const QDateTime &agora)
{
    QSqlQuery q = db.exec(u"SELECT DESCRICAO, UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                          " COD_PROD = ?"_s,
                          {empresa, codProd});
    if (!q.next())
        return u"Produto não cadastrado"_s;
    if (std::any_of(c.produtos.begin(), c.produtos.end(), [codProd](const QVariantMap &p) {
            return p.value(u"COD_PROD"_s).toInt() == codProd;
        }))
        return u"Produto já cadastrado!"_s;
    // Factor 1 leaves quantities unchanged whether it multiplies or divides. A product registered
    // without a unit is added with an empty UNID, which ValidaProdutoUniCom will refuse until one
    // is given.
    c.produtos.push_back({{u"COD_EMP"_s, empresa},
                          {u"COD_CLI"_s, c.cabecalho.value(u"COD_CLI"_s)},
                          {u"COD_PROD"_s, codProd},
                          {u"FATOR"_s, 1.0},
                          {u"UNID"_s, aparado(q.value(1))},
                          {u"TIPO_CALC"_s, u"D"_s},
                          {u"USUARIO_INC"_s, usuario},
                          {u"DATA_INC"_s, agora},
                          {u"DESCRICAO"_s, aparado(q.value(0))}});
    return std::nullopt;
}

std::optional<QString> ValidaProdutoUniCom(const QVariantMap &produto)
{
    // Written as "not above 0" so that a missing or non-numeric FATOR, which reads as 0, is
    // refused along with negatives and NaN; 0.5 passes.
    if (!(produto.value(u"FATOR"_s).toDouble() > 0))
        return u"Informe o Fator."_s;
    if (aparado(produto.value(u"UNID"_s)).isEmpty())
        return u"Informe a Unidade."_s;
    return std::nullopt;
}

// Stops at the first problem, with the checks on the record itself placed before the one that
// queries the database.
std::optional<QString> ValidaClienteUniCom(db::Database &db, int empresa,
                                           const ClienteUnidadeComercial &c)
{
    const int cliente = c.cabecalho.value(u"COD_CLI"_s).toInt();
    if (cliente <= 0)
        return u"Necessário informar o cliente."_s;
    if (c.produtos.empty())
        return u"Necessário informar produtos."_s;
    for (const QVariantMap &p : c.produtos)
        if (std::optional<QString> r = ValidaProdutoUniCom(p))
            return r;
    // Looks for another header of the same customer. A new record has ID 0, so any saved one
    // counts; a record with ID 7 leaves out its own row and can be saved again.
    const QVariant outro = db.scalar(u"SELECT ID FROM TCLIENTES_COM_NFE WHERE COD_EMP = ? AND"
                                     " COD_CLI = ? AND ID <> ?"_s,
                                     {empresa, cliente, c.cabecalho.value(u"ID"_s).toInt()});
    if (!outro.isNull())
        return u"Já existe cadastro para o cliente."_s;
    return std::nullopt;
}

int GravaClienteUniCom(db::Database &db, int empresa, ClienteUnidadeComercial &c, int usuario)
{
    // h refers to the caller's record, so the company, the user and date stamps and the ID set
    // below are visible to the caller.
    QVariantMap &h = c.cabecalho;
    h[u"COD_EMP"_s] = empresa;
    const int cliente = h.value(u"COD_CLI"_s).toInt();
    db::Transaction tx(db);
    // Checked inside the transaction; the unique index stops a desk that saved meanwhile.
    if (std::optional<QString> r = ValidaClienteUniCom(db, empresa, c))
        throw Error(*r);
    const QDateTime agora = db.serverDateTime();
    const int id = h.value(u"ID"_s).toInt();
    // An ID of 0 or less means not saved yet: insert and stamp the creation pair. Otherwise only
    // the alteration pair changes and the creation pair is left alone.
    if (id <= 0) {
        db.exec(u"INSERT INTO TCLIENTES_COM_NFE (COD_EMP, COD_CLI, USUARIO_INC, DATA_INC)"
                " VALUES (?, ?, ?, ?)"_s,
                {empresa, cliente, usuario, agora});
        h[u"USUARIO_INC"_s] = usuario;
        h[u"DATA_INC"_s] = agora;
    } else {
        db.exec(u"UPDATE TCLIENTES_COM_NFE SET COD_CLI = ?, USUARIO_ALT = ?, DATA_ALT = ?"
                " WHERE COD_EMP = ? AND ID = ?"_s,
                {cliente, usuario, agora, empresa, id});
        h[u"USUARIO_ALT"_s] = usuario;
        h[u"DATA_ALT"_s] = agora;
    }
    // The list is replaced as a whole, so a product taken out of c.produtos disappears from the
    // table too.
    db.exec(u"DELETE FROM TCLIENTES_PROD_COM_NFE WHERE COD_EMP = ? AND COD_CLI = ?"_s,
            {empresa, cliente});
    // The customer may have been chosen after the products were added, so each row takes the
    // header's current one. USUARIO_INC and DATA_INC come from the row itself; otherwise each save
    // would lose who first added the product.
    for (QVariantMap &p : c.produtos) {
        p[u"COD_CLI"_s] = cliente;
        db.exec(u"INSERT INTO TCLIENTES_PROD_COM_NFE (COD_EMP, COD_CLI, COD_PROD, FATOR, UNID,"
                " TIPO_CALC, USUARIO_INC, DATA_INC) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {empresa, cliente, p.value(u"COD_PROD"_s), p.value(u"FATOR"_s),
                 aparado(p.value(u"UNID"_s)), aparado(p.value(u"TIPO_CALC"_s)),
                 p.value(u"USUARIO_INC"_s), p.value(u"DATA_INC"_s)});
    }
    // The INSERT does not give the new ID, so it is read back by company and customer, a pair the
    // check above limits to one header.
    const int gravado = db.scalar(u"SELECT ID FROM TCLIENTES_COM_NFE WHERE COD_EMP = ? AND"
                                  " COD_CLI = ?"_s,
                                  {empresa, cliente})
                            .toInt();
    tx.commit();
    // Set only after the commit: if a new record's save fails, its ID is still 0 and the next try
    // inserts again instead of updating a row that was never kept.
    h[u"ID"_s] = gravado;
    return gravado;
}

// Product rows are found by customer, so CarregaProdutosCliente still returns them after this, and
// the next save for that customer replaces them.
void ExcluiClienteUniCom(db::Database &db, int empresa, int id)
{
    db.exec(u"DELETE FROM TCLIENTES_COM_NFE WHERE COD_EMP = ? AND ID = ?"_s, {empresa, id});
}

} // namespace tarvo::invoicing
