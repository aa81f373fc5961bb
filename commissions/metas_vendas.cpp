/*
 * Saves, deletes, lists and searches monthly sales goals by product, maker, class or seller, with
 * the movement types each goal covers. One table of names per goal kind lets the same code build
 * the SQL for the four pairs of tables. A save checks the rights, then the fields, then the
 * database inside a transaction, and writes the goal before its movement types. Maker and class
 * goals have two levels: the first goal of a key is the general one, and later ones split it by
 * merchandise within its balance. Refusals meant for the user come back as RecusaMeta; other
 * failures are thrown.
 */
#include "commissions/metas_vendas.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSet>
#include <QSqlQuery>

#include <cmath>

namespace tarvo::commissions {

namespace {

using namespace Qt::StringLiterals;

// The names that differ between goal kinds. They are pasted into SQL text, so they must stay
// constants of this code and never come from user input; values go through placeholders instead.
struct Especie {
    const char16_t *tabela;
    const char16_t *links;
    const char16_t *dimensao; // column
    const char16_t *nome;     // "Fabricante" / "Classe" in the messages
    int itemDireito;          // of the goals' group (kMenuMetas) of "Vendas"
};

const Especie &especie(TipoMetaVenda tipo)
{
    // Indexed by the number of TipoMetaVenda, so the rows must follow that numbering: product,
    // maker, class, seller. A row out of place would send goals to another kind's table. The
    // seller row has no dimension column, so code that uses `dimensao` must leave that kind out.
    static const Especie especies[] = {
        {u"VD_META_VENDPROD", u"VD_META_VENDPROD_TIPO_MOVTO", u"COD_PROD", u"Produto", 4},
        {u"VD_META_VENDFABRIC", u"VD_META_VENDFABRIC_TIPO_MOVTO", u"COD_FABRIC", u"Fabricante",
         9},
        {u"VD_META_VENDCLASSE", u"VD_META_VENDCLASSE_TIPO_MOVTO", u"COD_CLASSE", u"Classe", 11},
        {u"VD_META_VENDEDOR", u"VD_META_VEND_TIPO_MOVTO", u"", u"", 6},
    };
    return especies[int(tipo)];
}

bool emDoisNiveis(TipoMetaVenda tipo)
{
    return tipo == TipoMetaVenda::Fabricante || tipo == TipoMetaVenda::Classe;
}

// NUMERIC(12,2) and NUMERIC(12,3): ten and nine digits before the comma.
constexpr std::int64_t kMaiorMetaRsCentavos = 999999999999;
constexpr std::int64_t kMaiorMetaQtdMilesimos = 999999999999;

// Whole thousandths, so that quantities compare and subtract exactly: 12.345 becomes 12345. The
// product with 1000 can land a hair off the integer in a double, hence llround and not a plain
// cast.
std::int64_t emMilesimos(double valor)
{
    return std::llround(ArredondaValor(valor, 3) * 1000.0);
}

RecusaMeta recusa(const QString &mensagem, const QString &campo)
{
    return RecusaMeta{mensagem, campo};
}

// The key of a maker or class goal without its merchandise.
QString condicaoChave(TipoMetaVenda tipo)
{
    return u"COD_EMP = ? AND COD_DIV = ? AND COD_VEND = ? AND %1 = ? AND MES_ANO = ?"_s.arg(
        QString::fromUtf16(especie(tipo).dimensao));
}

// In the order of the placeholders of condicaoChave; the two must change together. Further values
// are appended after these five, so further conditions must follow the key in the SQL. Seller
// goals have no dimension column and write their own condition.
QVariantList valoresChave(int empresa, const MetaVenda &m)
{
    return {empresa, m.filial, m.vendedor, m.dimensao, m.mesAno.trimmed()};
}

// Compares the rounded integers, so a value is judged as it would be stored, and by magnitude, so
// the limit holds for both signs. 9999999999.99 gives 999999999999 cents and fits; one cent more
// is refused here instead of failing in the database.
std::optional<RecusaMeta> confereTamanhos(double rs, double qtd)
{
    if (std::llabs(EmCentavos(rs)) > kMaiorMetaRsCentavos)
        return recusa(u"O valor de \"Meta R$\" não cabe no campo (até 9.999.999.999,99)."_s,
                      u"MetaRs"_s);
    if (std::llabs(emMilesimos(qtd)) > kMaiorMetaQtdMilesimos)
        return recusa(u"O valor de \"Meta Qtd\" não cabe no campo (até 999.999.999,999)."_s,
                      u"MetaQtd"_s);
    return std::nullopt;
}

std::optional<RecusaMeta> confereValores(const MetaVenda &m, bool contaClientesEPedidos)
{
    // An empty field counts as 0. The test below uses rounded amounts, so a quantity of 0.0004
    // becomes 0 thousandths and does not count as informed.
    const double rs = m.metaRs.value_or(0);
    const double qtd = m.metaQtd.value_or(0);
    if (auto r = confereTamanhos(rs, qtd))
        return r;
    // One non-zero figure is enough. Orders and positivated clients count for the seller goal
    // alone, the kind whose table gets META_PEDIDOS and META_POSIT in gravaLinha.
    const bool algum = EmCentavos(rs) != 0 || emMilesimos(qtd) != 0 ||
                       (contaClientesEPedidos &&
                        (m.metaPedidos.value_or(0) != 0 || m.metaPosit.value_or(0) != 0));
    if (algum)
        return std::nullopt;
    return recusa(contaClientesEPedidos
                      ? u"Informe pelo menos um valor para meta em Qtd, R$, Clientes Positivados"
                        " ou Quantidade de Pedidos."_s
                      : u"Informe pelo menos um valor para meta em Qtd ou R$."_s,
                  u"MetaRs"_s);
}

// Called from confereNoBanco and not from confereCampos, so a duplicate key or an exceeded balance
// is reported before a missing movement type.
std::optional<RecusaMeta> semTiposMovimento(const MetaVenda &m)
{
    if (m.tiposMovimento.isEmpty())
        return recusa(u"Selecione ao menos um Tipo de Movimento."_s, u"TiposMovimento"_s);
    return std::nullopt;
}

// The checks that need no database, in the order of the window's save.
std::optional<RecusaMeta> confereCampos(db::Database &db, int empresa, TipoMetaVenda tipo,
                                        const MetaVenda &m)
{
    // The first failing check decides the message and the field named in the refusal, so the order
    // of the tests is visible to the user. Maker and class goals share one path and differ in the
    // wording for the dimension.
    switch (tipo) {
    case TipoMetaVenda::Fabricante:
    case TipoMetaVenda::Classe: {
        if (m.filial <= 0)
            return recusa(u"Informe a Filial!"_s, u"Filial"_s);
        if (m.dimensao <= 0)
            return recusa(tipo == TipoMetaVenda::Fabricante ? u"Informe o Fabricante!"_s
                                                            : u"Informe a Classe!"_s,
                          u"Dimensao"_s);
        if (auto r = ConfereMesAno(m.mesAno))
            return r;
        if (m.vendedor <= 0)
            return recusa(u"Informe o Vendedor."_s, u"Vendedor"_s);
        if (auto r = confereValores(m, false))
            return r;
        // Empty and 0 are both refused for maker and class goals. The seller goal has its working
        // days checked in confereNoBanco, because they must also agree with the seller's other
        // branches.
        if (m.diasUteis.value_or(0) == 0)
            return recusa(u"Informe a quantidade de dias úteis!"_s, u"DiasUteis"_s);
        return std::nullopt;
    }
    case TipoMetaVenda::Produto: {
        if (m.filial <= 0)
            return recusa(u"Informe a Filial."_s, u"Filial"_s);
        if (m.dimensao <= 0)
            return recusa(u"Informe o Produto."_s, u"Dimensao"_s);
        // A null scalar means that the company has no product with this code. The lookup runs
        // before the saving transaction begins.
        if (db.scalar(u"SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                      {empresa, m.dimensao})
                .isNull())
            return recusa(u"Produto não cadastrado"_s, u"Dimensao"_s);
        if (auto r = ConfereMesAno(m.mesAno))
            return r;
        if (m.vendedor <= 0)
            return recusa(u"Informe o Vendedor."_s, u"Vendedor"_s);
        return confereValores(m, false);
    }
    case TipoMetaVenda::Vendedor: {
        if (m.filial <= 0)
            return recusa(u"Informe a Filial."_s, u"Filial"_s);
        if (auto r = ConfereMesAno(m.mesAno))
            return r;
        if (m.vendedor <= 0)
            return recusa(u"Informe o Vendedor."_s, u"Vendedor"_s);
        return confereValores(m, true);
    }
    }
    return std::nullopt;
}

// A general goal's code and amounts in whole cents and thousandths, the units in which saldo
// subtracts.
struct Geral {
    int codigo = 0;
    std::int64_t centavos = 0;
    std::int64_t milesimos = 0;
};

// The key's general goal other than `codigo`, locked when `trava` (inside the transaction).
std::optional<Geral> leGeral(db::Database &db, int empresa, TipoMetaVenda tipo,
                             const MetaVenda &m, bool trava)
{
    // A general goal is a row with no merchandise. Leaving out `codigo` keeps a general goal under
    // edit from finding itself and being taken for a per-merchandise one; a new goal carries code
    // 0.
    const QString sql = u"SELECT COD_META, META_RS, META_QTD FROM %1 WHERE %2 AND"
                        " COD_MERC IS NULL AND COD_META <> ?"_s.arg(
                            QString::fromUtf16(especie(tipo).tabela), condicaoChave(tipo));
    QVariantList valores = valoresChave(empresa, m);
    valores << m.codigo;
    // The lock serves the save, which decides on what it reads here. DefineTipoMeta and
    // CalculaSaldoMeta only inform the screen and read without it.
    QSqlQuery q = trava ? db::lockRows(db, sql, valores) : db.exec(sql, valores);
    if (!q.next())
        return std::nullopt;
    return Geral{q.value(0).toInt(), EmCentavos(q.value(1).toDouble()),
                 emMilesimos(q.value(2).toDouble())};
}

// The free balance, in cents and thousandths, once this goal is counted.
std::pair<std::int64_t, std::int64_t> saldo(db::Database &db, int empresa, TipoMetaVenda tipo,
                                            const MetaVenda &m, const Geral &geral)
{
    // The goal's own stored row is left out because its new amounts are subtracted below;
    // otherwise an edit would be counted twice. With a general goal of 1000.00, others of 500.00
    // and this one changed from 300.00 to 400.00, the balance is 1000 - 400 - 500 = 100.00.
    QVariantList valores = valoresChave(empresa, m);
    valores << m.codigo;
    QSqlQuery q = db.exec(u"SELECT META_RS, META_QTD FROM %1 WHERE %2 AND COD_MERC IS NOT NULL"
                          " AND COD_META <> ?"_s.arg(QString::fromUtf16(especie(tipo).tabela),
                                                     condicaoChave(tipo)),
                          valores);
    std::int64_t rs = geral.centavos - EmCentavos(m.metaRs.value_or(0));
    std::int64_t qtd = geral.milesimos - emMilesimos(m.metaQtd.value_or(0));
    while (q.next()) {
        // A null amount reads as 0 and takes nothing from the balance. The result may go below
        // zero; confereNiveis refuses that case.
        rs -= EmCentavos(q.value(0).toDouble());
        qtd -= emMilesimos(q.value(1).toDouble());
    }
    return {rs, qtd};
}

// The two-level checks of a maker or class goal, its general goal locked first. Sets `tipoMeta`.
std::optional<RecusaMeta> confereNiveis(db::Database &db, int empresa, TipoMetaVenda tipo,
                                        const MetaVenda &m, QString &tipoMeta)
{
    const QString nome = QString::fromUtf16(especie(tipo).nome);
    // Two saves under the same general goal take turns on this lock, which is held until the
    // transaction ends. It must come before the balance is read, or both could spend the same
    // remainder.
    const std::optional<Geral> geral = leGeral(db, empresa, tipo, m, true);
    // With no other general goal for the key, this goal becomes the general one, whatever
    // merchandise was sent; gravaLinha then drops the merchandise. No balance applies to it.
    if (!geral) {
        tipoMeta = u"G"_s;
        return std::nullopt;
    }
    tipoMeta = u"M"_s;
    if (!m.mercadoria || *m.mercadoria <= 0)
        return recusa(u"Informe a Mercadoria!"_s, u"Mercadoria"_s);
    QVariantList valores = valoresChave(empresa, m);
    valores << *m.mercadoria << m.codigo;
    // One goal per merchandise under a key. Excluding the goal's own code lets an edit keep its
    // merchandise.
    if (!db.scalar(u"SELECT COD_META FROM %1 WHERE %2 AND COD_MERC = ? AND COD_META <> ?"_s.arg(
                       QString::fromUtf16(especie(tipo).tabela), condicaoChave(tipo)),
                   valores)
             .isNull())
        return recusa(u"Já existe Meta cadastrada para mesma Filial/Vendedor/%1/Mercadoria/Mês e"
                      " Ano."_s.arg(nome),
                      u"Mercadoria"_s);
    // Value and quantity must both fit. With a general goal of 1000.00 and others of 600.00, a new
    // goal of 500.00 gives 100000 - 50000 - 60000 = -10000 cents and is refused; one of 400.00
    // leaves 0 and passes.
    const auto [rs, qtd] = saldo(db, empresa, tipo, m, *geral);
    if (rs < 0 || qtd < 0)
        return recusa(u"Meta a ser cadastrada não pode ser maior que a disponível!"_s,
                      u"MetaRs"_s);
    return std::nullopt;
}

// `outros` is the number of working days found in the other goal, not a count of goals.
QString mensagemDiasUteis(int outros)
{
    return u"Já existe Meta cadastrada para o mesmo Vendedor,Mês e Ano, porém para uma Filial"
           " diferente.\r\rPara processar as Metas com consistência, cadastrar o \"Dias Úteis\""
           " igual para todos os cadastros deste Vendedor,Mês e Ano.\r\rDias Úteis cadastrado"
           " para outra filial: %1"_s.arg(outros);
}

// The database checks of a goal, inside the transaction, in the order of the window's save.
std::optional<RecusaMeta> confereNoBanco(db::Database &db, int empresa, TipoMetaVenda tipo,
                                         const MetaVenda &m, QString &tipoMeta)
{
    const QString tabela = QString::fromUtf16(especie(tipo).tabela);
    // The level is settled first because it fills `tipoMeta`, which gravaLinha stores and
    // GravaMetaVenda uses to pick the message for a duplicate key.
    if (emDoisNiveis(tipo)) {
        if (auto r = confereNiveis(db, empresa, tipo, m, tipoMeta))
            return r;
        return semTiposMovimento(m);
    }
    if (tipo == TipoMetaVenda::Produto) {
        QVariantList v = valoresChave(empresa, m);
        v << m.codigo;
        // The product goal has one level: a second goal with the same branch, seller, product and
        // month is a duplicate, unless it is the very row being edited.
        if (!db.scalar(u"SELECT COD_META FROM VD_META_VENDPROD WHERE COD_EMP = ? AND COD_DIV = ?"
                       " AND COD_VEND = ? AND COD_PROD = ? AND MES_ANO = ? AND COD_META <> ?"_s,
                       v)
                 .isNull())
            return recusa(u"Já existe Meta cadastrada para mesma Filial/Vendedor/Produto/Mes e"
                          " Ano."_s,
                          u"Filial"_s);
        return semTiposMovimento(m);
    }
    const QString mesAno = m.mesAno.trimmed();
    if (!db.scalar(u"SELECT COD_META FROM VD_META_VENDEDOR WHERE COD_EMP = ? AND COD_DIV = ? AND"
                   " COD_VEND = ? AND MES_ANO = ? AND COD_META <> ?"_s,
                   {empresa, m.filial, m.vendedor, mesAno, m.codigo})
             .isNull())
        return recusa(u"Já existe Meta cadastrada para mesma Filial/Vendedor/Mes e Ano."_s,
                      u"Filial"_s);
    // The other branches' goals of the seller and month stay as read until the commit.
    QSqlQuery outras = db::lockRows(db,
                                    u"SELECT COD_DIV, DIAS_UTEIS FROM %1 WHERE COD_EMP = ? AND"
                                    " COD_VEND = ? AND MES_ANO = ? AND COD_META <> ?"
                                    " ORDER BY COD_DIV"_s.arg(tabela),
                                    {empresa, m.vendedor, mesAno, m.codigo});
    // The same branch was refused just above, so a row found here belongs to another branch. Only
    // the first, by branch code, is compared, as the days are meant to be equal in all of them. An
    // empty field counts as 0 here: with 22 days in the other branch, leaving it blank gives this
    // message and not the one for missing days.
    if (outras.next() && outras.value(1).toInt() != m.diasUteis.value_or(0))
        return recusa(mensagemDiasUteis(outras.value(1).toInt()), u"DiasUteis"_s);
    if (auto r = semTiposMovimento(m))
        return r;
    if (!m.diasUteis)
        return recusa(u"Informe os dias Úteis."_s, u"DiasUteis"_s);
    return std::nullopt;
}

// A null that still carries the integer type, so an absent number is bound to its column as a
// typed NULL.
QVariant nulo()
{
    return QVariant(QMetaType::fromType<int>());
}

QVariant opcional(const std::optional<int> &v)
{
    return v ? QVariant(*v) : nulo();
}

// Inserts when the code is 0, otherwise updates; `codigo` returns the code used. The goal is taken
// by value because the merchandise of a general goal is cleared in the copy. Expects the checks of
// confereNoBanco to have passed in the same transaction.
void gravaLinha(db::Database &db, const ContextoMeta &ctx, TipoMetaVenda tipo, MetaVenda m,
                const QString &tipoMeta, int &codigo)
{
    const Especie &e = especie(tipo);
    const QString tabela = QString::fromUtf16(e.tabela);
    const QDateTime agora = db::DataHoraServidor(db);
    // Rounded to the scale of the columns, the same rounding the checks used, so the stored
    // amounts are the ones that were compared with the balance.
    const double rs = ArredondaValor(m.metaRs.value_or(0), 2);
    const double qtd = ArredondaValor(m.metaQtd.value_or(0), 3);
    // leGeral and ExcluiMetaVenda recognise a general goal by its null COD_MERC, so a merchandise
    // left here would hide it from both.
    if (tipoMeta == u"G")
        m.mercadoria.reset();
    // Columns and values are parallel lists: each column added below needs its value at the same
    // position, for the insert and for the update alike.
    QStringList colunas{u"COD_DIV"_s, u"COD_VEND"_s, u"MES_ANO"_s, u"PERIODICIDADE"_s,
                        u"META_RS"_s, u"META_QTD"_s};
    QVariantList valores{m.filial, m.vendedor, m.mesAno.trimmed(), u"M"_s, rs, qtd};
    if (tipo != TipoMetaVenda::Vendedor) {
        colunas << QString::fromUtf16(e.dimensao);
        valores << m.dimensao;
    }
    if (emDoisNiveis(tipo)) {
        colunas << u"COD_MERC"_s << u"TIPO_META"_s << u"DIAS_UTEIS"_s;
        valores << opcional(m.mercadoria) << tipoMeta << opcional(m.diasUteis);
    }
    if (tipo == TipoMetaVenda::Vendedor) {
        colunas << u"META_PEDIDOS"_s << u"META_POSIT"_s << u"DIAS_UTEIS"_s;
        valores << m.metaPedidos.value_or(0) << m.metaPosit.value_or(0) << opcional(m.diasUteis);
    }
    if (m.codigo == 0) {
        // The output is set before the INSERT runs, so it holds a code even when the insert then
        // fails; GravaMetaVenda clears it in that case.
        codigo = app::ProximoCodigo(db, u"COD_META"_s, tabela);
        colunas << u"COD_EMP"_s << u"COD_META"_s << u"USUARIO_CAD"_s << u"DATA_CAD"_s;
        valores << ctx.empresa << codigo << ctx.apelido << agora;
        QStringList marcas;
        for (qsizetype i = 0; i < colunas.size(); ++i)
            marcas << u"?"_s;
        db.exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(tabela, colunas.join(u", "_s),
                                                         marcas.join(u", "_s)),
                valores);
        return;
    }
    codigo = m.codigo;
    colunas << u"USUARIO_ALT"_s << u"DATA_ALT"_s;
    // The last two values belong to the WHERE clause and have no column in the list, so they must
    // stay at the end.
    valores << ctx.apelido << agora << ctx.empresa << codigo;
    // The join puts " = ?, " between the names and the template closes the last one: A and B
    // become "A = ?, B = ?".
    QSqlQuery q = db.exec(u"UPDATE %1 SET %2 = ? WHERE COD_EMP = ? AND COD_META = ?"_s.arg(
                              tabela, colunas.join(u" = ?, "_s)),
                          valores);
    // Nothing updated means that the goal was deleted, or belongs to another company. Throwing
    // here keeps movement types from being written for a goal that is not there.
    if (q.numRowsAffected() != 1)
        throw Error(u"A meta %1 não existe mais nesta empresa."_s.arg(codigo));
}

void insereLink(db::Database &db, TipoMetaVenda tipo, int empresa, int meta, int tipoMovto)
{
    db.exec(u"INSERT INTO %1 (COD_EMP, COD_META, TIPO_MOVTO) VALUES (?, ?, ?)"_s.arg(
                QString::fromUtf16(especie(tipo).links)),
            {empresa, meta, tipoMovto});
}

db::RowSet leLinks(db::Database &db, TipoMetaVenda tipo, int empresa, int meta)
{
    QSqlQuery q = db.exec(u"SELECT COD_EMP, COD_META, TIPO_MOVTO FROM %1 WHERE COD_EMP = ? AND"
                          " COD_META = ? ORDER BY TIPO_MOVTO"_s.arg(
                              QString::fromUtf16(especie(tipo).links)),
                          {empresa, meta});
    return db::RowSet::fromQuery(q);
}

// The list replaces the stored set: types missing from it are removed. Repeated types are written
// once, so 5, 5, 7 gives two rows. Runs in the caller's transaction, so the old set is not lost if
// an insert fails.
void substituiLinks(db::Database &db, TipoMetaVenda tipo, int empresa, int meta,
                    const QList<int> &tipos)
{
    db.exec(u"DELETE FROM %1 WHERE COD_EMP = ? AND COD_META = ?"_s.arg(
                QString::fromUtf16(especie(tipo).links)),
            {empresa, meta});
    QSet<int> feitos;
    for (const int t : tipos)
        if (!feitos.contains(t)) {
            feitos.insert(t);
            insereLink(db, tipo, empresa, meta, t);
        }
}

} // namespace

// The nickname signs USUARIO_CAD and USUARIO_ALT. A user without one in the current company, or
// not registered there, signs with the session's name; either is cut to 40 characters.
ContextoMeta ContextoMetaAtual(db::Database &db)
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    QString apelido = db.scalar(u"SELECT APELIDO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                                " COD_USER = ?"_s,
                                {db::currentCompany(), u.userCode})
                          .toString();
    if (apelido.isEmpty())
        apelido = u.name;
    return ContextoMeta{db::currentCompany(), u.userCode, apelido.left(40)};
}

