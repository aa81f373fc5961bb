#include "logistics/canhotos_romaneio.h"

#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/report/band_report.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;
using report::Band;
using report::Font;

namespace {

Font fonte(double pt, bool bold = false)
{
    Font f;
    f.pointSize = pt;
    f.bold = bold;
    return f;
}

void cabecalho(report::BandReport &r, int romId, const QString &itinerario,
               const QDateTime &emissao)
{
    const double w = r.setup().contentWidthMm();
    r.pageHeader()
        .height(24)
        .text(0, 0, u":: ERP - Tarvo ::"_s, fonte(8, true))
        .text(w - 60, 0, u"Página  :"_s, fonte(8))
        .pageNumber(w - 40, 0, 40, u"%1"_s, report::Align::Left, fonte(8))
        .text(w - 60, 4, u"Emissão :"_s, fonte(8))
        .text(w - 40, 4, emissao.toString(u"dd/MM/yyyy HH:mm:ss"_s), fonte(8))
        .text(0, 9, u"Relação de Canhotos Fiscais"_s, fonte(12, true), report::Align::Center, w)
        .text(0, 16, u"Romaneio: "_s + QString::number(romId), fonte(9, true))
        .text(60, 16, u"Itinerário: "_s + itinerario, fonte(9, true))
        .line(0, 22, w, 22);
}

// The block every variant has: receiver, date, the invoice and the stub texts.
void blocoCanhoto(Band &d, double w)
{
    d.box(0, 0, w, 26)
        .line(0, 10, w - 40, 10)
        .line(w - 40, 0, w - 40, 26)
        .text(1, 1, u"IDENTIFICAÇÃO E ASSINATURA DO RECEPTOR"_s, fonte(7))
        .text(w - 100, 1, u"DATA DE RECEBIMENTO"_s, fonte(7))
        .text(w - 39, 1, u"NF-e"_s, fonte(9, true))
        .text(w - 39, 8, u"N°"_s, fonte(9, true))
        .field(w - 32, 8, 30, u"NF"_s, QString(), report::Align::Left, fonte(9, true))
        .text(w - 39, 15, u"SÉRIE:"_s, fonte(9, true))
        .field(w - 26, 15, 24, u"SERIE"_s, QString(), report::Align::Left, fonte(9, true))
        .field(1, 12, w - 43, u"CLIENTE"_s, QString(), report::Align::Left, fonte(8))
        .field(1, 18, w - 43, u"MSG"_s, QString(), report::Align::Left, fonte(7));
}

void blocoPesquisa(Band &d, double w)
{
    d.box(0, 27, w, 28).text(1, 28, u"AVALIE NOSSOS SERVIÇOS - DE 0 A 5"_s, fonte(8, true));
    const QString linhas[] = {u"VENDEDOR"_s, u"MOTORISTA/AJUDANTE"_s, u"QUALIDADE NA ENTREGA"_s};
    double y = 33;
    for (const QString &l : linhas) {
        d.text(1, y, l, fonte(8)).text(45, y, u"0  1  2  3  4  5"_s, fonte(8));
        y += 5;
    }
    d.box(100, 29, w - 101, 25).text(101, 30, u"COMENTE:"_s, fonte(8, true));
}

} // namespace

QList<CanhotoRomaneio> ConsultaCanhotos(db::Database &db, int company, int romId)
{
    QSqlQuery q =
        db.exec(u"SELECT D.RAZAO_SOCIAL AS RAZAO_SOCIAL, V.ROMID, V.SEQ, V.COD_CLI,"
                " V.RAZAO_SOCIAL AS RAZAO_SOCIAL_1, V.SERIE, V.VR_PAR, V.NF, IT.ITNDES, IT.ITNCOD"
                " FROM VW_ERP_IMPROMANEIO V"
                " JOIN LG_ROMANEIO R ON R.COD_EMP = V.COD_EMP AND R.ROMID = V.ROMID"
                " LEFT JOIN LG_ITINERARIO IT ON IT.COD_EMP = R.COD_EMP AND IT.ITNCOD = R.ITNCOD"
                " LEFT JOIN TDIVISAO D ON D.COD_EMP = V.COD_EMP AND D.COD_DIV = V.COD_FIL"
                " WHERE V.COD_EMP = ? AND V.ROMID = ? AND V.TIPO_DOCTO = 'NF' ORDER BY V.SEQ"_s,
                {company, romId});
    const db::RowSet rs = db::RowSet::fromQuery(q);
    QList<CanhotoRomaneio> out;
    for (qsizetype i = 0; i < rs.size(); ++i) {
        CanhotoRomaneio c;
        c.RAZAO_SOCIAL = rs.value(i, u"RAZAO_SOCIAL"_s).toString();
        c.ROMID = rs.value(i, u"ROMID"_s).toInt();
        c.SEQ = rs.value(i, u"SEQ"_s).toInt();
        c.COD_CLI = rs.value(i, u"COD_CLI"_s).toInt();
        c.RAZAO_SOCIAL_1 = rs.value(i, u"RAZAO_SOCIAL_1"_s).toString();
        c.SERIE = rs.value(i, u"SERIE"_s).toString();
        c.VR_PAR = rs.value(i, u"VR_PAR"_s).toDouble();
        c.NF = rs.value(i, u"NF"_s).toInt();
        c.ITNDES = rs.value(i, u"ITNDES"_s).toString();
        c.ITNCOD = rs.value(i, u"ITNCOD"_s).toInt();
        c.MSG = u"RECEBEMOS DE "_s + c.RAZAO_SOCIAL + u" OS PRODUTOS CONSTANTES DA NOTA FISCAL"_s;
        c.CLIENTE = u"CLIENTE "_s + QString::number(c.COD_CLI) + u" - "_s +
                    c.RAZAO_SOCIAL_1.trimmed() + u" | VALOR: "_s +
                    QString::number(c.VR_PAR, 'g', 15).replace(u'.', u',');
        out.push_back(c);
    }
    return out;
}

bool CanhotosComPesquisa(db::Database &db, int company)
{
    return db.scalar(u"SELECT IMP_PESQ_SATISFACAO FROM NF_PARAMETROS WHERE COD_EMP = ?"_s,
                     {company})
               .toString()
               .trimmed() != u"N"_s;
}

QString mensagemSemCanhotos(int romId)
{
    return u"Não existem registros no romaneio "_s + QString::number(romId) +
           u" para geração de Canhotos Fiscais"_s;
}

report::Document RelacaoCanhotos(const QList<CanhotoRomaneio> &canhotos, int romId, bool pesquisa,
                                 const QDateTime &emissao)
{
    constexpr double margem = 6.35;
    report::BandReport r(report::PageSetup::a4().margins(margem, margem, margem, margem));
    const double w = r.setup().contentWidthMm();
    cabecalho(r, romId, canhotos.isEmpty() ? QString() : canhotos.first().ITNDES, emissao);
    Band &d = r.detail().height(pesquisa ? 59 : 30);
    blocoCanhoto(d, w);
    if (pesquisa)
        blocoPesquisa(d, w);
    r.summary().height(8).text(0, 2, u"Total de Registros: "_s + QString::number(canhotos.size()),
                               fonte(9, true));
    report::ReportRun run(r);
    for (const CanhotoRomaneio &c : canhotos)
        run.addRow(
            {{u"NF"_s, c.NF}, {u"SERIE"_s, c.SERIE}, {u"CLIENTE"_s, c.CLIENTE}, {u"MSG"_s, c.MSG}});
    return run.finish();
}

} // namespace tarvo::logistics
