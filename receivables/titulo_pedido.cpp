/*
 * Turns a sales order into a forecast receivable: reads the order and its parameters, builds the
 * plan of instalments, removes the order's earlier forecast and writes the new title. Tax
 * substitution, freight and expenses are added afterwards by AcrescentaValorTituloPedido, which
 * looks the title up by key and spreads the amount over its stored instalments, so it must run
 * after GravaTituloReceberPedido. GeraTituloReceberPedido opens no transaction of its own around
 * these steps, so removal and rewriting stand or fall together only inside the caller's. Amounts
 * are rounded to cents before they are compared or split.
 */
#include "receivables/titulo_pedido.h"

#include "commercial/payment_terms.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "receivables/tdm_crp.h"

#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace tarvo::receivables {

namespace {

// RemovePrevisaoAnterior and AcrescentaValorTituloPedido find the forecast by these two values and
// not by the tipo and serie of TituloPedido. A title they are to find must be written with the
// same pair.
const QString kTipoTitulo = QStringLiteral("PD");
const QString kSerie = QStringLiteral("0");

double cents(double value)
{
    return ArredondaValor(value, 2);
}

// An order finalised again gets its forecast rewritten, not a duplicate-key failure; once an
// instalment is settled or has a boleto, the forecast is no longer ours to replace.
void RemovePrevisaoAnterior(db::Database &db, const TituloPedido &t)
{
    // The branch is not part of this key, so an earlier forecast is found even if the order has
    // since moved to another branch.
    const QVariantList key{t.company, t.title, kTipoTitulo, kSerie};
    const QString where =
        QStringLiteral(" WHERE COD_EMP = ? AND TITULO = ? AND TIPO = ? AND SERIE = ?");
    // A null SITUACAO counts as open. Any other state than A, a payment date or a boleto on a
    // single instalment is enough to refuse the whole rewrite.
    const int emUso = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CR_PARCELAS") + where +
                                    QStringLiteral(" AND (COALESCE(SITUACAO, 'A') <> 'A' OR "
                                                   "DT_PAGTO IS NOT NULL OR BOLID IS NOT NULL)"),
                                key)
                          .toInt();
    if (emUso > 0)
        throw Error(QStringLiteral("O título a receber %1 do pedido já tem parcelas baixadas ou "
                                   "com boleto emitido e não pode ser refeito.")
                        .arg(t.title));
    // Instalments first, then the title they belong to.
    db.exec(QStringLiteral("DELETE FROM CR_PARCELAS") + where, key);
    db.exec(QStringLiteral("DELETE FROM CR_TITULO") + where, key);
}

// An invalid date is stored as null, and a valid one as midnight of that day.
QVariant dueValue(const QDate &date)
{
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
}

// The boleto message wants the due date as month/day/year.
QString dueText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QString trimmedText(const QVariant &v)
{
    return v.toString().trimmed();
}

// The sales parameters the forecast reads (VD_PARAMETRO has one row).
struct ParametrosVenda {
    QString exibeTributos; // EXIBE_TRIBUTOS_IMP_PED_VDA
    QString calculaST;     // CALC_ST_PEDIDO_VENDA
    QString habDespesa;    // HAB_DESP_PEDVENDA
};

// With no row the three texts stay empty, and the tests against S elsewhere then read as no.
ParametrosVenda leParametrosVenda(db::Database &db)
{
    ParametrosVenda p;
    QSqlQuery q = db.exec(QStringLiteral("SELECT EXIBE_TRIBUTOS_IMP_PED_VDA, CALC_ST_PEDIDO_VENDA, "
                                         "HAB_DESP_PEDVENDA FROM VD_PARAMETRO"));
    if (q.next()) {
        p.exibeTributos = trimmedText(q.value(0));
        p.calculaST = trimmedText(q.value(1));
        p.habDespesa = trimmedText(q.value(2));
    }
    return p;
}

// A field of the order that older callers' datasets may not carry: null then.
QVariant optionalField(db::Dataset &d, const char *name)
{
    // Null turns into 0 or an empty text where the result is used, so an absent freight, expense
    // or GERAUTNF field does not trigger the step that depends on it.
    db::Field *f = d.FindField(QString::fromLatin1(name));
    return f ? f->Value() : QVariant();
}

} // namespace

