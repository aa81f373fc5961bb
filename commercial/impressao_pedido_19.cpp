#include "commercial/impressao_pedido_19.h"

#include "commercial/layouts_pedido.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/report/report_template.h"
#include "framework/report/standard_header.h"
#include "sales/impressao_grafica_pedido.h"
#include "sales/impressao_pedido.h"
#include "sales/impressao_pedido_relatorio.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::commercial {

using namespace Qt::StringLiterals;

namespace {

const QVariantMap parametros(int PCOD_EMP, int PCOD_DIV, int PCOD_PED, int PORDEM)
{
    return {{u"EMP"_s, PCOD_EMP}, {u"DIV"_s, PCOD_DIV}, {u"PED"_s, PCOD_PED}, {u"ORDEM"_s, PORDEM}};
}

} // namespace

// The print rows with the customer's four delivery times.
db::RowSet PRC_ERP_CONSINF_IMPRESSAO_PEDIDO_19(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                               int PCOD_PED, int PORDEM)
{
    const QVariantMap p = parametros(PCOD_EMP, PCOD_DIV, PCOD_PED, PORDEM);
    db::RowSet r =
        DadosImpressaoPedido(db, p[u"EMP"_s].toInt(), p[u"DIV"_s].toInt(),
                             p[u"PED"_s].toInt(), p[u"ORDEM"_s].toInt(), u"PD"_s, QString());
    QSqlQuery q = db.exec(
        u"SELECT C.HORARIO_ENTREGA_1, C.HORARIO_ENTREGA_2, C.HORARIO_ENTREGA_3,"
        " C.HORARIO_ENTREGA_4 FROM PV_PEDIDO P INNER JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP"
        " AND C.COD_CLI = P.COD_CLI WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.COD_PED = ?"_s,
        {p[u"EMP"_s], p[u"DIV"_s], p[u"PED"_s]});
    QVariantList horarios(4);
    if (q.next())
        for (int i = 0; i < 4; ++i)
            horarios[i] = q.value(i);
    for (int i = 1; i <= 4; ++i)
        r.columns << u"HORARIO_ENTREGA_%1"_s.arg(i);
    for (QVariantList &linha : r.rows)
        linha << horarios;
    return r;
}

db::RowSet PRC_ERP_CONSITENSCANCELADOS_IMPRESSAO_PEDIDO_19(db::Database &db, int PCOD_EMP,
                                                           int PCOD_DIV, int PCOD_PED, int PORDEM)
{
    const QVariantMap p = parametros(PCOD_EMP, PCOD_DIV, PCOD_PED, PORDEM);
    QSqlQuery q = db.exec(
        u"SELECT PR.DESCRICAO, I.UNID AS UND, I.QTD AS QTD_SOLIC,"
        " COALESCE(I.MOTIVO_DIVERGENCIA, '') AS MOTIVO FROM PV_PED_ITEM I"
        " INNER JOIN PV_PEDIDO P ON P.COD_EMP = I.COD_EMP AND P.COD_PED = I.COD_PED"
        " LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP"
        " AND PR.COD_PROD = "_s +
            db.dialect().integerCode(u"I.COD_PROD"_s) +
            u""
            " WHERE I.COD_EMP = ? AND P.COD_DIV = ? AND I.COD_PED = ? AND I.CANCELADO = 'S'"
            " ORDER BY I.ITEM"_s,
        {p[u"EMP"_s], p[u"DIV"_s], p[u"PED"_s]});
    return db::RowSet::fromQuery(q);
}

namespace {

// A delivery window shows unless both its times are empty or "  :  ".
bool janelaVazia(const QVariant &de, const QVariant &ate)
{
    const auto vazio = [](const QVariant &v) {
        const QString t = v.toString();
        return t.trimmed().isEmpty() || t == u"  :  "_s;
    };
    return vazio(de) && vazio(ate);
}

} // namespace

