/*
 * Keeps four groups of commercial settings, each with its own save, delete and search. A save
 * checks the user's right, returns a refusal for what the user can correct, throws for values or
 * rows that should not occur, and writes in a transaction that runWithRetries may run again.
 * Deletes check the right and run in one transaction without a retry. Searches build their
 * condition through condicaoDaLista and reload the caller's dataset through abre. Except for the
 * channels, the statements on the settings are limited to the current company, whose code is the
 * first parameter of each search.
 */
#include "salesforce/config_comercial.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// The dataset is closed before its SQL and parameters change, so a list that is already open is
// read again with the new condition.
void abre(db::Dataset &lista, const QString &sql, const QVariantList &params)
{
    lista.Close();
    lista.setSql(sql);
    lista.setParams(params);
    lista.Open();
}

QString condicaoDaLista(const QStringList &colunas, const PesquisaComercial &p,
                        QVariantList &params)
{
    if (p.vazia)
        return u" AND 1 = 0"_s;
    if (p.todos || p.opcao < 1 || p.opcao > colunas.size())
        return {};
    return condicaoPesquisa(colunas.at(p.opcao - 1), p, params);
}

// The order is that of the placeholders in kChaveCanal and in the INSERT and SET lists below. A
// column moved in one of them must be moved in all, or values end up in the wrong columns.
QVariantList valoresCanal(const ConfigCanal &c)
{
    return {textoDaColuna(c.COD_CANAL, "COD_CANAL", 20),
            textoDaColuna(c.COD_FORMA_PAGTO_INTEGRACAO, "COD_FORMA_PAGTO_INTEGRACAO", 10),
            textoDaColuna(c.TIPO_FRETE, "TIPO_FRETE", 3),
            textoDaColuna(c.COD_TIPOMOVTO_INTEGRACAO, "COD_TIPOMOVTO_INTEGRACAO", 10),
            textoDaColuna(c.TIPO_VEND, "TIPO_VEND", 10)};
}

// The table is addressed by all five of its columns together, as the statements here use no
// separate id. Changing any value therefore changes the row's key.
const QString kChaveCanal = u"COD_CANAL = ? AND COD_FORMA_PAGTO_INTEGRACAO = ? AND"
                            " TIPO_FRETE = ? AND COD_TIPOMOVTO_INTEGRACAO = ? AND"
                            " TIPO_VEND = ?"_s;

} // namespace

// ---- Channels

std::optional<RecusaComercial> ValidaConfigCanal(const ConfigCanal &c)
{
    // The order decides which refusal the user sees first, and it asks for the movement type
    // before the freight, unlike the column order of the table.
    const std::pair<const QString *, std::pair<const char16_t *, const char16_t *>> campos[] = {
        {&c.COD_CANAL, {u"Informe o canal de distribuição!", u"COD_CANAL"}},
        {&c.COD_FORMA_PAGTO_INTEGRACAO,
         {u"Informe a forma de pagamento!", u"COD_FORMA_PAGTO_INTEGRACAO"}},
        {&c.COD_TIPOMOVTO_INTEGRACAO,
         {u"Informe o tipo de movimento!", u"COD_TIPOMOVTO_INTEGRACAO"}},
        {&c.TIPO_FRETE, {u"Informe o tipo de frete!", u"TIPO_FRETE"}},
        {&c.TIPO_VEND, {u"Informe o tipo de vendedor!", u"TIPO_VEND"}},
    };
    for (const auto &[valor, recusa] : campos) {
        // A value of spaces only counts as missing. The first blank field ends the check, so one
        // refusal is reported at a time.
        if (valor->trimmed().isEmpty())
            return RecusaComercial{QString::fromUtf16(recusa.first),
                                   QString::fromUtf16(recusa.second)};
    }
    return std::nullopt;
}