QString TabelaMeta(TipoMetaVenda tipo)
{
    return QString::fromUtf16(especie(tipo).tabela);
}

QString TabelaTiposMovimentoMeta(TipoMetaVenda tipo)
{
    return QString::fromUtf16(especie(tipo).links);
}

// Empty for the seller goal, which has no dimension; do not paste it into SQL without checking the
// kind.
QString ColunaDimensaoMeta(TipoMetaVenda tipo)
{
    return QString::fromUtf16(especie(tipo).dimensao);
}

int ItemDireitoMeta(TipoMetaVenda tipo)
{
    return especie(tipo).itemDireito;
}

// Seven characters once trimmed, as in "03/2024", the first two a month from 01 to 12. Other
// lengths count as not informed; "13/2024" gets the message for a wrong month.
std::optional<RecusaMeta> ConfereMesAno(const QString &mesAno)
{
    const QString t = mesAno.trimmed();
    if (t.size() != 7)
        return recusa(u"Informe o Mês e Ano."_s, u"MesAno"_s);
    bool ok = false;
    const int mes = t.left(2).toInt(&ok);
    if (!ok || mes < 1 || mes > 12)
        return recusa(u"Informação de Mês incorreta."_s, u"MesAno"_s);
    return std::nullopt;
}

// Empty for kinds without levels. The answer is a preview read without a lock: another station may
// save or delete the general goal meanwhile, so the save works the type out again.
QString DefineTipoMeta(db::Database &db, int empresa, TipoMetaVenda tipo, const MetaVenda &meta)
{
    if (!emDoisNiveis(tipo))
        return QString();
    return leGeral(db, empresa, tipo, meta, false) ? u"M"_s : u"G"_s;
}

