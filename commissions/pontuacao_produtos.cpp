/*
 * Keeps the points a product is worth per unit, per conversion factor and per packing standard,
 * and turns order items into point totals. Points rows are read and written by COD_PROD alone; the
 * company only selects the CE_PRODUTOS row that supplies the description and quantities. Saving
 * checks those quantities first and then writes in a retried transaction, handing refusals back as
 * values. The searches build their SQL piece by piece, so every placeholder added must get its
 * parameter in the same order. The period report does its arithmetic here, row by row, rather than
 * in SQL.
 */
#include "commissions/pontuacao_produtos.h"

#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <algorithm>
#include <map>

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

std::optional<RecusaComissao> SalvaPontuacaoProduto(db::Database &db, const ContextoComissao &ctx,
                                                    const PontuacaoProduto &p)
{
    // Tests whether a value was given, not its size: an explicit 0 counts as given and passes.
    if (!p.unidade && !p.fator && !p.padrao)
        return RecusaComissao{u"Obrigatório definir ao menos uma das pontuações: Unidade, Fator"
                              " de Conversão ou Padrão de Encaixotamento."_s,
                              u"E"_s, u"PONTOS_UNID"_s};
    QSqlQuery q = db.exec(u"SELECT FATOR, PE_QTD FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                          " COD_PROD = ?"_s,
                          {ctx.company, p.produto});
    const bool existe = q.next();
    const QString verifique =
        u" Verifique o cadastro de produtos antes de atribuir uma pontuação para o mesmo."_s;
    if (p.unidade && !existe)
        return RecusaComissao{u"Quantidade unitária inválida."_s + verifique, u"I"_s,
                              u"PONTOS_UNID"_s};
    // `!existe` comes first because the query stands on no row when the product is missing, so its
    // values may only be read after that test. A null or zero FATOR is refused, since the report
    // divides by it.
    if (p.fator && (!existe || q.value(0).isNull() || q.value(0).toDouble() == 0))
        return RecusaComissao{u"Quantidade do fator de conversão inválida."_s + verifique, u"I"_s,
                              u"PONTOS_FATOR"_s};
    if (p.padrao && (!existe || q.value(1).isNull() || q.value(1).toDouble() == 0))
        return RecusaComissao{u"Quantidade do padrão de encaixotamento inválida."_s + verifique,
                              u"I"_s, u"PONTOS_PE"_s};
    // Both quantities have been read by now, so the query is closed before the transaction begins.
    q.finish();
    std::optional<RecusaComissao> recusa;
    db::runWithRetries(db, [&] {
        // The lambda can run more than once, so a refusal left by an earlier attempt is cleared
        // before each new one.
        recusa.reset();
        db::Transaction tx(db);
        if (!p.novo) {
            db.write(u"UPDATE VD_PONTUACAOPRODUTOS SET PONTOS_UNID = ?, PONTOS_FATOR = ?,"
                     " PONTOS_PE = ? WHERE COD_PROD = ?"_s,
                     {p.unidade.value_or(0), p.fator.value_or(0), p.padrao.value_or(0),
                      p.produto});
        } else if (db.scalar(u"SELECT COUNT(*) FROM VD_PONTUACAOPRODUTOS WHERE COD_PROD = ?"_s,
                             {p.produto})
                       .toInt() > 0) {
            // The refusal leaves the lambda before tx.commit(), with nothing written; the count
            // runs in the same transaction as the insert it guards.
            recusa = RecusaComissao{u"Produto já está cadastrado! Inclusão não permitida!"_s,
                                    u"I"_s, u"COD_PROD"_s};
            return;
        } else {
            QString colunas = u"COD_PROD"_s, marcas = u"?"_s;
            QVariantList valores{p.produto};
            // Adds column, marker and value together, so the three lists stay aligned. With only
            // unit and packing points given, the insert names COD_PROD, PONTOS_UNID and PONTOS_PE,
            // has three markers and binds three values.
            auto junta = [&](const char *coluna, const std::optional<double> &v) {
                if (!v)
                    return;
                colunas += u", "_s + QLatin1String(coluna);
                marcas += u", ?"_s;
                valores << *v;
            };
            junta("PONTOS_UNID", p.unidade);
            junta("PONTOS_FATOR", p.fator);
            junta("PONTOS_PE", p.padrao);
            db.write(u"INSERT INTO VD_PONTUACAOPRODUTOS ("_s + colunas + u") VALUES ("_s + marcas +
                         u")"_s,
                     valores);
        }
        tx.commit();
    });
    return recusa;
}

void ExcluiPontuacaoProduto(db::Database &db, int produto)
{
    db.write(u"DELETE FROM VD_PONTUACAOPRODUTOS WHERE COD_PROD = ?"_s, {produto});
}