std::optional<RecusaComercial> GravaConfigCanal(db::Database &db, const ConfigCanal &c,
                                                const std::optional<ConfigCanal> &original)
{
    exigeDireitoComercial(db, kItemConfigComCanal,
                          original ? app::Direito::Alterar : app::Direito::Incluir);
    if (auto recusa = ValidaConfigCanal(c))
        return recusa;
    const QString frete = c.TIPO_FRETE.trimmed();
    const QString vendedor = c.TIPO_VEND.trimmed();
    // Blank values were refused above, so what fails here is a value outside the fixed codes, and
    // it throws instead of returning a refusal. The comparison is exact: "cif" is rejected.
    if (frete != u"CIF"_s && frete != u"RET"_s)
        throw Error(u"Valor inválido para a coluna TIPO_FRETE: '%1'."_s.arg(frete));
    if (vendedor != u"B"_s && vendedor != u"R"_s)
        throw Error(u"Valor inválido para a coluna TIPO_VEND: '%1'."_s.arg(vendedor));
    const QVariantList novos = valoresCanal(c);
    // The body may run more than once, so it opens its own transaction each time and uses only
    // values prepared before it.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // The UPDATE binds ten values: the five new ones for SET, then the five of `original` for
        // the WHERE. If the row was changed or deleted since it was read, its old values match
        // nothing, zero rows are written and the save throws before the commit.
        if (!original)
            db.exec(u"INSERT INTO VD_CANAL_TIPOMOVTO_FORMAPAGTO_FRETE (COD_CANAL,"
                    " COD_FORMA_PAGTO_INTEGRACAO, TIPO_FRETE, COD_TIPOMOVTO_INTEGRACAO,"
                    " TIPO_VEND) VALUES (?, ?, ?, ?, ?)"_s,
                    novos);
        else if (db.write(u"UPDATE VD_CANAL_TIPOMOVTO_FORMAPAGTO_FRETE SET COD_CANAL = ?,"
                          " COD_FORMA_PAGTO_INTEGRACAO = ?, TIPO_FRETE = ?,"
                          " COD_TIPOMOVTO_INTEGRACAO = ?, TIPO_VEND = ? WHERE "_s +
                              kChaveCanal,
                          novos + valoresCanal(*original)) == 0)
            throw Error(u"Registro não encontrado."_s);
        tx.commit();
    });
    return std::nullopt;
}

void ExcluiConfigCanal(db::Database &db, const ConfigCanal &c)
{
    exigeDireitoComercial(db, kItemConfigComCanal, app::Direito::Excluir);
    db::Transaction tx(db);
    // The number of deleted rows is not looked at, so deleting a row that has already gone ends
    // without an error.
    db.exec(u"DELETE FROM VD_CANAL_TIPOMOVTO_FORMAPAGTO_FRETE WHERE "_s + kChaveCanal,
            valoresCanal(c));
    tx.commit();
}

void PesquisaConfigCanal(db::Dataset &lista, const PesquisaComercial &p)
{
    QVariantList params;
    // The position in this list is the option number that the user's search carries. It differs
    // from the SELECT order: option 3 is the movement type, although the freight is the third
    // column read.
    const QString condicao = condicaoDaLista(
        {u"COD_CANAL"_s, u"COD_FORMA_PAGTO_INTEGRACAO"_s, u"COD_TIPOMOVTO_INTEGRACAO"_s,
         u"TIPO_FRETE"_s, u"TIPO_VEND"_s},
        p, params);
    // "WHERE 1 = 1" is there because the condition starts with " AND"; with no filter the
    // statement is still complete.
    abre(lista,
         u"SELECT COD_CANAL, COD_FORMA_PAGTO_INTEGRACAO, TIPO_FRETE, COD_TIPOMOVTO_INTEGRACAO,"
         " TIPO_VEND FROM VD_CANAL_TIPOMOVTO_FORMAPAGTO_FRETE WHERE 1 = 1"_s +
             condicao,
         params);
}

// ---- Customers and distribution centres

ConfigCliente NovaConfigCliente(db::Database &db)
{
    ConfigCliente c;
    c.DT_VALIDADE_INI = db::DataServidor(db).date();
    c.DT_VALIDADE_FIM = QDate(9999, 1, 1);
    return c;
}

// The INSERT writes the customer, centre and product columns whatever the link type is, so values
// left from the other type would be stored with the row. Any type other than kVinculoCliente
// clears the customer.
void MudaVinculoConfigCliente(ConfigCliente &c, int tipo)
{
    c.TIPO_VINCULO = tipo;
    if (tipo == kVinculoCliente) {
        c.COD_FIL.clear();
        c.COD_PROD.reset();
    } else {
        c.COD_CLI.reset();
    }
}

