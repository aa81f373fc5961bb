/*
 * Keeps the company's goal per month in VD_METAEMPRESA and works out the figures around it.
 * SP_ERP_VDCONSFATURAMENTOS gathers the invoicing of the preceding months and FaturamentoMedio
 * averages those rows; the caller hands the average back in MetaEmpresa, and it is stored as
 * given. GravaMetaEmpresa recalculates the goal per period through CalculaMetaPeriodo, so the
 * share stored follows from the goal and the periods saved with it. Input the user can correct
 * comes back as a RecusaMeta, while other failures are thrown.
 */
#include "commissions/metas_empresa.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

namespace {

// NUMERIC(9,2) and NUMERIC(5,2).
constexpr std::int64_t kMaiorMetaCentavos = 999999999;
// Both limits are in cents, so the checks compare whole numbers: 99999 stands for 999.99.
constexpr std::int64_t kMaiorPercentualCentavos = 99999;

// The name under which rights are looked up, shared by saving and deleting so that both ask about
// the same routine.
QString rotina()
{
    return u"Metas da Empresa"_s;
}

} // namespace

db::RowSet SP_ERP_VDCONSFATURAMENTOS(db::Database &db, int PCOD_EMP, int PANO, int PMES)
{
    db::RowSet r;
    r.columns = QStringList{u"MES"_s, u"ANO"_s, u"TOT_PEDIDO"_s, u"TOT_CUSTO"_s,
                            u"TOT_COMISSAO"_s};
    // Month 0 or 13 gives an invalid date, which is refused before any month arithmetic is done on
    // it.
    const QDate mes(PANO, PMES, 1);
    if (!mes.isValid())
        throw Error(u"Informação de Mês incorreta."_s);
    // Counts down to give the oldest month first: for 2/2024 it reads 11/2023, 12/2023 and 1/2024,
    // addMonths crossing the year.
    for (int antes = 3; antes >= 1; --antes) {
        const QDate de = mes.addMonths(-antes);
        // COALESCE: the month's orders by their date, not through the status index as every
        // finalised order of the company.
        QSqlQuery q = db.exec(u"SELECT COUNT(*), SUM(VR_PEDIDO), SUM(VR_CUSTO), SUM(VR_COMISSAO)"
                              " FROM PV_PEDIDO WHERE COD_EMP = ? AND DATA >= ? AND DATA < ? AND"
                              " COALESCE(SITUACAO, '') = 'F'"_s,
                              {PCOD_EMP, QDateTime(de, QTime(0, 0)),
                               QDateTime(de.addMonths(1), QTime(0, 0))});
        // Sums without GROUP BY return a row even when no order matches, so the count is what
        // tells an empty month, which gets no row.
        if (q.next() && q.value(0).toInt() > 0)
            r.rows << QVariantList{de.month(), de.year(), ArredondaValor(q.value(1).toDouble(), 2),
                                   ArredondaValor(q.value(2).toDouble(), 2),
                                   ArredondaValor(q.value(3).toDouble(), 2)};
    }
    return r;
}

double FaturamentoMedio(const db::RowSet &faturamentos)
{
    // Avoids the division by zero when none of the months had orders.
    if (faturamentos.rows.isEmpty())
        return 0;
    // Summed as whole cents so that binary fractions do not add up to a drift.
    std::int64_t centavos = 0;
    for (qsizetype i = 0; i < faturamentos.rows.size(); ++i)
        centavos += EmCentavos(faturamentos.value(i, u"TOT_PEDIDO"_s).toDouble());
    // Divides by the rows present, not by three: 1000.00, 2000.00 and 2000.00 give 1666.67, while
    // two months of 1000.00 and 2000.00 give 1500.00.
    return ArredondaValor(double(centavos) / 100.0 / double(faturamentos.rows.size()), 2);
}

// The periods are checked first, which both sets the order of the messages and keeps the division
// from a 0. A goal of 0 is accepted, with a share of 0; 1000.00 over 3 periods gives 333.33.
MetaPeriodo CalculaMetaPeriodo(const std::optional<double> &meta,
                               const std::optional<int> &periodos)
{
    MetaPeriodo r;
    if (!periodos || *periodos <= 0)
        r.recusa = RecusaMeta{u"Número de períodos deve ser informado !"_s, u"NumPeriodo"_s};
    else if (!meta)
        r.recusa = RecusaMeta{u"Meta Mensal (R$) deve ser informada !"_s, u"Meta"_s};
    else
        r.valor = ArredondaValor(*meta / *periodos, 2);
    return r;
}