// The order number is used twice, to sum the order's tax and to find the title that receives it,
// so the title must carry the order's number. The company is the current one of the connection's
// context, not a parameter. The amount is added to what is stored, so a second call adds it again.
void SP_ERP_ATUALIZA_VALORES_ST(db::Database &db, int PCOD_PED, [[maybe_unused]] int PCOD_CLI,
                                int PCOD_FIL)
{
    db::Transaction tx(db);
    const int company = db::currentCompany();
    const int order = PCOD_PED;
    AcrescentaValorTituloPedido(db, company, PCOD_FIL, order,
                                ValorSTPendentePedido(db, company, order));
    tx.commit();
}

// PVR_FRETE is an increase and not the new total: calling this twice raises the title twice.
void PRC_ERP_ATUALIZA_VALORES_FRETE_FIXO(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_PED,
                                         double PVR_FRETE)
{
    db::Transaction tx(db);
    AcrescentaValorTituloPedido(db, PCOD_EMP, PCOD_DIV, PCOD_PED, PVR_FRETE);
    tx.commit();
}

// Gives the cents lost or gained by rounding each commission share to one instalment, so that the
// shares add up to the order's commission. With 10.00 over 33.33, 33.33 and 33.34 % each share
// rounds to 3.33, the sum is 9.99 and the missing 0.01 goes to the given instalment. The
// instalments must be stored already.
void AjustaComissaoTitulo(db::Database &db, int company, int branch, int title, int instalment,
                          const QString &series, const QString &titleType, double orderCommission,
                          double instalmentsCommission, double totalPercentage)
{
    // Compared at the precision they are kept in, so that binary noise never decides.
    const double difference = cents(orderCommission - instalmentsCommission);
    // With no commission or no difference nothing is written, and that includes the title's totals
    // at the end.
    if (cents(orderCommission) == 0 || difference == 0)
        return;
    const QString instalmentKey =
        QStringLiteral("COD_EMP = ? AND COD_DIV = ? AND TITULO = ? AND SERIE = ? AND TIPO = ?");
    // Here the series comes before the type, unlike the other keys of these functions. The list
    // has to follow the text of instalmentKey.
    const QVariantList key{company, branch, title, series, titleType};
    // The sum of the shares is rounded to four places, so binary noise does not keep 100 from
    // being recognised. Three shares of 33.3333 make 99.9999 and take the other path, where the
    // last instalment gets the difference.
    if (ArredondaValor(totalPercentage, 4) == 100) {
        db.exec(QStringLiteral("UPDATE CR_PARCELAS SET VR_COMISSAO = VR_COMISSAO + ? "
                               "WHERE %1 AND PARCELA = ?")
                    .arg(instalmentKey),
                QVariantList{difference} + key + QVariantList{instalment});
        return;
    }
    // The remainder goes to the last instalment, as the values' does.
    const QVariant last = db.scalar(
        QStringLiteral("SELECT MAX(PARCELA) FROM CR_PARCELAS WHERE %1").arg(instalmentKey), key);
    // MAX gives null when the title has no instalments, and there is then nothing to adjust.
    if (!last.isNull())
        db.exec(QStringLiteral("UPDATE CR_PARCELAS SET VR_COMISSAO = COALESCE(VR_COMISSAO, 0) + ? "
                               "WHERE %1 AND PARCELA = ?")
                    .arg(instalmentKey),
                QVariantList{difference} + key + QVariantList{last});
    const QString instalments = QStringLiteral(
        "FROM CR_PARCELAS P WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.TITULO = ? AND "
        "P.SERIE = ? AND P.TIPO = ?");
    // The title's commission and commission base are summed again from the instalments, so they
    // agree with the row just adjusted. The subselect text appears twice, so the key is bound
    // twice, followed by the title's own key in the order of its WHERE.
    db.exec(QStringLiteral("UPDATE CR_TITULO SET VR_COMISSAO = (SELECT SUM(P.VR_COMISSAO) "
                           "%1), BC_COMISSAO = (SELECT SUM(P.VR_PAR) %1) WHERE COD_EMP = "
                           "? AND TITULO = ? AND TIPO = ? AND COD_DIV = ? AND SERIE = ?")
                .arg(instalments),
            key + key + QVariantList{company, title, titleType, branch, series});
}