std::optional<RecusaComercial> ValidaConfigCliente(const ConfigCliente &c)
{
    // The dates are compared only when both are set, so a validity may be open at either end.
    // Equal dates pass and give a validity of one day.
    if (c.DT_VALIDADE_INI.isValid() && c.DT_VALIDADE_FIM.isValid() &&
        c.DT_VALIDADE_FIM < c.DT_VALIDADE_INI)
        return RecusaComercial{u"Data validade inicial maior que data validade final!"_s,
                               u"DT_VALIDADE_INI"_s};
    if (c.TIPO_VINCULO == kVinculoCliente && !c.COD_CLI)
        return RecusaComercial{u"Informe o cliente!"_s, u"COD_CLI"_s};
    if (c.TIPO_VINCULO == kVinculoCentroProduto) {
        if (c.COD_FIL.trimmed().isEmpty())
            return RecusaComercial{u"Informe o Centro de Distribuição!"_s, u"COD_FIL"_s};
        // The repeated-row test compares the product: a centre's row always names one.
        if (!c.COD_PROD)
            return RecusaComercial{u"Informe o produto!"_s, u"COD_PROD"_s};
    }
    if (c.COD_PAGTO.trimmed().isEmpty())
        return RecusaComercial{u"Informe a condição de pagamento!"_s, u"COD_PAGTO"_s};
    return std::nullopt;
}

namespace {

// The row's unique key after COD_EMP, and its values.
QString chaveCliente(const ConfigCliente &c, QVariantList &params)
{
    // The values are appended in placeholder order after the COD_EMP that the caller has already
    // put in `params`. The optional of the link type is dereferenced unchecked: COD_CLI must be
    // set for a customer, COD_PROD for a centre.
    params << c.TIPO_VINCULO << c.COD_PAGTO.trimmed();
    if (c.TIPO_VINCULO == kVinculoCliente) {
        params << *c.COD_CLI;
        return u" AND TIPO_VINCULO = ? AND COD_PAGTO = ? AND COD_CLI = ?"_s;
    }
    params << c.COD_FIL.trimmed() << *c.COD_PROD;
    return u" AND TIPO_VINCULO = ? AND COD_PAGTO = ? AND COD_FIL = ? AND COD_PROD = ?"_s;
}

// Gives midnight at the start of the day, and a null variant for an unset date, so that the column
// is stored as NULL.
QVariant data(const QDate &d)
{
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}

} // namespace

std::optional<RecusaComercial> GravaConfigCliente(db::Database &db, const ConfigCliente &c,
                                                  bool inclusao)
{
    exigeDireitoComercial(db, kItemConfigComCliente,
                          inclusao ? app::Direito::Incluir : app::Direito::Alterar);
    if (auto recusa = ValidaConfigCliente(c))
        return recusa;
    // ValidaConfigCliente lets an unknown link type through, and chaveCliente treats everything
    // but a customer as a centre with a product. This check has to come before the key is built.
    if (c.TIPO_VINCULO != kVinculoCliente && c.TIPO_VINCULO != kVinculoCentroProduto)
        throw Error(u"Valor inválido para a coluna TIPO_VINCULO: %1."_s.arg(c.TIPO_VINCULO));
    const int empresa = db::currentCompany();
    const QVariant fil = textoDaColuna(c.COD_FIL, "COD_FIL", 10);
    const QVariant pagto = textoDaColuna(c.COD_PAGTO, "COD_PAGTO", 10);
    std::optional<RecusaComercial> recusa;
    db::runWithRetries(db, [&] {
        // A refusal left by an earlier attempt must not survive into a retry that succeeds.
        recusa.reset();
        db::Transaction tx(db);
        // Built inside the body because chaveCliente appends to it; a list shared between attempts
        // would grow and no longer fit the placeholders.
        QVariantList chave{empresa};
        const QString condicao = u" WHERE COD_EMP = ?"_s + chaveCliente(c, chave);
        if (inclusao) {
            // The repeated-row test uses the same key as the update, without the dates. A second
            // row for the same customer and condition is refused even when its validity does not
            // overlap the first.
            if (db.scalar(u"SELECT COUNT(*) FROM VD_PRODUTO_CONDPAGTO"_s + condicao, chave)
                    .toInt() > 0) {
                recusa = RecusaComercial{u"Não é permitido cadastrar Configuração Comercial de"
                                         " Clientes repetida! Operação cancelada."_s,
                                         u"COD_PAGTO"_s};
                // Leaves only this attempt, before the commit, and nothing has been written yet.
                // The refusal reaches the caller through the variable outside the lambda.
                return;
            }
            db.exec(u"INSERT INTO VD_PRODUTO_CONDPAGTO (COD_EMP, TIPO_VINCULO, COD_CLI, COD_FIL,"
                    " COD_PROD, COD_PAGTO, DT_VALIDADE_INI, DT_VALIDADE_FIM)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {empresa, c.TIPO_VINCULO, c.COD_CLI ? QVariant(*c.COD_CLI) : QVariant(), fil,
                     c.COD_PROD ? QVariant(*c.COD_PROD) : QVariant(), pagto,
                     data(c.DT_VALIDADE_INI), data(c.DT_VALIDADE_FIM)});
        } else if (db.write(u"UPDATE VD_PRODUTO_CONDPAGTO SET DT_VALIDADE_INI = ?,"
                            " DT_VALIDADE_FIM = ?"_s +
                                condicao,
                            QVariantList{data(c.DT_VALIDADE_INI), data(c.DT_VALIDADE_FIM)} +
                                chave) == 0) {
            // Zero rows written means that no row has this key: an edit with another payment
            // condition looks for another row and does not rename the old one.
            throw Error(u"Registro não encontrado."_s);
        }
        tx.commit();
    });
    return recusa;
}