// What is left after the amounts in `meta` are taken off, so pass them empty to get the balance
// before this goal. Zeros come back for kinds without levels and for a key without a general goal,
// which therefore do not mean that a balance was used up.
SaldoMeta CalculaSaldoMeta(db::Database &db, int empresa, TipoMetaVenda tipo,
                           const MetaVenda &meta)
{
    if (!emDoisNiveis(tipo))
        return {};
    const std::optional<Geral> geral = leGeral(db, empresa, tipo, meta, false);
    if (!geral)
        return {};
    const auto [rs, qtd] = saldo(db, empresa, tipo, meta, *geral);
    return SaldoMeta{double(rs) / 100.0, double(qtd) / 1000.0};
}

QString MensagemSemSaldoMeta()
{
    return u"Não há saldo de meta disponível para cadastro com estes parâmetros!"_s;
}

GravacaoMeta GravaMetaVenda(db::Database &db, const ContextoMeta &ctx, TipoMetaVenda tipo,
                            const MetaVenda &meta)
{
    // Adding and changing are separate rights, chosen by the code: 0 is a new goal.
    app::exigeDireito(db, ctx.empresa, ctx.usuario, u"Vendas"_s, kMenuMetas, especie(tipo).itemDireito,
                      meta.codigo == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    GravacaoMeta g;
    if ((g.recusa = confereCampos(db, ctx.empresa, tipo, meta)))
        return g;
    // The block may run more than once, so each attempt starts from an empty result; otherwise a
    // refusal or code from an abandoned attempt could reach the caller. Each refusal leaves before
    // the commit, so nothing of it is kept.
    db::runWithRetries(db, [&] {
        g = GravacaoMeta{};
        db::Transaction tx(db);
        if ((g.recusa = confereNoBanco(db, ctx.empresa, tipo, meta, g.tipoMeta)))
            return;
        // confereNoBanco cannot lock a row that does not exist yet, so two stations may both find
        // a new key free. The table's unique key then stops the second one, and that error is
        // turned into the same kind of refusal; other errors go on to the caller.
        try {
            db::Savepoint sp(db);
            gravaLinha(db, ctx, tipo, meta, g.tipoMeta, g.codigo);
            sp.release();
        } catch (const std::exception &e) {
            if (!db::isUniqueViolation(e))
                throw;
            // Another workstation saved the same key a moment ago.
            const QString nome = QString::fromUtf16(especie(tipo).nome);
            g.recusa = recusa(
                g.tipoMeta == u"G"
                    ? u"Já existe Meta cadastrada para mesma Filial/Vendedor/%1/Mês e Ano do tipo"
                      " Geral."_s.arg(nome)
                    : u"Já existe Meta cadastrada para mesma Filial/Vendedor/%1/Mercadoria/Mês e"
                      " Ano."_s.arg(nome),
                u"Filial"_s);
            if (!emDoisNiveis(tipo))
                g.recusa->mensagem = tipo == TipoMetaVenda::Produto
                                         ? u"Já existe Meta cadastrada para mesma Filial/Vendedor"
                                           "/Produto/Mes e Ano."_s
                                         : u"Já existe Meta cadastrada para mesma Filial/Vendedor"
                                           "/Mes e Ano."_s;
            return;
        }
        // Only now is the code of a new goal known. Goal and movement types share one commit, so
        // neither is stored without the other.
        substituiLinks(db, tipo, ctx.empresa, g.codigo, meta.tiposMovimento);
        tx.commit();
    });
    // The code may have been set before the refusal; the caller must not take it for a saved goal.
    if (g.recusa)
        g.codigo = 0;
    return g;
}

std::optional<RecusaMeta> ExcluiMetaVenda(db::Database &db, const ContextoMeta &ctx,
                                          TipoMetaVenda tipo, int codigo)
{
    app::exigeDireito(db, ctx.empresa, ctx.usuario, u"Vendas"_s, kMenuMetas, especie(tipo).itemDireito,
                      app::Direito::Excluir);
    const Especie &e = especie(tipo);
    const QString tabela = QString::fromUtf16(e.tabela);
    std::optional<RecusaMeta> r;
    db::runWithRetries(db, [&] {
        r.reset();
        db::Transaction tx(db);
        // A per-merchandise goal being added locks this same row before it reads the balance.
        QSqlQuery meta = db::lockRows(
            db,
            emDoisNiveis(tipo)
                ? u"SELECT COD_DIV, COD_VEND, %1, MES_ANO, COD_MERC FROM %2 WHERE COD_EMP = ?"
                  " AND COD_META = ?"_s.arg(QString::fromUtf16(e.dimensao), tabela)
                : u"SELECT COD_META FROM %1 WHERE COD_EMP = ? AND COD_META = ?"_s.arg(tabela),
            {ctx.empresa, codigo});
        // A goal already gone is not a refusal: the result is empty, the same as after a deletion.
        if (!meta.next())
            return;
        // A null merchandise marks the general goal. The key is rebuilt from the stored row to
        // look for goals that split it; without their general goal these would have no balance to
        // be measured against. The short circuit matters, as the other kinds select a single
        // column.
        if (emDoisNiveis(tipo) && meta.value(4).isNull()) {
            MetaVenda m;
            m.filial = meta.value(0).toInt();
            m.vendedor = meta.value(1).toInt();
            m.dimensao = meta.value(2).toInt();
            m.mesAno = meta.value(3).toString();
            if (!db.scalar(u"SELECT COD_META FROM %1 WHERE %2 AND COD_MERC IS NOT NULL"_s.arg(
                               tabela, condicaoChave(tipo)),
                           valoresChave(ctx.empresa, m))
                     .isNull()) {
                r = recusa(u"Esta meta geral possui metas por mercadoria cadastradas. Exclua"
                           " primeiro as metas por mercadoria."_s,
                           u"Mercadoria"_s);
                return;
            }
        }
        // The movement types go first, so that no link is left pointing at a removed goal.
        db.exec(u"DELETE FROM %1 WHERE COD_EMP = ? AND COD_META = ?"_s.arg(
                    QString::fromUtf16(e.links)),
                {ctx.empresa, codigo});
        db.exec(u"DELETE FROM %1 WHERE COD_EMP = ? AND COD_META = ?"_s.arg(tabela),
                {ctx.empresa, codigo});
        tx.commit();
    });
    return r;
}

ConsultaMetas ListaMetasVenda(TipoMetaVenda tipo, int empresa)
{
    const Especie &e = especie(tipo);
    QString sql = u"SELECT M.*, VD.NOME AS VENDEDOR"_s;
    // Left joins keep a goal in the list when its seller, product, maker, class or merchandise is
    // no longer registered; the name just comes empty.
    QString juncoes = u" LEFT JOIN VD_VENDEDOR VD ON VD.COD_EMP = M.COD_EMP AND"
                      " VD.COD_VEND = M.COD_VEND"_s;
    switch (tipo) {
    case TipoMetaVenda::Produto:
        sql += u", P.DESCRICAO AS PRODUTO"_s;
        juncoes += u" LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = M.COD_EMP AND"
                   " P.COD_PROD = M.COD_PROD"_s;
        break;
    case TipoMetaVenda::Fabricante:
        sql += u", F.DESCRICAO AS FABRICANTE, G.DESCRICAO AS MERCADORIA"_s;
        juncoes += u" LEFT JOIN CE_FABRICANTE F ON F.COD_EMP = M.COD_EMP AND"
                   " F.COD_FABRIC = M.COD_FABRIC"_s;
        break;
    case TipoMetaVenda::Classe:
        sql += u", C.DESCRICAO AS CLASSE, G.DESCRICAO AS MERCADORIA"_s;
        juncoes += u" LEFT JOIN CE_CLASSES C ON C.COD_EMP = M.COD_EMP AND"
                   " C.COD_CLASSES = M.COD_CLASSE"_s;
        break;
    case TipoMetaVenda::Vendedor:
        break;
    }
    if (emDoisNiveis(tipo))
        juncoes += u" LEFT JOIN CE_GRUPOS G ON G.COD_EMP = M.COD_EMP AND"
                   " G.COD_GRUPO = M.COD_MERC"_s;
    // As the registers always listed them: by the period's text, so 12/2023 comes above 01/2024.
    return ConsultaMetas{sql + u" FROM %1 M"_s.arg(QString::fromUtf16(e.tabela)) + juncoes +
                             u" WHERE M.COD_EMP = ? ORDER BY M.MES_ANO DESC, M.COD_META"_s,
                         {empresa}};
}

ConsultaMetas PesquisaMetasVenda(TipoMetaVenda tipo, int empresa, int opcao, const QString &texto,
                                 bool semelhanca, bool todos)
{
    ConsultaMetas c = ListaMetasVenda(tipo, empresa);
    if (todos)
        return c;
    // In the same order as the table in especie, and with the aliases joined by ListaMetasVenda.
    // For seller goals the description is the seller's name, so options 0 and 1 search the same
    // column.
    const char16_t *descricoes[] = {u"P.DESCRICAO", u"F.DESCRICAO", u"C.DESCRICAO", u"VD.NOME"};
    const QString coluna = opcao == 0   ? u"VD.NOME"_s
                           : opcao == 1 ? QString::fromUtf16(descricoes[int(tipo)])
                                        : u"M.MES_ANO"_s;
    // The filter has to come before the ordering, so the list's ordering is cut off and written
    // again below. This relies on " ORDER BY" appearing once in the list's SQL, at its end.
    c.sql.truncate(c.sql.indexOf(u" ORDER BY"_s));
    c.sql += u" AND "_s + coluna + (semelhanca ? db::likeOperator() : u" = ?"_s);
    // One value is added in both modes, as both comparisons take a single placeholder. Without
    // `semelhanca` the text must match the column exactly.
    c.params << (semelhanca ? db::likeContains(texto) : texto);
    c.sql += opcao == 2 ? u" ORDER BY M.MES_ANO DESC, M.COD_META"_s
                        : u" ORDER BY %1, M.MES_ANO DESC, M.COD_META"_s.arg(coluna);
    return c;
}

// Only active types are offered; the code breaks ties between equal descriptions, so the order is
// stable.
QList<TipoMovimentoMeta> TiposMovimentoMeta(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT COD_TIPO_OP, DESCRICAO FROM VD_TIPOMOVTO WHERE COD_EMP = ? AND"
                          " ATIVO = 'S' ORDER BY DESCRICAO, COD_TIPO_OP"_s,
                          {empresa});
    QList<TipoMovimentoMeta> tipos;
    while (q.next())
        tipos << TipoMovimentoMeta{q.value(0).toInt(), q.value(1).toString()};
    return tipos;
}