// Raises the stored title and its instalments by the amount, keeping the proportion between the
// instalments. Only VR_PAR and VALOR change; commissions and discounts stay as they are. An amount
// that rounds to zero writes nothing.
void AcrescentaValorTituloPedido(db::Database &db, int company, int branch, int title,
                                 double amount)
{
    const double total = cents(amount);
    if (total == 0)
        return;
    const QVariantList key{company, branch, title, kTipoTitulo, kSerie};
    const QString where = QStringLiteral(
        " WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ? AND TIPO = ? AND SERIE = ?");
    // The new values are worked out here and written as final amounts, not as increments. Without
    // the lock, a change made between this read and the updates would be overwritten. The order by
    // number also decides which instalment comes last and takes the rounding remainder.
    QSqlQuery rows = db::lockRows(db,
                                  QStringLiteral("SELECT PARCELA, VR_PAR FROM CR_PARCELAS") +
                                      where + QStringLiteral(" ORDER BY PARCELA"),
                                  key);
    std::vector<int> parcelas;
    std::vector<double> valores;
    double soma = 0;
    while (rows.next()) {
        parcelas.push_back(rows.value(0).toInt());
        valores.push_back(cents(rows.value(1).toDouble()));
        soma += valores.back();
    }
    // Releases the query before the same rows are updated.
    rows.finish();
    if (!parcelas.empty()) {
        // By value; instalments of nothing share alike.
        std::vector<double> shares;
        // Instalments of 100.00 and 300.00 give shares of 25 and 75 %, so an amount of 20.00 adds
        // 5.00 and 15.00 and leaves 105.00 and 315.00. When the sum is zero the division is
        // avoided, and two instalments would take 50 % each.
        for (double v : valores)
            shares.push_back(cents(soma) != 0 ? v * 100 / soma : 100.0 / double(valores.size()));
        const std::vector<double> parts = commercial::RateiaPorPercentuais(total, shares);
        for (std::size_t i = 0; i < parcelas.size(); ++i)
            db.exec(QStringLiteral("UPDATE CR_PARCELAS SET VR_PAR = ?") + where +
                        QStringLiteral(" AND PARCELA = ?"),
                    QVariantList{cents(valores[i] + parts[i])} + key + QVariantList{parcelas[i]});
    }
    // The title grows by the same rounded total that was split, which keeps it in step with its
    // instalments. A null VALOR counts as zero.
    db.exec(QStringLiteral("UPDATE CR_TITULO SET VALOR = COALESCE(VALOR, 0) + ?") + where,
            QVariantList{total} + key);
}

// When EXIBE_TRIBUTOS_IMP_PED_VDA is S, GeraTituloReceberPedido has already put this tax into the
// title's value, so nothing is pending. Returning the sum then would charge it twice.
double ValorSTPendentePedido(db::Database &db, int company, int order)
{
    if (leParametrosVenda(db).exibeTributos == QLatin1String("S"))
        return 0;
    return cents(db.scalar(QStringLiteral("SELECT COALESCE(SUM(VR_ICMS_ST), 0) FROM "
                                          "PV_PED_ITEM_IMPOSTO WHERE COD_EMP = ? AND COD_PED = ?"),
                           {company, order})
                     .toDouble());
}