void ExcluiConfigCliente(db::Database &db, const ConfigCliente &c)
{
    exigeDireitoComercial(db, kItemConfigComCliente, app::Direito::Excluir);
    QVariantList chave{db::currentCompany()};
    // `c` has to carry the customer, or the centre and product, of its link type, as the key is
    // built without a validation here. The validity dates play no part in finding the row.
    const QString condicao = chaveCliente(c, chave);
    db::Transaction tx(db);
    db.exec(u"DELETE FROM VD_PRODUTO_CONDPAGTO WHERE COD_EMP = ?"_s + condicao, chave);
    tx.commit();
}

void PesquisaConfigCliente(db::Dataset &lista, const PesquisaComercial &p)
{
    QVariantList params{db::currentCompany()};
    // The two numeric codes are cast to text so that each option hands condicaoPesquisa a
    // character expression.
    const QString condicao =
        condicaoDaLista({u"CAST(COD_CLI AS VARCHAR(12))"_s, u"COD_FIL"_s,
                         u"CAST(COD_PROD AS VARCHAR(12))"_s, u"COD_PAGTO"_s},
                        p, params);
    abre(lista,
         u"SELECT COD_EMP, TIPO_VINCULO, COD_CLI, COD_FIL, COD_PROD, COD_PAGTO, DT_VALIDADE_INI,"
         " DT_VALIDADE_FIM FROM VD_PRODUTO_CONDPAGTO WHERE COD_EMP = ?"_s +
             condicao,
         params);
}

// ---- Branches

