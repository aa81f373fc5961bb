#include "receivables/titulo_pedido.h"

#include "commercial/payment_terms.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/routines.h"
#include "receivables/tdm_crp.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace tarvo::receivables {

namespace {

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
    const QVariantList key{t.company, t.title, kTipoTitulo, kSerie};
    const QString where =
        QStringLiteral(" WHERE COD_EMP = ? AND TITULO = ? AND TIPO = ? AND SERIE = ?");
    const int emUso = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CR_PARCELAS") + where +
                                    QStringLiteral(" AND (COALESCE(SITUACAO, 'A') <> 'A' OR "
                                                   "DT_PAGTO IS NOT NULL OR BOLID IS NOT NULL)"),
                                key)
                          .toInt();
    if (emUso > 0)
        throw Error(QStringLiteral("O título a receber %1 do pedido já tem parcelas baixadas ou "
                                   "com boleto emitido e não pode ser refeito.")
                        .arg(t.title));
    db.exec(QStringLiteral("DELETE FROM CR_PARCELAS") + where, key);
    db.exec(QStringLiteral("DELETE FROM CR_TITULO") + where, key);
}

QVariant dueValue(const QDate &date)
{
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
}

// The boleto message wants the due date as month/day/year.
QString dueText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// `day` of the month `months` after the month of `from`, the month's last day when it is
// shorter.
QDate diaDoMes(const QDate &from, int months, int day)
{
    const QDate first = QDate(from.year(), from.month(), 1).addMonths(months);
    return QDate(first.year(), first.month(), std::min(day, first.daysInMonth()));
}

QDate vencimento(const QDate &base, int tipo, int parcela, int intervalo, int diaSemana,
                 int diaFixo)
{
    if (!base.isValid())
        return QDate();
    if (tipo == 1) {
        if (diaSemana < 1 || diaSemana > 7)
            throw Error(QStringLiteral("Dia da semana de vencimento inválido: %1.").arg(diaSemana));
        const QDate d = base.addDays(intervalo);
        // Qt counts Monday 1 … Sunday 7; the term counts Sunday 1 … Saturday 7.
        const int wanted = diaSemana == 1 ? 7 : diaSemana - 1;
        return d.addDays((wanted - d.dayOfWeek() + 7) % 7);
    }
    if (tipo == 2) {
        if (diaFixo < 1 || diaFixo > 31)
            throw Error(QStringLiteral("Dia fixo de vencimento inválido: %1.").arg(diaFixo));
        const int skip = diaDoMes(base, 0, diaFixo) > base ? 0 : 1;
        return diaDoMes(base, skip + std::max(parcela, 1) - 1, diaFixo);
    }
    return base.addDays(intervalo);
}

int intParam(db::RoutineContext &call, const char *name)
{
    return call.param(QString::fromLatin1(name)).toInt();
}

void fnRetornaVencimento(db::RoutineContext &call)
{
    const QDate due = vencimento(db::toDate(call.param(QStringLiteral("@PDATA_BASE"))),
                                 intParam(call, "@PTIPO_VENCIMENTO"), intParam(call, "@PPARCELA"),
                                 intParam(call, "@PINTERVALO"), intParam(call, "@PDIA_SEMANA_VENC"),
                                 intParam(call, "@PDIA_FIXO_VENC"));
    call.setReturnValue(due.isValid() ? QVariant(due) : QVariant());
}

const QString kFnVencimento = QStringLiteral("FN_ERP_RETORNA_VENCIMENTO");

} // namespace

void registerTituloPedidoRoutines()
{
    using T = QMetaType::Type;
    db::registerRoutine({kFnVencimento,
                         {{QStringLiteral("@PDATA_BASE"), T::QDate},
                          {QStringLiteral("@PTIPO_VENCIMENTO"), T::Int},
                          {QStringLiteral("@PPARCELA"), T::Int},
                          {QStringLiteral("@PINTERVALO"), T::Int},
                          {QStringLiteral("@PDIA_SEMANA_VENC"), T::Int},
                          {QStringLiteral("@PDIA_FIXO_VENC"), T::Int}},
                         fnRetornaVencimento});
}

