/*
 * Keeps a seller's commission rules by discount range: validates, saves, deletes, loads and
 * searches them. A rule is a header row with a validity period plus numbered range rows, written
 * together in one transaction. Amounts and percentages are held as whole hundredths in memory and
 * turned into decimals only at the database. Saving takes a lock per seller before validating,
 * since the overlap check is only reliable while no other save for that seller can run.
 */
#include "commissions/comissao_desconto.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <cmath>

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

namespace {

QDateTime meiaNoite(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

bool dentro(qint64 v, const FaixaDesconto &f)
{
    return *f.de <= v && v <= *f.ate;
}

// Tells whether two ranges share a value, with both ends included. Testing the ends both ways
// catches a range lying inside the other: for 1000–2000 and 1200–1500, neither end of the first is
// in the second, but 1200 is in the first. All four ends must be set, which ValidaFaixaDesconto()
// checks beforehand.
bool concorrem(const FaixaDesconto &a, const FaixaDesconto &b)
{
    return dentro(*a.de, b) || dentro(*a.ate, b) || dentro(*b.de, a) || dentro(*b.ate, a);
}

// Whole hundredths to the decimal stored in the database: 1050 becomes 10.5, and an unset value
// becomes null.
QVariant centavos(const std::optional<qint64> &v)
{
    return v ? QVariant(double(*v) / 100.0) : QVariant();
}

std::optional<qint64> deCentavos(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    // Rounding is needed because a decimal is rarely exact in binary: 1.15 times 100 comes out
    // just below 115, and plain truncation would give 114.
    return std::llround(v.toDouble() * 100.0);
}

} // namespace

// Returns the first problem found, or nothing when the range is good. The presence checks come
// first, as the comparison reads both ends. Equal ends are accepted, so a range may cover a single
// value.
std::optional<QString> ValidaFaixaDesconto(const FaixaDesconto &faixa)
{
    if (!faixa.de)
        return u"Informe o valor inicial."_s;
    if (!faixa.ate)
        return u"Informe o valor final."_s;
    if (!faixa.comissao)
        return u"Informe o valor percentual de comissão!"_s;
    if (*faixa.ate < *faixa.de)
        return u"Valor inicial maior que o final!"_s;
    return std::nullopt;
}

// Returns the first refusal, with its message, kind and the field concerned, or nothing when the
// rule may be saved. The cheap checks run before the query, and each range is checked alone before
// the ranges are compared with each other.
std::optional<RecusaComissao> ValidaComissaoDesc(db::Database &db, int company,
                                                 const RegraDesconto &regra,
                                                 const QList<FaixaDesconto> &faixas)
{
    if (regra.de > regra.ate)
        return RecusaComissao{u"Data Inicial maior que data final!"_s, u"E"_s, u"DE"_s};
    if (regra.vendedor <= 0)
        return RecusaComissao{u"Informe o vendedor!"_s, u"I"_s, u"COD_VEND"_s};
    if (faixas.isEmpty())
        return RecusaComissao{u"Não foi informada nenhuma faixa de desconto."_s, u"I"_s,
                              u"btnNovo"_s};
    for (const FaixaDesconto &f : faixas)
        if (auto m = ValidaFaixaDesconto(f))
            return RecusaComissao{*m, u"I"_s, u"FAIXAS"_s};
    // Two periods overlap when each starts no later than the other ends. The upper bound is the
    // midnight after the last day, so a rule starting on that day still counts. For a rule from 10
    // to 20 January, a stored one starting on the 20th clashes (20 is before 21), and one starting
    // on the 21st does not.
    QString sql = u"SELECT COUNT(*) FROM VD_COMISSAO_VENDDESC WHERE COD_EMP = ? AND COD_VEND = ?"
                  " AND DT_VIG_INI < ? AND DT_VIG_FIM >= ?"_s;
    QVariantList params{company, regra.vendedor, meiaNoite(regra.ate.addDays(1)),
                        meiaNoite(regra.de)};
    // A rule being edited must not clash with its own stored row.
    if (regra.codigo) {
        sql += u" AND COD_COM <> ?"_s;
        params << *regra.codigo;
    }
    if (db.scalar(sql, params).toInt() > 0)
        return RecusaComissao{u"Já existe cadastro para vendedor o qual concorre o período de"
                              " vigência do registro."_s,
                              u"I"_s, u"DE"_s};
    if (faixas.size() == 1) {
        if (*faixas[0].ate < *faixas[0].de)
            return RecusaComissao{u"Valor inicial maior que valor final em faixa de desconto"
                                  " informada."_s,
                                  u"I"_s, u"FAIXAS"_s};
        return std::nullopt;
    }
    // Touching ranges (5,00 and 5,00) clash, as the register always refused them.
    for (qsizetype i = 0; i < faixas.size(); ++i)
        for (qsizetype j = i + 1; j < faixas.size(); ++j)
            if (concorrem(faixas[i], faixas[j]))
                return RecusaComissao{u"Existem valores concorrentes em relação aos valores de"
                                      " faixa de desconto informados."_s,
                                      u"E"_s, u"FAIXAS"_s};
    return std::nullopt;
}

namespace {

// Replaces the rule's ranges as a whole and numbers them from 1 in list order, which is the order
// CarregaFaixasDesconto() reads them back in. The rule must already have its code, and the caller
// must hold a transaction, or a failure halfway would lose the old ranges.
void gravaFaixasDesconto(db::Database &db, int company, const RegraDesconto &regra,
                         const QList<FaixaDesconto> &faixas)
{
    // A changed seller takes the rule's ranges along: they are keyed by the seller too.
    db.write(u"DELETE FROM VD_COMISSAO_VENDDESC_ITEM WHERE COD_EMP = ? AND COD_COM = ?"_s,
             {company, *regra.codigo});
    int item = 0;
    for (const FaixaDesconto &f : faixas)
        db.write(u"INSERT INTO VD_COMISSAO_VENDDESC_ITEM (COD_EMP, COD_COM, COD_VEND, COD_COM_IT,"
                 " VR_INI, VR_FIM, PERC_COM) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                 {company, *regra.codigo, regra.vendedor, ++item, centavos(f.de), centavos(f.ate),
                  centavos(f.comissao)});
}

} // namespace