std::optional<RecusaComercial> GravaConfigFilial(db::Database &db, const ConfigFilial &c,
                                                 bool inclusao)
{
    exigeDireitoComercial(db, kItemConfigComFilial,
                          inclusao ? app::Direito::Incluir : app::Direito::Alterar);
    if (c.COD_DIV <= 0)
        return RecusaComercial{u"Informe a filial!"_s, u"COD_DIV"_s};
    // Anything but exactly "S" is stored as "N", including an empty value and a lower-case "s".
    const QString sugere = c.HAB_SUG_CLASSE_POR_PRODUTO == u"S"_s ? u"S"_s : u"N"_s;
    const int empresa = db::currentCompany();
    std::optional<RecusaComercial> recusa;
    db::runWithRetries(db, [&] {
        recusa.reset();
        db::Transaction tx(db);
        // Checked for an edit as well as an insert, and inside the transaction that writes the
        // row. An unknown branch throws, while a missing choice was already refused above.
        if (db.scalar(u"SELECT COUNT(*) FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                      {empresa, c.COD_DIV})
                .toInt() == 0)
            throw Error(u"Filial %1 não cadastrada na empresa %2."_s.arg(c.COD_DIV).arg(empresa));
        if (inclusao) {
            // A branch has at most one configuration per company, so an insert for a branch that
            // already has one is refused and the existing row stays as it is.
            if (db.scalar(u"SELECT COUNT(*) FROM AFVC_CONFIG_FILIAL WHERE COD_EMP = ?"
                          " AND COD_DIV = ?"_s,
                          {empresa, c.COD_DIV})
                    .toInt() > 0) {
                recusa = RecusaComercial{
                    u"Filial informada já possui uma configuração! Operação cancelada."_s,
                    u"COD_DIV"_s};
                return;
            }
            db.exec(u"INSERT INTO AFVC_CONFIG_FILIAL (COD_EMP, COD_DIV,"
                    " HAB_SUG_CLASSE_POR_PRODUTO) VALUES (?, ?, ?)"_s,
                    {empresa, c.COD_DIV, sugere});
        } else if (db.write(u"UPDATE AFVC_CONFIG_FILIAL SET HAB_SUG_CLASSE_POR_PRODUTO = ?"
                            " WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                            {sugere, empresa, c.COD_DIV}) == 0) {
            throw Error(u"Registro não encontrado."_s);
        }
        tx.commit();
    });
    return recusa;
}

void ExcluiConfigFilial(db::Database &db, int codDiv)
{
    exigeDireitoComercial(db, kItemConfigComFilial, app::Direito::Excluir);
    db::Transaction tx(db);
    db.exec(u"DELETE FROM AFVC_CONFIG_FILIAL WHERE COD_EMP = ? AND COD_DIV = ?"_s,
            {db::currentCompany(), codDiv});
    tx.commit();
}

void PesquisaConfigFilial(db::Dataset &lista, const PesquisaComercial &p)
{
    QVariantList params{db::currentCompany()};
    // The columns carry the aliases C and D of the join below, because COD_DIV exists in both
    // tables and would be ambiguous without one.
    const QString condicao = condicaoDaLista(
        {u"CAST(C.COD_DIV AS VARCHAR(12))"_s, u"D.RAZAO_SOCIAL"_s}, p, params);
    // The inner join supplies the corporate name, and it also leaves out a configuration whose
    // branch is not in TDIVISAO.
    abre(lista,
         u"SELECT C.COD_EMP, C.COD_DIV, D.COD_DIV_INTEGRACAO, C.HAB_SUG_CLASSE_POR_PRODUTO,"
         " D.RAZAO_SOCIAL FROM AFVC_CONFIG_FILIAL C INNER JOIN TDIVISAO D"
         " ON D.COD_EMP = C.COD_EMP AND D.COD_DIV = C.COD_DIV WHERE C.COD_EMP = ?"_s +
             condicao,
         params);
}

bool FilialPeloCodigoIntegracao(db::Database &db)
{
    // A NULL or a host made up of spaces only counts as not configured and gives false.
    return !db.scalar(u"SELECT SAP_APPSERVERHOST FROM PDAS_CONFIG WHERE COD_EMP = ?"_s,
                      {db::currentCompany()})
                .toString()
                .trimmed()
                .isEmpty();
}

// ---- Allowance per price list

QStringList RegrasAplicacaoVerba()
{
    // The number at the start of each text is the REGRA_APLICACAO value that GravaConfigVerba
    // accepts, and the CASE in PesquisaConfigVerba follows the same numbering.
    return {u"1 - Acima"_s, u"2 - Abaixo"_s, u"3 - Acima e Abaixo"_s, u"4 - Não gera"_s};
}

ResultadoConfigVerba GravaConfigVerba(db::Database &db, const ConfigVerba &c)
{
    exigeDireitoComercial(db, kItemConfigVerbaLista,
                          c.COD_CONFIG > 0 ? app::Direito::Alterar : app::Direito::Incluir);
    ResultadoConfigVerba r;
    if (c.COD_LSTPRC.trimmed().isEmpty()) {
        r.recusa = RecusaComercial{u"Informe a lista de preço para a configuração!"_s,
                                   u"COD_LSTPRC"_s};
        return r;
    }
    // Zero is the default of ConfigVerba and means that nothing was chosen, so the user gets a
    // refusal. Other values outside 1 to 4 throw below.
    if (c.REGRA_APLICACAO == 0) {
        r.recusa = RecusaComercial{u"Informe a regra de aplicação da configuração!"_s,
                                   u"REGRA_APLICACAO"_s};
        return r;
    }
    if (c.REGRA_APLICACAO < 1 || c.REGRA_APLICACAO > 4)
        throw Error(u"Valor inválido para a coluna REGRA_APLICACAO: %1."_s.arg(c.REGRA_APLICACAO));
    const QVariant lista = textoDaColuna(c.COD_LSTPRC, "COD_LSTPRC", 10);
    const int empresa = db::currentCompany();
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        if (db.scalar(u"SELECT COUNT(*) FROM VD_LISTAPRECO WHERE COD_EMP = ? AND COD_LSTPRC = ?"_s,
                      {empresa, lista})
                .toInt() == 0)
            throw Error(u"Lista de preço %1 não cadastrada na empresa %2."_s.arg(
                lista.toString(), QString::number(empresa)));
        if (c.COD_CONFIG <= 0) {
            // The number is taken inside the transaction, so a retry asks for it again instead of
            // reusing one that may be taken by then. With 7 as the table's largest number, the new
            // row becomes 8.
            r.COD_CONFIG = app::ProximoCodigo(db, u"COD_CONFIG"_s, u"AFVC_CONFIG_VERBA_LISTA"_s);
            db.exec(u"INSERT INTO AFVC_CONFIG_VERBA_LISTA (COD_EMP, COD_CONFIG, COD_LSTPRC,"
                    " REGRA_APLICACAO) VALUES (?, ?, ?, ?)"_s,
                    {empresa, r.COD_CONFIG, lista, c.REGRA_APLICACAO});
        } else {
            r.COD_CONFIG = c.COD_CONFIG;
            if (db.write(u"UPDATE AFVC_CONFIG_VERBA_LISTA SET COD_LSTPRC = ?, REGRA_APLICACAO = ?"
                         " WHERE COD_EMP = ? AND COD_CONFIG = ?"_s,
                         {lista, c.REGRA_APLICACAO, empresa, c.COD_CONFIG}) == 0)
                throw Error(u"Registro não encontrado."_s);
        }
        tx.commit();
    });
    return r;
}