std::optional<RecusaMeta> GravaMetaEmpresa(db::Database &db, const ContextoMeta &ctx,
                                           const MetaEmpresa &meta,
                                           const std::optional<std::pair<int, int>> &anterior)
{
    // Whether `anterior` is given decides between the right to change and the right to include,
    // and later between UPDATE and INSERT.
    app::exigeDireitoRotina(db, ctx.empresa, ctx.usuario, u"Vendas"_s, rotina(),
                            anterior ? app::Direito::Alterar : app::Direito::Incluir);
    if (meta.mes < 1 || meta.mes > 12)
        return RecusaMeta{u"Informação de Mês incorreta."_s, u"Mes"_s};
    if (meta.ano < 1900 || meta.ano > 9999)
        return RecusaMeta{u"Informe o Ano."_s, u"Ano"_s};
    // The absolute value limits negative numbers as well; an empty field counts as 0 and passes.
    if (std::llabs(EmCentavos(meta.percCresc.value_or(0))) > kMaiorPercentualCentavos)
        return RecusaMeta{u"O valor de \"% Crescimento estimado\" não cabe no campo (até"
                          " 999,99)."_s,
                          u"PercCresc"_s};
    if (std::llabs(EmCentavos(meta.meta.value_or(0))) > kMaiorMetaCentavos)
        return RecusaMeta{u"O valor de \"Meta (R$)\" não cabe no campo (até 9.999.999,99)."_s,
                          u"Meta"_s};
    // Past this refusal meta.meta and meta.numPeriodo are known to be filled, which the
    // dereferences in the value list below rely on.
    const MetaPeriodo periodo = CalculaMetaPeriodo(meta.meta, meta.numPeriodo);
    if (periodo.recusa)
        return periodo.recusa;
    std::optional<RecusaMeta> recusa;
    db::runWithRetries(db, [&] {
        // The block may run more than once; a refusal left from an earlier attempt must not
        // survive into one that succeeds.
        recusa.reset();
        db::Transaction tx(db);
        // The order matches the first seven placeholders of both statements; each then appends its
        // own key values.
        const QVariantList valores{meta.mes,
                                   meta.ano,
                                   ArredondaValor(meta.percCresc.value_or(0), 2),
                                   ArredondaValor(*meta.meta, 2),
                                   *meta.numPeriodo,
                                   periodo.valor,
                                   ArredondaValor(meta.fatMedio, 2)};
        try {
            // Confines the write to a savepoint, so that a duplicate month is an error of this
            // statement and not of the surrounding transaction.
            db::Savepoint sp(db);
            // The WHERE uses the old month and year while SET writes the new ones, so a goal can
            // be moved to another month.
            if (anterior)
                db.exec(u"UPDATE VD_METAEMPRESA SET MES = ?, ANO = ?, PERC_CRESC = ?, META = ?,"
                        " NUM_PERIODO = ?, META_PERIODO = ?, FAT_MEDIO = ? WHERE COD_EMP = ? AND"
                        " MES = ? AND ANO = ?"_s,
                        QVariantList(valores)
                            << ctx.empresa << anterior->first << anterior->second);
            else
                db.exec(u"INSERT INTO VD_METAEMPRESA (MES, ANO, PERC_CRESC, META, NUM_PERIODO,"
                        " META_PERIODO, FAT_MEDIO, COD_EMP) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                        QVariantList(valores) << ctx.empresa);
            sp.release();
        } catch (const std::exception &e) {
            // Anything but a duplicate goes on to runWithRetries, which could not act on an error
            // swallowed here.
            if (!db::isUniqueViolation(e))
                throw;
            recusa = RecusaMeta{u"Já existe meta cadastrada para este Mês e Ano."_s, u"Mes"_s};
            // Leaves before the commit, as nothing was written.
            return;
        }
        tx.commit();
    });
    return recusa;
}

// Deleting a month that has no goal matches no row and ends without an error.
void ExcluiMetaEmpresa(db::Database &db, const ContextoMeta &ctx, int mes, int ano)
{
    app::exigeDireitoRotina(db, ctx.empresa, ctx.usuario, u"Vendas"_s, rotina(),
                            app::Direito::Excluir);
    db.exec(u"DELETE FROM VD_METAEMPRESA WHERE COD_EMP = ? AND MES = ? AND ANO = ?"_s,
            {ctx.empresa, mes, ano});
}

} // namespace tarvo::commissions