db::RowSet PRC_ERP_CONS_META_VEND_TIPO_MOVTO(db::Database &db, int PCOD_EMP, int PCOD_META)
{
    return leLinks(db, TipoMetaVenda::Vendedor, PCOD_EMP, PCOD_META);
}

db::RowSet PRC_ERP_CONS_META_VENDPROD_TIPO_MOVTO(db::Database &db, int PCOD_EMP, int PCOD_META)
{
    return leLinks(db, TipoMetaVenda::Produto, PCOD_EMP, PCOD_META);
}

db::RowSet PRC_ERP_CONS_META_VENDFABRIC_TIPO_MOVTO(db::Database &db, int PCOD_EMP, int PCOD_META)
{
    return leLinks(db, TipoMetaVenda::Fabricante, PCOD_EMP, PCOD_META);
}

db::RowSet PRC_ERP_CONS_META_VENDCLASSE_TIPO_MOVTO(db::Database &db, int PCOD_EMP, int PCOD_META)
{
    return leLinks(db, TipoMetaVenda::Classe, PCOD_EMP, PCOD_META);
}

// Adds one link and keeps those already stored, unlike the save, which replaces the set. The same
// holds for the three routines below.
void SP_ERP_INSERT_VD_META_VEND_TIPO_MOVTO(db::Database &db, int PCOD_EMP, int PCOD_META,
                                           int PTIPO_MOVTO)
{
    insereLink(db, TipoMetaVenda::Vendedor, PCOD_EMP, PCOD_META, PTIPO_MOVTO);
}