// The cost comes from the carteira if it defines one, otherwise from the row of TCPG_COBRANCA for
// the payment term. Zero means that nothing is charged for this boleto.
double ObtemCustoEmissaoBoleto(Tdm_crp &crp, const CustoCarteira &carteira, int company, int branch,
                               int paymentTerm, const QString &tipo, const QString &codBan,
                               const QString &codCar, double value, int parcela)
{
    const double boleto = cents(value);
    // A cost on the carteira settles the matter, even when the result is zero, and the table is
    // not read. With a cost of 2.50 and a limit of 100.00, a boleto of 100.00 is charged 2.50 and
    // one of 100.01 nothing.
    if (cents(carteira.VLR_CUSEMIBOL) > 0)
        return boleto <= cents(carteira.VLR_MINCUSEMI) ? cents(carteira.VLR_CUSEMIBOL) : 0;
    db::Database &db = crp.Connection();
    QString sql = QStringLiteral("SELECT VLR_CUSEMIBOL, VLR_MINCUSEMI, PARCELA_CUSTO FROM "
                                 "TCPG_COBRANCA WHERE COD_EMP = ? AND COD_PAGTO = ? AND "
                                 "COD_BAN = ? AND COD_CAR = ?");
    QVariantList params{company, paymentTerm, codBan, codCar};
    // With N the row must also match the branch and the type, and the two values are bound after
    // the four of the base text. Otherwise several rows may fit, and the ordering by COD_FIL and
    // TIPO makes the choice repeatable.
    if (crp.Parametro("DEF_BAN_CAR_BOLETOS").toString().trimmed() == QLatin1String("N")) {
        sql += QStringLiteral(" AND COD_FIL = ? AND TIPO = ?");
        params << branch << tipo;
    }
    QSqlQuery q = db.exec(sql + QStringLiteral(" ORDER BY COD_FIL, TIPO LIMIT 1"), params);
    if (!q.next())
        return 0;
    // Both conditions must hold. With PARCELA_CUSTO at 2, instalment 1 costs nothing and the
    // charge starts at instalment 2, as long as the value is within the limit.
    const bool within = boleto <= cents(q.value(1).toDouble()) && parcela >= q.value(2).toInt();
    return within ? cents(q.value(0).toDouble()) : 0;
}

// Writes the title, then its instalments, then the commission remainder, which needs the
// instalment rows in place. It does not look for an existing title with the same key, so
// GeraTituloReceberPedido removes the earlier forecast first.
void GravaTituloReceberPedido(db::Database &db, Tdm_crp &crp, const TituloPedido &t,
                              const QList<ParcelaPlano> &plano)
{
    const double value = cents(t.value);
    const double taxes = cents(t.tributos);
    const double commission = cents(t.commission);
    const double discount = cents(t.discount);
    // Split before the first write: a plan whose shares exceed 100 % is refused with nothing
    // written.
    std::vector<double> shares;
    for (const ParcelaPlano &p : plano)
        shares.push_back(p.percentual);
    const std::vector<double> values = commercial::RateiaPorPercentuais(value + taxes, shares);
    // Stays empty without a discount, so the loop below may index it only under the same test of
    // discount > 0.
    const std::vector<double> discounts =
        discount > 0 ? commercial::RateiaPorPercentuais(discount, shares) : std::vector<double>();
    // Taxes enter VALOR but not the commission base: an order of 1000.00 with 50.00 of taxes is
    // inserted with VALOR 1050.00 and BC_COMISSAO 1000.00. VR_DESC_ORIG_PEDIDO is null when the
    // order has no percentage discount, while a discount of 0 % is stored as 0.
    db.exec(QStringLiteral("INSERT INTO CR_TITULO (COD_EMP, TITULO, TIPO, COD_DIV, COD_CLI, DATA, "
                           "VALOR, COD_PAGTO, BOLETO, SITUACAO, USUARIO_INC, DT_INC, VR_COMISSAO, "
                           "COD_VEND, BC_COMISSAO, VR_DESC_ORIG_PEDIDO, SERIE) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {t.company, t.title, t.tipo, t.branch, t.customer,
             t.date.isValid() ? QVariant(t.date) : QVariant(), cents(value + taxes), t.paymentTerm,
             QStringLiteral("N"), t.situacao, t.user, db.serverDateTime(), commission, t.seller,
             value, t.hasDiscount ? QVariant(discount) : QVariant(), t.serie});

    double commissionSum = 0;
    double totalPercentage = 0;
    for (qsizetype i = 0; i < plano.size(); ++i) {
        const ParcelaPlano &p = plano.at(i);
        const double share = values[std::size_t(i)];
        // AjustaComissaoTitulo settles the remainder of the commission shares.
        const double shareCommission = cents(commission * p.percentual / 100);
        // Both stay null when there is no discount, and the instalment is then stored without a
        // message.
        QVariant shareDiscount;
        QVariant message;
        if (discount > 0) {
            const double d = discounts[std::size_t(i)];
            shareDiscount = d;
            message = MontaMensagemBoleto(crp, QString::number(d, 'f', 2), dueText(p.vencimento));
        }
        // The original due date starts equal to the due date.
        db.exec(QStringLiteral("INSERT INTO CR_PARCELAS (COD_EMP, TITULO, TIPO, PARCELA, VR_PAR, "
                               "DT_VECTO, DT_VECTO_ORIG, SITUACAO, COD_DIV, VR_COMISSAO, "
                               "VR_DESC_ORIG_PEDIDO, MSG_BOLETO, SERIE) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {t.company, t.title, t.tipo, p.parcela, share, dueValue(p.vencimento),
                 dueValue(p.vencimento), QStringLiteral("A"), t.branch, shareCommission,
                 shareDiscount, message, t.serie});
        // Rounded at each step so that the sum stays a whole number of cents. The percentages are
        // summed raw, as AjustaComissaoTitulo rounds them itself.
        commissionSum = cents(commissionSum + shareCommission);
        totalPercentage += p.percentual;
    }
    // Instalment 1 takes the commission remainder when the shares make 100 %; otherwise the last
    // one does.
    AjustaComissaoTitulo(db, t.company, t.branch, t.title, 1, t.serie, t.tipo, commission,
                         commissionSum, totalPercentage);
}