report::Document LayoutPedido19(const db::RowSet &dados, const db::RowSet &cancelados,
                                bool embalagens, const QDateTime &impressao)
{
    using report::Align;
    report::ReportTemplate t = ModeloPadraoPedido(false);
    t.groups.clear();
    t.page.topMm = 10;
    t.page.bottomMm = 10;
    // The header down to the observation; the movement type, the delivery windows and this
    // layout's columns follow.
    std::erase_if(t.pageHeader.items, [](const report::BandItem &i) { return i.element.yMm > 55; });
    for (report::BandItem &i : t.pageHeader.items)
        if (i.source == report::TextSource::PageNumber) {
            i.source = report::TextSource::PageCount;
            i.pattern = u"%1 de %2"_s;
        }
    t.detail.items.clear();
    report::BandReport r = t.toReport();
    const double largura = r.setup().contentWidthMm();
    const report::Font rotulo = report::reportFont(8, true);
    const report::Font valor = report::reportFont(8);
    const QString mascaraValor = u"#,0.00;-#,0.00"_s;
    const QString mascaraQtd = u"#,0.000;-#,0.000"_s;

    report::Band &cab = r.pageHeader();
    cab.height(72)
        .line(0, 58.5, largura, 58.5)
        .text(0, 60, u"TIPO MOVTO :"_s, rotulo)
        .field(25, 60, 30, u"TIPO_MOVTO"_s, QString(), Align::Left, valor);
    const QVariant h1 = dados.value(0, u"HORARIO_ENTREGA_1"_s);
    const QVariant h2 = dados.value(0, u"HORARIO_ENTREGA_2"_s);
    const QVariant h3 = dados.value(0, u"HORARIO_ENTREGA_3"_s);
    const QVariant h4 = dados.value(0, u"HORARIO_ENTREGA_4"_s);
    if (!janelaVazia(h1, h2) || !janelaVazia(h3, h4))
        cab.text(70, 60, u"HR DE ENTREGA"_s, rotulo);
    if (!janelaVazia(h1, h2))
        cab.text(97, 60, h1.toString() + u" até "_s + h2.toString(), valor);
    if (!janelaVazia(h3, h4))
        cab.text(127, 60, h3.toString() + u" até "_s + h4.toString(), valor);
    // "N" drops the packing and factor columns and widens the description.
    const double xQtd = embalagens ? 40 : 0;
    const double xDescricao = embalagens ? 72 : 32;
    const double largDescricao = embalagens ? 61 : 101;
    cab.line(0, 64.5, largura, 64.5);
    if (embalagens)
        cab.text(0, 66, u"P.E."_s, rotulo).text(20, 66, u"FATOR"_s, rotulo);
    cab.text(xQtd, 66, u"QTD.TOTAL"_s, rotulo, Align::Right, 20)
        .text(xDescricao, 66, u"DESCRIÇÃO"_s, rotulo)
        .text(135, 66, u"VR.UNIT"_s, rotulo, Align::Right, 18)
        .text(155, 66, u"VR.TOTAL"_s, rotulo, Align::Right, 18)
        .text(176, 66, u"FRACIONADO"_s, rotulo, Align::Right, largura - 176)
        .line(0, 70.5, largura, 70.5);
    report::Band &item = r.detail();
    item.height(4.5);
    if (embalagens)
        item.field(0, 0, 19, u"PE_EMB"_s, QString(), Align::Left, valor)
            .field(20, 0, 19, u"FATOR_EMB"_s, QString(), Align::Left, valor);
    item.field(xQtd, 0, 20, u"QTD"_s, mascaraQtd, Align::Right, valor)
        .field(xQtd + 21, 0, 9, u"UNID"_s, QString(), Align::Left, valor)
        .field(xDescricao, 0, largDescricao, u"PRODUTO"_s, QString(), Align::Left, valor)
        .field(135, 0, 18, u"VR_UNIT"_s, mascaraValor, Align::Right, valor)
        .field(155, 0, 18, u"VR_TOTAL"_s, mascaraValor, Align::Right, valor)
        .field(176, 0, largura - 176, u"FRACIONADO"_s, QString(), Align::Right, valor);

    double bruto = 0, peso = 0;
    for (qsizetype n = 0; n < dados.size(); ++n) {
        bruto += dados.value(n, u"VR_TOTAL"_s).toDouble();
        peso += dados.value(n, u"PESO_BRUTO"_s).toDouble();
    }
    const auto texto = [](const QString &mascara, double v) { return formatFloat(mascara, v); };
    report::Band &fim = r.summary();
    fim.line(0, 0.5, largura, 0.5)
        .text(0, 2, u"Qtd.Itens :"_s, rotulo)
        .text(20, 2, QString::number(dados.size()), valor)
        .text(0, 7, u"Peso Bruto :"_s, rotulo)
        .text(20, 7, texto(u"#,0.000"_s, peso), valor)
        .text(110, 2, u"Valor Total :"_s, rotulo)
        .text(144, 2, texto(mascaraValor, bruto), valor, Align::Right, 20)
        .text(110, 7, u"Desconto :"_s, rotulo)
        .text(144, 7, texto(mascaraValor, dados.value(0, u"VR_DESC"_s).toDouble()), valor,
              Align::Right, 20)
        .text(110, 12, u"Valor Líquido :"_s, rotulo)
        .text(144, 12, texto(mascaraValor, dados.value(0, u"VR_PEDIDO"_s).toDouble()),
              report::reportFont(8, true), Align::Right, 20)
        .line(0, 17, 80, 17)
        .text(0, 18, u"ASSINATURA DO CLIENTE"_s, valor, Align::Center, 80);
    double altura = 23;
    if (!cancelados.isEmpty()) {
        fim.text(0, altura, u"SUBSTITUÍDOS E/OU CANCELADOS"_s, report::reportFont(9, true))
            .text(0, altura + 5, u"DESCRIÇÃO"_s, rotulo)
            .text(100, altura + 5, u"UND"_s, rotulo)
            .text(112, altura + 5, u"QTD.SOLIC."_s, rotulo, Align::Right, 22)
            .text(140, altura + 5, u"MOTIVO"_s, rotulo)
            .line(0, altura + 9.5, largura, altura + 9.5);
        altura += 10.5;
        for (qsizetype n = 0; n < cancelados.size(); ++n, altura += 4.5) {
            const auto c = [&](const char *campo) {
                return cancelados.value(n, QString::fromLatin1(campo));
            };
            fim.text(0, altura, c("DESCRICAO").toString(), valor, Align::Left, 98)
                .text(100, altura, c("UND").toString(), valor)
                .text(112, altura, texto(mascaraQtd, c("QTD_SOLIC").toDouble()), valor,
                      Align::Right, 22)
                .text(140, altura, c("MOTIVO").toString(), valor, Align::Left, largura - 140);
        }
    }
    fim.height(altura + 1);

    std::vector<report::Row> linhas = LinhasImpressaoPedido(dados, impressao);
    for (report::Row &row : linhas) {
        const auto com = [&](const char *q, const char *u) {
            const QVariant v = row.value(QString::fromLatin1(q));
            return v.isNull() || v.toDouble() == 0
                       ? QString()
                       : floatToText(v.toDouble()) + u" "_s +
                             row.value(QString::fromLatin1(u)).toString().trimmed();
        };
        row.insert(u"PE_EMB"_s, com("PE_QTD", "PE_UND"));
        // The factors left after the whole packs, in the item's factor unit (else the
        // product's), and the quantity left after both.
        const char *unidadeFator =
            row.value(u"FATOR_UNID_PED"_s).toString().trimmed().isEmpty() ? "FATORUN"
                                                                           : "FATOR_UNID_PED";
        row.insert(u"FATOR_EMB"_s, com("RESTO_FATOR", unidadeFator));
        const double fracionado = row.value(u"RESTO_QTD"_s).toDouble();
        row.insert(u"FRACIONADO"_s,
                   fracionado == 0 ? QString() : formatFloat(mascaraQtd, fracionado));
    }
    report::ReportRun run(r);
    for (const report::Row &row : linhas)
        run.addRow(row);
    return run.finish();
}