std::optional<db::RowSet> ProdutoPontuacao(db::Database &db, int company, int produto)
{
    QSqlQuery q = db.exec(u"SELECT DESCRICAO, UNID, FATOR, FATORUN, PE_QTD, PE_UNID FROM"
                          " CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                          {company, produto});
    db::RowSet r = db::RowSet::fromQuery(q);
    if (r.isEmpty())
        return std::nullopt;
    return r;
}

db::RowSet PesquisaPontuacaoProdutos(db::Database &db, int company, PesquisaPontuacao opcao,
                                     const QString &texto, bool semelhanca)
{
    QString sql = u"SELECT S.COD_PROD, P.DESCRICAO, 1 AS QTD, P.UNID, S.PONTOS_UNID, P.FATOR,"
                  " P.FATORUN, S.PONTOS_FATOR, P.PE_QTD, P.PE_UNID, S.PONTOS_PE"
                  " FROM VD_PONTUACAOPRODUTOS S JOIN CE_PRODUTOS P ON P.COD_EMP = ? AND"
                  " P.COD_PROD = S.COD_PROD"_s;
    QVariantList params{company};
    // Searches several numeric columns for one text, joined by OR. Each column gets its own
    // placeholder and its own copy of the value, after the company already bound in the join.
    auto numeros = [&](const QStringList &colunas) {
        QStringList partes;
        if (semelhanca) {
            for (const QString &c : colunas) {
                partes << u"CAST("_s + c + u" AS VARCHAR(30))"_s + db::likeOperator();
                // The typed decimal comma becomes a point to match the number cast to text: "2,5"
                // is searched as "2.5" and also finds 12.5.
                params << db::likeContains(texto.trimmed().replace(u',', u'.'));
            }
        } else {
            // Text that is no number binds null, and a comparison with null matches no row, so the
            // search comes back empty instead of failing.
            const std::optional<double> v = ValorDigitado(texto);
            for (const QString &c : colunas) {
                partes << c + u" = ?"_s;
                params << (v ? QVariant(*v) : QVariant());
            }
        }
        sql += u" WHERE ("_s + partes.join(u" OR "_s) + u")"_s;
    };
    switch (opcao) {
    case PesquisaPontuacao::Todos:
        break;
    case PesquisaPontuacao::Produto:
        // Both sides are upper-cased, so the search ignores case whether it compares the whole
        // description or a part of it.
        sql += semelhanca ? u" WHERE UPPER(P.DESCRICAO)"_s + db::likeOperator()
                          : u" WHERE UPPER(P.DESCRICAO) = ?"_s;
        params << (semelhanca ? db::likeContains(texto.toUpper()) : texto.toUpper());
        break;
    case PesquisaPontuacao::Pontuacao:
        numeros({u"S.PONTOS_UNID"_s, u"S.PONTOS_FATOR"_s, u"S.PONTOS_PE"_s});
        break;
    case PesquisaPontuacao::Quantidade:
        numeros({u"P.FATOR"_s, u"P.PE_QTD"_s});
        break;
    }
    sql += u" ORDER BY P.DESCRICAO"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

db::RowSet SP_ERP_PONTUACAO_PRODUTOS(db::Database &db, const SP_ERP_PONTUACAO_PRODUTOS_Args &a)
{
    QString sql = u"SELECT PR.DESCRICAO, V.NOME, I.QTD, S.PONTOS_UNID, S.PONTOS_FATOR,"
                  " S.PONTOS_PE, PR.FATOR, PR.PE_QTD FROM PV_PEDIDO P"
                  " JOIN PV_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"
                  " JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP AND PR.COD_PROD = "_s +
                  db.dialect().integerCode(u"I.COD_PROD"_s) +
                  u" JOIN VD_PONTUACAOPRODUTOS S ON S.COD_PROD = PR.COD_PROD"
                  " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
                  " WHERE P.COD_EMP = ? AND P.DATA >= ? AND P.DATA < ?"
                  " AND COALESCE(P.SITUACAO, '') <> 'C' AND COALESCE(I.CANCELADO, 'N') <> 'S'"_s;
    // The end is exclusive, at midnight after PDT_FINAL: for a period ending 31/01, an order of
    // 31/01 at 18:00 counts and one of 01/02 at 00:00 does not.
    QVariantList params{a.PCOD_EMP, QDateTime(a.PDT_INICIAL, QTime(0, 0)),
                        QDateTime(a.PDT_FINAL.addDays(1), QTime(0, 0))};
    // The comma operator keeps the condition and its parameter under the same `if`, so neither is
    // added without the other.
    if (a.PCOD_VEND != 0)
        sql += u" AND P.COD_VEND = ?"_s, params << a.PCOD_VEND;
    if (a.PTIPO_MOVTO != 0)
        sql += u" AND P.TIPO_MOVTO = ?"_s, params << a.PTIPO_MOVTO;
    struct Total {
        double unid = 0, fator = 0, pe = 0;
    };
    // The map keeps its keys sorted, which already gives the name order of PORDEM 0.
    std::map<QString, Total> totais;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        Total &t = totais[(a.PTIPOREL == 1 ? q.value(1) : q.value(0)).toString()];
        const double qtd = q.value(2).toDouble();
        t.unid += qtd * q.value(3).toDouble();
        // 30 units with FATOR 12 and PONTOS_FATOR 4 earn 30 / 12 × 4 = 10 points; part packs count
        // in proportion. A null or zero FATOR reads as 0 and adds nothing, which avoids a division
        // by zero.
        if (q.value(6).toDouble() > 0)
            t.fator += qtd / q.value(6).toDouble() * q.value(4).toDouble();
        if (q.value(7).toDouble() > 0)
            t.pe += qtd / q.value(7).toDouble() * q.value(5).toDouble();
    }
    db::RowSet out;
    out.columns = {u"NOME"_s, u"TOTAL_UNID"_s, u"TOTAL_FATOR"_s, u"TOTAL_PE"_s};
    // Rounding happens once, on the finished totals, so fractions of single items are not lost
    // along the way.
    for (const auto &[nome, t] : totais)
        out.rows << QVariantList{nome, ArredondaValor(t.unid, 2), ArredondaValor(t.fator, 2),
                                 ArredondaValor(t.pe, 2)};
    // PORDEM doubles as the column index in out.columns, so the order of those columns matters.
    // All three sorts put the largest first, and the stable sort leaves equal totals in name
    // order.
    if (a.PORDEM >= 1 && a.PORDEM <= 3)
        std::stable_sort(out.rows.begin(), out.rows.end(),
                         [c = a.PORDEM](const QVariantList &x, const QVariantList &y) {
                             return x[c].toDouble() > y[c].toDouble();
                         });
    return out;
}

} // namespace tarvo::commissions