// Inserts the rule when it has no code, otherwise updates it. A refusal is returned and nothing is
// written; database errors and a rule deleted meanwhile come out as exceptions. On success the
// caller's rule holds its code.
std::optional<RecusaComissao> SalvaComissaoDesc(db::Database &db, const ContextoComissao &ctx,
                                                RegraDesconto &regra,
                                                const QList<FaixaDesconto> &faixas)
{
    std::optional<RecusaComissao> recusa;
    const std::optional<int> codigoAntes = regra.codigo;
    // A failed save leaves the caller's rule as it was, without the code it drew.
    struct Restaura {
        RegraDesconto &r;
        std::optional<int> antes;
        bool feito = false;
        ~Restaura()
        {
            if (!feito)
                r.codigo = antes;
        }
    } restaura{regra, codigoAntes};
    db::runWithRetries(db, [&] {
        // The block may run more than once. Without this reset, a retry after a failed insert
        // would see the code drawn the first time and try to update a row that was never
        // committed.
        regra.codigo = codigoAntes;
        db::Transaction tx(db);
        // One save per seller at a time, so two overlapping rules cannot both pass the check.
        db::lockCounter(db, u"VD_COMISSAO_VENDDESC"_s,
                        QString::number(ctx.company) + u"/"_s + QString::number(regra.vendedor));
        recusa = ValidaComissaoDesc(db, ctx.company, regra, faixas);
        if (recusa)
            return;
        const QDateTime agora = db::DataHoraServidor(db);
        if (!regra.codigo) {
            regra.codigo = app::ProximoCodigo(db, u"COD_COM"_s, u"VD_COMISSAO_VENDDESC"_s);
            // No row updated means the rule no longer exists. Throwing here stops its ranges from
            // being written without a header.
            db.write(u"INSERT INTO VD_COMISSAO_VENDDESC (COD_EMP, COD_COM, COD_VEND, DT_VIG_INI,"
                     " DT_VIG_FIM, USUARIO_CAD, DT_HR_CAD) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                     {ctx.company, *regra.codigo, regra.vendedor, meiaNoite(regra.de),
                      meiaNoite(regra.ate), ctx.apelido, agora});
        } else if (db.write(u"UPDATE VD_COMISSAO_VENDDESC SET COD_VEND = ?, DT_VIG_INI = ?,"
                            " DT_VIG_FIM = ?, USUARIO_ALT = ?, DT_HR_ALT = ? WHERE COD_EMP = ?"
                            " AND COD_COM = ?"_s,
                            {regra.vendedor, meiaNoite(regra.de), meiaNoite(regra.ate),
                             ctx.apelido, agora, ctx.company, *regra.codigo}) == 0) {
            throw Error(u"O registro foi excluído por outro usuário."_s);
        }
        gravaFaixasDesconto(db, ctx.company, regra, faixas);
        tx.commit();
    });
    // A refusal also counts as not saved. When an exception leaves the function, this line is not
    // reached and the flag stays false.
    restaura.feito = !recusa;
    return recusa;
}