// Everything that can be read or worked out from the order comes first, and the earlier forecast
// is removed only once the new plan is built. The additions for tax, freight and expenses come
// last, because they change instalments that are already stored.
void GeraTituloReceberPedido(Tdm_crp &crp, db::Dataset &pedido, db::Dataset &, db::Dataset &,
                             const QString &flagNumero, int numero, db::Dataset *parcelasPedido)
{
    db::Database &db = crp.Connection();
    const auto field = [&pedido](const char *name) -> db::Field & {
        return pedido.FieldByName(QString::fromLatin1(name));
    };
    TituloPedido t;
    t.company = field("COD_EMP").AsInteger();
    t.branch = field("COD_DIV").AsInteger();
    t.title = flagNumero.trimmed() == QLatin1String("N") ? field("COD_PED").AsInteger() : numero;
    t.customer = field("COD_CLI").Value();
    t.seller = field("COD_VEND").Value();
    t.user = field("USUARIO").Value();
    t.value = field("VR_PEDIDO").AsFloat();
    t.commission = field("VR_COMISSAO").AsFloat();
    const QDateTime orderDate = field("DATA").AsDateTime();
    // The delivery date counts if there is one, otherwise the order's date. The term's due dates
    // run from this date whatever DATA_TITULO_CR says; that parameter only chooses the date
    // written on the title.
    const QDateTime baseDate =
        field("DT_ENTREGA").IsNull() ? orderDate : field("DT_ENTREGA").AsDateTime();

    const ParametrosVenda venda = leParametrosVenda(db);
    t.date = crp.Parametro("DATA_TITULO_CR").toInt() != 0 ? baseDate : orderDate;
    // The percentage applies to the order's value before taxes: 5 % of 1000.00 gives 50.00,
    // whatever tax is added below.
    if (field("TIPO_PERC_DESC_TOTAL").AsInteger() == 1) {
        t.hasDiscount = true;
        t.discount = cents(cents(t.value) * field("PERC_DESC_TOTAL").AsFloat() / 100);
    }
    if (venda.exibeTributos == QLatin1String("S"))
        t.tributos = db.scalar(QStringLiteral("SELECT COALESCE(SUM(COALESCE(VR_ICMS_ST, 0) + "
                                              "COALESCE(VR_IPI, 0)), 0) FROM PV_PED_ITEM_IMPOSTO "
                                              "WHERE COD_EMP = ? AND COD_PED = ?"),
                               {t.company, t.title})
                         .toDouble();

    const QVariant term = field("COD_PAGTO").Value();
    t.paymentTerm = term;

    // The term's plan, refused when its shares exceed 100 %: the previous forecast then stays.
    const commercial::PlanoCondicao condicao =
        commercial::LePlanoCondicao(db, t.company, term.toInt());
    QList<ParcelaPlano> plano;
    // The pointer is tested before it is used, since the caller may pass no dataset. A closed or
    // empty one falls back to the payment term's plan.
    const bool ownDueDates =
        crp.Parametro("HAB_DEF_VENC_PED").toString().trimmed() == QLatin1String("S") &&
        parcelasPedido && parcelasPedido->Active() && !parcelasPedido->IsEmpty();
    if (ownDueDates) {
        // The order's own due dates in equal shares; the last takes the remainder.
        const double share = ArredondaValor(100.0 / double(parcelasPedido->RecordCount()), 4);
        // Three due dates get 33.3333 % each, so 100.00 splits into 33.33, 33.33 and 33.34. The
        // shares add up to 99.9999, so AjustaComissaoTitulo also gives the commission remainder to
        // the last instalment.
        for (parcelasPedido->First(); !parcelasPedido->Eof(); parcelasPedido->Next())
            plano << ParcelaPlano{
                parcelasPedido->FieldByName(QStringLiteral("PARCELA")).AsInteger(), share,
                parcelasPedido->FieldByName(QStringLiteral("DT_VENCTO")).AsDate()};
    } else {
        for (const commercial::ParcelaCondicao &c : condicao.parcelas)
            plano << ParcelaPlano{c.parcela, c.percentual,
                                  RetornaVencimento(db, baseDate.date(), condicao.tipoVencimento,
                                                    c.parcela, c.intervalo, c.diaSemanaVenc,
                                                    c.diaFixoVenc)};
    }
    // The new title may take the same key as the old one, so the removal has to come before the
    // insert. It also stops here, with nothing deleted, if an instalment is already settled or has
    // a boleto.
    RemovePrevisaoAnterior(db, t);
    GravaTituloReceberPedido(db, crp, t, plano);

    // Tax substitution of a company customer's order that is not invoiced automatically.
    if (venda.calculaST == QLatin1String("S") &&
        trimmedText(optionalField(pedido, "GERAUTNF")) == QLatin1String("0") &&
        trimmedText(db.scalar(QStringLiteral("SELECT PESSOA_FJ FROM TCLIENTES WHERE COD_EMP = ? "
                                             "AND COD_CLI = ?"),
                              {t.company, t.customer})) == QLatin1String("J")) {
        // Adds nothing when the taxes were already included in the title above, as
        // ValorSTPendentePedido then returns 0.
        SP_ERP_ATUALIZA_VALORES_ST(db, t.title, t.customer.toInt(), t.branch);
    }

    // Fixed freight and the order's expenses.
    const double despesa = cents(optionalField(pedido, "VR_DESPESA_PED").toDouble());
    const double frete = cents(optionalField(pedido, "VLR_FRETE").toDouble());
    // The step is skipped for orders listed in PV_PEDIDO_B2B; a null result means that the order
    // has no row there.
    if (((venda.habDespesa == QLatin1String("S") && despesa > 0) || frete > 0) &&
        db.scalar(QStringLiteral("SELECT 1 FROM PV_PEDIDO_B2B WHERE COD_EMP = ? AND COD_PED = ?"),
                  {t.company, t.title})
            .isNull()) {
        // A receivable without its freight must not be committed: the save rolls back.
        try {
            // Freight and expenses go in as one amount, so the instalments are split and rounded
            // once: 30.00 and 20.00 raise the title by 50.00 in a single pass.
            PRC_ERP_ATUALIZA_VALORES_FRETE_FIXO(db, t.company, t.branch, t.title,
                                                cents(despesa + frete));
        } catch (const std::exception &e) {
            // The error is raised again and not swallowed, with the original message kept at the
            // end so that the cause can still be read.
            throw Error(QStringLiteral("Erro ao atualizar valor do financeiro, referente a "
                                       "acréscimo de valor do frete fixo.\rMsg Orig.: ") +
                        db::originalMessage(e));
        }
    }
}

} // namespace tarvo::receivables
