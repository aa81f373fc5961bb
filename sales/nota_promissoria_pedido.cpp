#include "sales/nota_promissoria_pedido.h"

#include "framework/core/dates.h"
#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/core/valor_extenso.h"
#include "framework/db/database.h"
#include "sales/impressao_pedido.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace tarvo::sales {

namespace {

// The form has always capitalised the plain letters only: "Março" prints as "MARçO".
QString maiusculasAZ(const QString &texto)
{
    QString out = texto;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return out;
}

} // namespace

std::optional<report::TextPrint> LayoutNotaPromissoriaPedido(db::Database &db, int company,
                                                             int order)
{
    QSqlQuery q = db.exec(
        u"SELECT PD.DT_VECTO, PD.VR_PEDIDO, PD.VR_DESC, PD.COD_CLI, CLI.RAZAO_SOCIAL, CLI.CNPJ,"
        " CLI.ENDERECO, CLI.NUMERO, CID.DESCRICAO, CID.UF FROM PV_PEDIDO PD"
        " INNER JOIN TCLIENTES CLI ON (PD.COD_EMP = CLI.COD_EMP AND PD.COD_CLI = CLI.COD_CLI)"
        " LEFT JOIN TCIDADES CID ON (CLI.COD_EMP = CID.COD_EMP AND CLI.CIDADE = CID.COD_CID)"
        " WHERE PD.COD_PED = ? AND PD.COD_EMP = ?"_s,
        {order, company});
    if (!q.next())
        return std::nullopt;

    const QDate vencimento = q.value(0).toDate();
    const QString dd = vencimento.isValid() ? vencimento.toString(u"dd"_s) : QString();
    const QString mm = vencimento.isValid() ? vencimento.toString(u"MM"_s) : QString();
    const QString yyyy = vencimento.isValid() ? vencimento.toString(u"yyyy"_s) : QString();
    // Money keeps four places, as the amount did on the form.
    const double valor = ArredondaValor(q.value(1).toDouble() - q.value(2).toDouble(), 4);
    const QString mes = NomeMes(mm);

    const QString corpo =
        u"Aos "_s + maiusculasAZ(NumeroPorExtenso(dd.toLongLong())) + u" de "_s +
        maiusculasAZ(mes) + u" de "_s + maiusculasAZ(NumeroPorExtenso(yyyy.toLongLong())) +
        u", "_s +
        u"pagarei por esta unica via de NOTA PROMISSORIA a _______________________________ "_s +
        u"CPF/CGC ______________________ ou a sua ordem, a quantia de "_s +
        maiusculasAZ(ValorPorExtenso(valor)) + u" em moeda corrente deste pais."_s;

    report::TextPrint p;
    p.setFormFeed(false);
    for (int i = 0; i < 3; ++i)
        p.line();
    p.line(CompletaCaracter(u"Vencimento, "_s + dd + u" de "_s + mes + u" de "_s + yyyy, 80,
                            u"E"_s, u" "_s));
    p.line();
    p.line(CompletaCaracter(u"Valor ("_s + floatToText(valor) + u")"_s, 80, u"E"_s, u" "_s));
    p.line();
    p.line(CompletaCaracter(corpo, 400, u"D"_s, u" "_s));
    p.line();
    p.line(CompletaCaracter(u"Pagavel em "_s + q.value(8).toString().trimmed() + u"/"_s +
                                q.value(9).toString().trimmed(),
                            80, u"D"_s, u" "_s));
    p.line(CompletaCaracter(q.value(4).toString(), 80, u"D"_s, u"_"_s));
    p.line(CompletaCaracter(q.value(5).toString(), 80, u"D"_s, u" "_s));
    p.line(CompletaCaracter(q.value(6).toString().trimmed() + u", "_s +
                                q.value(7).toString().trimmed(),
                            80, u"D"_s, u"_"_s));
    for (int i = 0; i < 16; ++i)
        p.line();
    return p;
}

void ImprimeNotaPromissoriaPedido(const ContextoImpressaoPedido &ctx)
{
    const std::optional<report::TextPrint> nota =
        LayoutNotaPromissoriaPedido(*ctx.db, ctx.company, ctx.pedido.COD_PED);
    if (nota)
        EnviaImpressaoTextoPedido(ctx.impressora, *nota);
}

} // namespace tarvo::sales