QDate RetornaVencimento(db::Database &db, const QDate &base, int tipoVencimento, int parcela,
                        int intervalo, int diaSemanaVenc, int diaFixoVenc)
{
    const db::RoutineResult r =
        db::callRoutine(db, kFnVencimento,
                        {{QStringLiteral("@PDATA_BASE"), base},
                         {QStringLiteral("@PTIPO_VENCIMENTO"), tipoVencimento},
                         {QStringLiteral("@PPARCELA"), parcela},
                         {QStringLiteral("@PINTERVALO"), intervalo},
                         {QStringLiteral("@PDIA_SEMANA_VENC"), diaSemanaVenc},
                         {QStringLiteral("@PDIA_FIXO_VENC"), diaFixoVenc}});
    return r.returnValue.isNull() ? QDate() : db::toDate(r.returnValue);
}

void AjustaComissaoTituloPedido(db::Database &db, int company, int branch, int title,
                                int instalment, const QString &series, const QString &titleType,
                                double orderCommission, double instalmentsCommission,
                                double totalPercentage)
{
    // Compared at the precision they are kept in, so that binary noise never decides.
    const double difference = cents(orderCommission - instalmentsCommission);
    if (cents(orderCommission) == 0 || difference == 0)
        return;
    if (ArredondaValor(totalPercentage, 4) == 100) {
        db.exec(QStringLiteral("UPDATE CR_PARCELAS SET VR_COMISSAO = VR_COMISSAO + ? "
                               "WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ? AND "
                               "PARCELA = ? AND SERIE = ? AND TIPO = ?"),
                {difference, company, branch, title, instalment, series, titleType});
        return;
    }
    const QString instalments = QStringLiteral(
        "FROM CR_PARCELAS P WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.TITULO = ? AND "
        "P.SERIE = ? AND P.TIPO = ?");
    const QVariantList instalmentKey{company, branch, title, series, titleType};
    db.exec(QStringLiteral("UPDATE CR_TITULO SET VR_COMISSAO = (SELECT SUM(P.VR_COMISSAO) "
                           "%1), BC_COMISSAO = (SELECT SUM(P.VR_PAR) %1) WHERE COD_EMP = "
                           "? AND TITULO = ? AND TIPO = ? AND COD_DIV = ? AND SERIE = ?")
                .arg(instalments),
            instalmentKey + instalmentKey +
                QVariantList{company, title, titleType, branch, series});
}

