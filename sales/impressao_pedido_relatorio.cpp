#include "sales/impressao_pedido_relatorio.h"

#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/server_clock.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "sales/impressao_pedido.h"

#include <QSqlQuery>

#include <exception>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

SaidaRelatorio &saidaInstalada()
{
    static SaidaRelatorio saida;
    return saida;
}


void consulta16(db::RoutineContext &call)
{
    call.addResultSet(ConsultaImpressaoPedido16(call.db(), call.param(u"@PCOD_EMP"_s).toInt(),
                                                call.param(u"@PCOD_DIV"_s).toInt(),
                                                call.param(u"@PCOD_PED"_s).toInt()));
}

QString texto(const db::RowSet &r, const char *coluna, qsizetype linha = 0)
{
    return r.value(linha, QString::fromLatin1(coluna)).toString().trimmed();
}

double numero(const db::RowSet &r, const char *coluna, qsizetype linha = 0)
{
    return r.value(linha, QString::fromLatin1(coluna)).toDouble();
}

} // namespace

void DefineSaidaRelatorioPedido(SaidaRelatorio saida) { saidaInstalada() = std::move(saida); }

void SaiRelatorioPedido(const report::Document &documento, const SaidaRelatorioPedido &saida)
{
    const SaidaRelatorio &s = saidaInstalada();
    if (!s)
        throw Error(u"Nenhuma impressora gráfica disponível."_s);
    s(documento, saida);
}

void ComMensagemErroImpressao(const std::function<void()> &imprime)
{
    try {
        imprime();
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao imprimir pedido!\rMsg. Orig.: "_s + e.message(), u"E"_s);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao imprimir pedido!\rMsg. Orig.: "_s + QString::fromLocal8Bit(e.what()),
                        u"E"_s);
    }
}

db::RowSet LinhasRotinaImpressao(db::Database &db, const QString &rotina,
                                 const QVariantMap &parametros)
{
    db::StoredProc sp(db, rotina);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        sp.setParam(it.key(), it.value());
    return sp.Open();
}

db::RowSet ConsultaImpressaoPedido16(db::Database &db, int company, int branch, int order)
{
    QSqlQuery q = db.exec(
        u"SELECT D.NOME_FANTASIA AS DESCRICAO,"
        " CASE WHEN COALESCE(P.COD_CLI, 0) < 1 THEN P.NOME_CONS ELSE C.NOME_FANTASIA END"
        " AS NOME_FANTASIA,"
        " CASE WHEN COALESCE(P.COD_CLI, 0) < 1 THEN P.END_CONS ELSE C.ENDERECO END AS ENDERECO,"
        " C.NUMERO, C.BAIRRO, CID.DESCRICAO AS CIDADE, C.UF, CP.DESCRICAO AS COND_PAGTO,"
        " P.COD_VEND, V.NOME, P.COD_CLI, F.DESCRICAO AS FORMA_PAGTO, PROD.DESCRICAO AS DESCR_PROD,"
        " IT.QTD, IT.VR_UNIT, IT.VR_TOTAL, P.VR_PEDIDO, P.VR_DESC"
        " FROM PV_PEDIDO P"
        " INNER JOIN PV_PED_ITEM IT ON IT.COD_EMP = P.COD_EMP AND IT.COD_PED = P.COD_PED"
        " INNER JOIN CE_PRODUTOS PROD ON PROD.COD_EMP = IT.COD_EMP"
        " AND CAST(PROD.COD_PROD AS VARCHAR(25)) = IT.COD_PROD"
        " LEFT JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP AND D.COD_DIV = P.COD_DIV"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " LEFT JOIN TCIDADES CID ON CID.COD_EMP = C.COD_EMP AND CID.COD_CID = C.CIDADE"
        " LEFT JOIN TCPG CP ON CP.COD_EMP = P.COD_EMP AND CP.COD_PAGTO = P.COD_PAGTO"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
        " LEFT JOIN PV_FPG F ON F.COD_EMP = P.COD_EMP AND F.COD_FPG = P.COD_FPG"
        " WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.COD_PED = ?"
        " AND COALESCE(IT.CANCELADO, 'N') <> 'S' ORDER BY IT.ITEM"_s,
        {company, branch, order});
    return db::RowSet::fromQuery(q);
}