void SP_ERP_INSERT_VD_META_VENDPROD_TIPO_MOVTO(db::Database &db, int PCOD_EMP, int PCOD_META,
                                               int PTIPO_MOVTO)
{
    insereLink(db, TipoMetaVenda::Produto, PCOD_EMP, PCOD_META, PTIPO_MOVTO);
}

void SP_ERP_INSERT_VD_META_VENDFABRIC_TIPO_MOVTO(db::Database &db, int PCOD_EMP, int PCOD_META,
                                                 int PTIPO_MOVTO)
{
    insereLink(db, TipoMetaVenda::Fabricante, PCOD_EMP, PCOD_META, PTIPO_MOVTO);
}

void SP_ERP_INSERT_VD_META_VENDCLASSE_TIPO_MOVTO(db::Database &db, int PCOD_EMP, int PCOD_META,
                                                 int PTIPO_MOVTO)
{
    insereLink(db, TipoMetaVenda::Classe, PCOD_EMP, PCOD_META, PTIPO_MOVTO);
}

// Inserts a copy of a goal under a code chosen by the caller. Type 0, 1 or 2 is product, maker or
// class; 3, the seller goal, is refused because it has no dimension column. PCOD_PROD carries the
// maker or class code for types 1 and 2. Problems are thrown and not returned as RecusaMeta.
void SP_ERP_INSERT_METAVENDPROD(db::Database &db, const SP_ERP_INSERT_METAVENDPROD_Params &p)
{
    if (p.PTIPO_META < 0 || p.PTIPO_META > 2)
        throw Error(u"Tipo de meta inválido: %1."_s.arg(p.PTIPO_META));
    const auto tipo = TipoMetaVenda(p.PTIPO_META);
    const Especie &e = especie(tipo);
    if (auto r = confereTamanhos(p.PMETA_RS, p.PMETA_QTD))
        throw Error(r->mensagem);
    db::Transaction tx(db);
    QStringList colunas{u"COD_EMP"_s, u"COD_DIV"_s,       u"COD_META"_s, u"COD_VEND"_s,
                        QString::fromUtf16(e.dimensao), u"META_RS"_s, u"META_QTD"_s,
                        u"MES_ANO"_s, u"PERIODICIDADE"_s, u"USUARIO_CAD"_s, u"DATA_CAD"_s};
    QVariantList valores{p.PCOD_EMP,
                         p.PCOD_DIV,
                         p.PCOD_META,
                         p.PCOD_VEND,
                         p.PCOD_PROD,
                         ArredondaValor(p.PMETA_RS, 2),
                         ArredondaValor(p.PMETA_QTD, 3),
                         p.PMES_ANO.trimmed(),
                         u"M"_s,
                         p.PUSUARIO_CAD,
                         p.PDATA_CAD};
    if (emDoisNiveis(tipo)) {
        colunas << u"COD_MERC"_s << u"DIAS_UTEIS"_s << u"TIPO_META"_s;
        // Without an explicit level, the merchandise decides: present gives "M", absent gives "G".
        valores << opcional(p.PCOD_MERC) << opcional(p.PDIAS_UTEIS)
                << (p.PTIPO_META_GM.isEmpty() ? (p.PCOD_MERC ? u"M"_s : u"G"_s)
                                              : p.PTIPO_META_GM);
    }
    QStringList marcas;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        marcas << u"?"_s;
    db.exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(QString::fromUtf16(e.tabela),
                                                     colunas.join(u", "_s), marcas.join(u", "_s)),
            valores);
    // The copy covers the movement types its base goal covers.
    db.exec(u"INSERT INTO %1 (COD_EMP, COD_META, TIPO_MOVTO) SELECT COD_EMP, ?, TIPO_MOVTO"
            " FROM %1 WHERE COD_EMP = ? AND COD_META = ?"_s.arg(QString::fromUtf16(e.links)),
            {p.PCOD_META, p.PCOD_EMP, p.PCOD_META_BASE});
    tx.commit();
}

} // namespace tarvo::commissions