// Deletes the ranges and the header in one transaction, so neither is left without the other. A
// code that does not exist is not treated as an error.
void ExcluiComissaoDesc(db::Database &db, const ContextoComissao &ctx, int codigo)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        db.write(u"DELETE FROM VD_COMISSAO_VENDDESC_ITEM WHERE COD_EMP = ? AND COD_COM = ?"_s,
                 {ctx.company, codigo});
        db.write(u"DELETE FROM VD_COMISSAO_VENDDESC WHERE COD_EMP = ? AND COD_COM = ?"_s,
                 {ctx.company, codigo});
        tx.commit();
    });
}

// The join also matches the seller, so ranges stored under a seller other than the header's are
// left out.
QList<FaixaDesconto> CarregaFaixasDesconto(db::Database &db, int company, int codigo)
{
    QList<FaixaDesconto> faixas;
    QSqlQuery q = db.exec(u"SELECT I.VR_INI, I.VR_FIM, I.PERC_COM FROM VD_COMISSAO_VENDDESC_ITEM I"
                          " JOIN VD_COMISSAO_VENDDESC C ON C.COD_EMP = I.COD_EMP AND C.COD_COM ="
                          " I.COD_COM AND C.COD_VEND = I.COD_VEND WHERE I.COD_EMP = ? AND"
                          " I.COD_COM = ? ORDER BY I.COD_COM_IT"_s,
                          {company, codigo});
    while (q.next())
        faixas << FaixaDesconto{deCentavos(q.value(0)), deCentavos(q.value(1)),
                                deCentavos(q.value(2))};
    return faixas;
}

// Blank text lists all the company's rules; otherwise the seller's name must contain the text or
// equal it, ignoring case. The left join keeps rules whose seller has no register row, but a name
// filter drops them, as their name is null.
db::RowSet PesquisaComissaoDesc(db::Database &db, int company, const QString &texto,
                                bool semelhanca)
{
    QString sql = u"SELECT C.COD_EMP, C.COD_COM, C.COD_VEND, V.NOME, C.DT_VIG_INI, C.DT_VIG_FIM,"
                  " C.USUARIO_CAD, C.DT_HR_CAD, C.USUARIO_ALT, C.DT_HR_ALT"
                  " FROM VD_COMISSAO_VENDDESC C LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = C.COD_EMP"
                  " AND V.COD_VEND = C.COD_VEND WHERE C.COD_EMP = ?"_s;
    QVariantList params{company};
    if (!texto.trimmed().isEmpty()) {
        if (semelhanca) {
            sql += u" AND UPPER(V.NOME)"_s + db::likeOperator();
            params << db::likeContains(texto.toUpper());
        } else {
            sql += u" AND UPPER(V.NOME) = ?"_s;
            params << texto.toUpper();
        }
    }
    sql += u" ORDER BY V.NOME, C.COD_COM"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::commissions