report::Document LayoutPedido16(const db::RowSet &linhas, const QDate &dataServidor,
                                const QTime &hora)
{
    using report::Align;
    const double largura = 74;
    report::PageSetup papel = report::PageSetup::custom(80, linhas.size() * 8.0 + 62);
    papel.margins(3, 2, 3, 2);
    report::BandReport r(papel);
    const report::Font normal = report::reportFont(7);
    const report::Font negrito = report::reportFont(7, true);
    const report::Font titulo = report::reportFont(9, true);

    const QString controle = u"["_s + CompletaZeros(texto(linhas, "COD_CLI"), 5, 0) +
                             dataServidor.toString(u"ddMMyy"_s) + u"]"_s;
    const QString vendedor = CompletaCaracter(texto(linhas, "COD_VEND"), 3, u"E"_s, u"0"_s) +
                             u" - "_s + texto(linhas, "NOME");
    QString endereco = texto(linhas, "ENDERECO");
    if (!texto(linhas, "NUMERO").isEmpty())
        endereco += u", "_s + texto(linhas, "NUMERO");
    if (!texto(linhas, "BAIRRO").isEmpty())
        endereco += u" - "_s + texto(linhas, "BAIRRO");
    QString cidade = texto(linhas, "CIDADE");
    if (!texto(linhas, "UF").isEmpty())
        cidade += u"/"_s + texto(linhas, "UF");

    report::Band &cab = r.title();
    cab.height(33)
        .text(0, 0, controle, normal)
        .text(0, 0, hora.toString(u"HH:mm"_s), normal, Align::Right, largura)
        .text(0, 4, texto(linhas, "DESCRICAO"), titulo, Align::Center, largura)
        .text(0, 10, texto(linhas, "NOME_FANTASIA"), negrito, Align::Left, largura)
        .text(0, 14, endereco, normal, Align::Left, largura)
        .text(0, 18, cidade, normal, Align::Left, largura)
        .text(0, 22, u"Cond. Pagto: "_s + texto(linhas, "COND_PAGTO"), normal, Align::Left, largura)
        .text(0, 26, u"VENDEDOR: "_s + vendedor, normal, Align::Left, largura)
        .line(0, 31, largura, 31);
    report::Band &item = r.detail();
    item.height(8)
        .field(0, 0.5, largura, u"DESCR_PROD"_s, QString(), Align::Left, normal)
        .text(0, 4, u"Qt:"_s, negrito)
        .field(5, 4, 17, u"QTD"_s, u"0.000"_s, Align::Right, normal)
        .text(25, 4, u"UN:"_s, negrito)
        .field(30, 4, 16, u"VR_UNIT"_s, u"#,##0.00"_s, Align::Right, normal)
        .text(50, 4, u"VL:"_s, negrito)
        .field(55, 4, 19, u"VR_TOTAL"_s, u"#,##0.00"_s, Align::Right, normal);
    const double vrPedido = numero(linhas, "VR_PEDIDO");
    const double vrDesc = numero(linhas, "VR_DESC");
    const auto valor = [](double v) { return formatFloat(u"#,##0.00"_s, v); };
    report::Band &fim = r.summary();
    fim.height(16)
        .line(0, 0.5, largura, 0.5)
        .text(0, 1.5, u"Total:"_s, negrito)
        .text(40, 1.5, valor(vrPedido + vrDesc), normal, Align::Right, 34)
        .text(0, 5, u"Desconto:"_s, negrito)
        .text(40, 5, valor(vrDesc), normal, Align::Right, 34)
        .text(0, 8.5, u"Valor a Pagar:"_s, titulo)
        .text(40, 8.5, valor(vrPedido), titulo, Align::Right, 34)
        .textBlock(0, 13, largura,
                   u"Declaro para os devidos fins, que estou ciente dos meus gastos acima"
                   " mencionados e que tudo que foi especificado na forma "_s +
                       texto(linhas, "FORMA_PAGTO") + u", será cobrado"_s +
                       u" posteriormente da minha pessoa"_s,
                   report::reportFont(6));
    report::ReportRun run(r);
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        report::Row row;
        for (qsizetype c = 0; c < linhas.columns.size(); ++c)
            row.insert(linhas.columns[c], linhas.rows[n].value(c));
        run.addRow(row);
    }
    return run.finish();
}

void ImprimePedidoModelo16(const ContextoImpressaoPedido &ctx)
{
    ComMensagemErroImpressao([&] {
        db::Database &db = *ctx.db;
        const db::RowSet linhas = LinhasRotinaImpressao(
            db, u"SP_ERP_CONSINF_IMPRESSAO_PEDIDO_16"_s,
            {{u"@PCOD_EMP"_s, ctx.company},
             {u"@PCOD_DIV"_s, ctx.pedido.COD_DIV},
             {u"@PCOD_PED"_s, ctx.pedido.COD_PED}});
        if (linhas.isEmpty())
            return;
        SaidaRelatorioPedido saida;
        saida.impressora = ctx.impressora.trimmed();
        saida.documento = u"Pedido: "_s + QString::number(ctx.pedido.COD_PED);
        SaiRelatorioPedido(LayoutPedido16(linhas, db::DataHoraServidor(db).date(),
                                    ctx.hora.isValid() ? ctx.hora : QTime::currentTime()), saida);
    });
}

void registerImpressaoPedidoRelatorioRoutines()
{
    db::registerRoutine({u"SP_ERP_CONSINF_IMPRESSAO_PEDIDO_16"_s,
                         {{u"@PCOD_EMP"_s, QMetaType::Int},
                          {u"@PCOD_DIV"_s, QMetaType::Int},
                          {u"@PCOD_PED"_s, QMetaType::Int}},
                         consulta16});
}

} // namespace tarvo::sales