void ImprimePedidoModelo19(const sales::ContextoImpressaoPedido &ctx)
{
    sales::ComMensagemErroImpressao([&] {
        db::Database &db = *ctx.db;
        const int ordem = ctx.parametros.TIPO_ORD_IMPITPEDVEN.value_or(0);
        const db::RowSet dados = PRC_ERP_CONSINF_IMPRESSAO_PEDIDO_19(
            db, ctx.company, ctx.pedido.COD_DIV, ctx.pedido.COD_PED, ordem);
        if (dados.isEmpty())
            return;
        const db::RowSet cancelados = PRC_ERP_CONSITENSCANCELADOS_IMPRESSAO_PEDIDO_19(
            db, ctx.company, ctx.pedido.COD_DIV, ctx.pedido.COD_PED, ordem);
        sales::SaidaRelatorioPedido saida;
        saida.impressora = ctx.impressora;
        saida.copias = std::max(1, sales::LeParametrosImpressaoGrafica(db).qtdVias.toInt());
        saida.documento = u"Pedido: "_s + QString::number(ctx.pedido.COD_PED);
        saida.paraEmail = true;
        saida.pedido = ctx.pedido.COD_PED;
        const bool embalagens = ctx.parametros.IMP_PE_FATOR_PEDIDO != u"N"_s;
        sales::SaiRelatorioPedido(
            LayoutPedido19(dados, cancelados, embalagens, db::DataHoraServidor(db)), saida);
    });
}

void registerImpressaoPedido19()
{
    sales::RegistraLayoutPedido(u"19"_s, ImprimePedidoModelo19);
}

} // namespace tarvo::commercial