void ExcluiConfigVerba(db::Database &db, int codConfig)
{
    exigeDireitoComercial(db, kItemConfigVerbaLista, app::Direito::Excluir);
    db::Transaction tx(db);
    db.exec(u"DELETE FROM AFVC_CONFIG_VERBA_LISTA WHERE COD_EMP = ? AND COD_CONFIG = ?"_s,
            {db::currentCompany(), codConfig});
    tx.commit();
}

void PesquisaConfigVerba(db::Dataset &lista, const PesquisaComercial &p)
{
    QVariantList params{db::currentCompany()};
    const QString condicao = condicaoDaLista(
        {u"COD_LSTPRC"_s, u"CAST(REGRA_APLICACAO AS VARCHAR(12))"_s,
         u"CAST(COD_CONFIG AS VARCHAR(12))"_s},
        p, params);
    // The ORDER BY is added after the search condition, which has to stay within the WHERE. The
    // CASE gives NULL as the text of a rule outside 1 to 4.
    abre(lista,
         u"SELECT COD_EMP, COD_CONFIG, COD_LSTPRC, REGRA_APLICACAO, CASE REGRA_APLICACAO"
         " WHEN 1 THEN 'ACIMA' WHEN 2 THEN 'ABAIXO' WHEN 3 THEN 'ACIMA E ABAIXO'"
         " WHEN 4 THEN 'NÃO GERA' END AS REGRA_TRAD FROM AFVC_CONFIG_VERBA_LISTA"
         " WHERE COD_EMP = ?"_s +
             condicao + u" ORDER BY COD_CONFIG"_s,
         params);
}

QList<QPair<QString, QString>> ListasPrecoVerba(db::Database &db, bool editando,
                                                const QString &listaAtual)
{
    const int empresa = db::currentCompany();
    QString sql = u"SELECT L.COD_LSTPRC, L.DESCRICAO FROM VD_LISTAPRECO L WHERE L.COD_EMP = ?"_s;
    QVariantList params{empresa};
    if (editando) {
        // With lists A, B and C, of which A and B have a configuration, editing A's row offers A
        // and C. The row's own list is let in by the first half of the OR, otherwise it would be
        // missing from its own choices.
        sql += u" AND (L.COD_LSTPRC = ? OR NOT EXISTS (SELECT 1 FROM AFVC_CONFIG_VERBA_LISTA C"
               " WHERE C.COD_EMP = L.COD_EMP AND C.COD_LSTPRC = L.COD_LSTPRC))"_s;
        // Appended only together with the condition above, so that the number of values fits the
        // placeholders in both cases.
        params << listaAtual.trimmed();
    }
    QList<QPair<QString, QString>> listas;
    QSqlQuery q = db.exec(sql + u" ORDER BY L.COD_LSTPRC"_s, params);
    while (q.next())
        listas.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    return listas;
}

} // namespace tarvo::salesforce