void GravaTituloReceberPedido(db::Database &db, Tdm_crp &crp, const TituloPedido &t,
                              const QList<ParcelaPlano> &plano)
{
    const double value = cents(t.value);
    const double commission = cents(t.commission);
    const double discount = cents(t.discount);
    // Split before the first write: a plan whose shares exceed 100 % is refused with nothing
    // written.
    std::vector<double> shares;
    for (const ParcelaPlano &p : plano)
        shares.push_back(p.percentual);
    const std::vector<double> values = commercial::RateiaPorPercentuais(value, shares);
    const std::vector<double> discounts =
        discount > 0 ? commercial::RateiaPorPercentuais(discount, shares) : std::vector<double>();
    db.exec(QStringLiteral("INSERT INTO CR_TITULO (COD_EMP, TITULO, TIPO, COD_DIV, COD_CLI, DATA, "
                           "VALOR, COD_PAGTO, BOLETO, SITUACAO, USUARIO_INC, DT_INC, VR_COMISSAO, "
                           "COD_VEND, BC_COMISSAO, VR_DESC_ORIG_PEDIDO, SERIE) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {t.company, t.title, kTipoTitulo, t.branch, t.customer,
             t.date.isValid() ? QVariant(t.date) : QVariant(), value, t.paymentTerm,
             QStringLiteral("N"), QStringLiteral("A"), t.user, db.serverDateTime(), commission,
             t.seller, value, t.hasDiscount ? QVariant(discount) : QVariant(), kSerie});

    double commissionSum = 0;
    double totalPercentage = 0;
    for (qsizetype i = 0; i < plano.size(); ++i) {
        const ParcelaPlano &p = plano.at(i);
        const double share = values[std::size_t(i)];
        // The commission has no remainder rule: AjustaComissaoTituloPedido settles it.
        const double shareCommission = cents(commission * p.percentual / 100);
        QVariant shareDiscount;
        QVariant message;
        if (discount > 0) {
            const double d = discounts[std::size_t(i)];
            shareDiscount = d;
            message = MontaMensagemBoleto(crp, QString::number(d, 'f', 2), dueText(p.vencimento));
        }
        db.exec(QStringLiteral("INSERT INTO CR_PARCELAS (COD_EMP, TITULO, TIPO, PARCELA, VR_PAR, "
                               "DT_VECTO, DT_VECTO_ORIG, SITUACAO, COD_DIV, VR_COMISSAO, "
                               "VR_DESC_ORIG_PEDIDO, MSG_BOLETO, SERIE) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {t.company, t.title, kTipoTitulo, p.parcela, share, dueValue(p.vencimento),
                 dueValue(p.vencimento), QStringLiteral("A"), t.branch, shareCommission,
                 shareDiscount, message, kSerie});
        commissionSum = cents(commissionSum + shareCommission);
        totalPercentage += p.percentual;
    }
    AjustaComissaoTituloPedido(db, t.company, t.branch, t.title, 1, kSerie, kTipoTitulo, commission,
                               commissionSum, totalPercentage);
}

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
    t.title = flagNumero.trimmed() == QLatin1String("S") ? numero : field("COD_PED").AsInteger();
    t.customer = field("COD_CLI").Value();
    t.seller = field("COD_VEND").Value();
    t.user = field("USUARIO").Value();
    t.value = field("VR_PEDIDO").AsFloat();
    t.commission = field("VR_COMISSAO").AsFloat();
    const QDateTime orderDate = field("DATA").AsDateTime();
    const QDateTime baseDate =
        field("DT_ENTREGA").IsNull() ? orderDate : field("DT_ENTREGA").AsDateTime();

    db::Dataset &param = crp.adodts_CRParametros;
    if (!param.Active())
        param.Open();
    const bool byDelivery =
        !param.IsEmpty() && param.FieldByName(QStringLiteral("DATA_TITULO_CR")).AsInteger() != 0;
    t.date = byDelivery ? baseDate : orderDate;
    if (field("TIPO_PERC_DESC_TOTAL").AsInteger() == 1) {
        t.hasDiscount = true;
        t.discount = cents(cents(t.value) * field("PERC_DESC_TOTAL").AsFloat() / 100);
    }

    const QVariant term = field("COD_PAGTO").Value();
    t.paymentTerm = term;

    // The order's own due dates by instalment.
    QHash<int, QDate> ownDue;
    QList<int> ownOrder;
    if (parcelasPedido && parcelasPedido->Active() && !parcelasPedido->IsEmpty()) {
        for (parcelasPedido->First(); !parcelasPedido->Eof(); parcelasPedido->Next()) {
            const int n = parcelasPedido->FieldByName(QStringLiteral("PARCELA")).AsInteger();
            ownDue.insert(n, parcelasPedido->FieldByName(QStringLiteral("DT_VENCTO")).AsDate());
            ownOrder << n;
        }
    }

    // The term's plan, refused when its shares exceed 100 %: the previous forecast then stays.
    const commercial::PlanoCondicao condicao =
        commercial::LePlanoCondicao(db, t.company, term.toInt());
    QList<ParcelaPlano> plano;
    for (const commercial::ParcelaCondicao &c : condicao.parcelas) {
        ParcelaPlano p;
        p.parcela = c.parcela;
        p.percentual = c.percentual;
        p.vencimento =
            ownDue.contains(p.parcela)
                ? ownDue.value(p.parcela)
                : RetornaVencimento(db, baseDate.date(), condicao.tipoVencimento, p.parcela,
                                    c.intervalo, c.diaSemanaVenc, c.diaFixoVenc);
        plano << p;
    }
    if (plano.isEmpty() && !ownOrder.isEmpty()) {
        const double share = ArredondaValor(100.0 / double(ownOrder.size()), 4);
        for (int n : ownOrder)
            plano << ParcelaPlano{n, share, ownDue.value(n)};
    }
    RemovePrevisaoAnterior(db, t);
    GravaTituloReceberPedido(db, crp, t, plano);
}

} // namespace tarvo::receivables
