#include "sales/etiquetas_miudezas_volumes.h"

#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/report/band_report.h"
#include "framework/report/report_template.h"
#include "logistics/etiquetas_volumes_sepaut.h"
#include "logistics/impressao_etiquetas.h"
#include "sales/parametros_venda.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::sales {

namespace {

const QString S = QStringLiteral("S");

QString texto(const QVariant &v) { return v.toString().trimmed(); }

// What is left of the quantity after the whole standard packages, in thousandths so that the
// division is exact.
double restoMiudezas(double qtd, double qtdEmbalagem)
{
    const qint64 quantidade = std::llround(qtd * 1000.0);
    const qint64 embalagem = std::llround(qtdEmbalagem * 1000.0);
    if (embalagem <= 0)
        return static_cast<double>(quantidade) / 1000.0;
    return static_cast<double>(quantidade % embalagem) / 1000.0;
}

} // namespace

db::RowSet SP_ERP_CONS_ETIQUETAS_MIUDEZAS(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                          int PTIPOCLI)
{
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT PED.COD_PED, PED.DATA, PED.DT_ENTREGA, CLI.NOME_FANTASIA, CLI.RAZAO_SOCIAL,"
            " CID.DESCRICAO, SETOR.DESCRICAO, IT.COD_PROD, PRO.DESCRICAO, IT.UNID, IT.QTD,"
            " PRO.PE_QTD"
            " FROM PV_PEDIDO PED"
            " INNER JOIN PV_PED_ITEM IT ON (IT.COD_EMP = PED.COD_EMP AND IT.COD_PED = PED.COD_PED)"
            " LEFT JOIN TCLIENTES CLI ON (CLI.COD_EMP = PED.COD_EMP AND CLI.COD_CLI = PED.COD_CLI)"
            " LEFT JOIN TCIDADES CID ON (CID.COD_EMP = CLI.COD_EMP AND CID.COD_CID = CLI.CIDADE)"
            " LEFT JOIN CE_PRODUTOS PRO ON (PRO.COD_EMP = IT.COD_EMP"
            " AND PRO.COD_PROD = ") +
            db.dialect().integerCode(QStringLiteral("IT.COD_PROD")) +
            QStringLiteral(
                ")"
                " LEFT JOIN CE_SETORESTOQUE SETOR ON (SETOR.COD_EMP = PRO.COD_EMP"
                " AND SETOR.COD_SET = PRO.COD_SET)"
                " WHERE PED.COD_EMP = ? AND PED.COD_PED = ? AND COALESCE(IT.CANCELADO, 'N') <> 'S'"
                " ORDER BY SETOR.DESCRICAO") +
            db::textCollationClause(db.engine()) + QStringLiteral(", IT.COD_PROD, IT.ITEM"),
        {PCOD_EMP, PCOD_PED});
    const bool fantasia = PTIPOCLI == 0;
    db::RowSet rows;
    rows.columns = QStringList{
        QStringLiteral("COD_PED"),  QStringLiteral("DATA"),      QStringLiteral("DT_ENTREGA"),
        QStringLiteral("CLIENTE"),  QStringLiteral("CIDADE"),    QStringLiteral("DESC_SETOR"),
        QStringLiteral("COD_PROD"), QStringLiteral("DESC_PROD"), QStringLiteral("UNID"),
        QStringLiteral("QTD"),      QStringLiteral("PE_QTD"),    QStringLiteral("RESTO")};
    while (q.next()) {
        const double qtd = q.value(10).toDouble();
        const double embalagem = q.value(11).toDouble();
        const double resto = restoMiudezas(qtd, embalagem);
        // A line packed whole has no small parts to pick.
        if (resto <= 0.0)
            continue;
        rows.rows << QVariantList{q.value(0).toInt(),
                                  db::toDateTime(q.value(1)),
                                  db::toDateTime(q.value(2)),
                                  texto(q.value(fantasia ? 3 : 4)),
                                  texto(q.value(5)),
                                  texto(q.value(6)),
                                  texto(q.value(7)),
                                  texto(q.value(8)),
                                  texto(q.value(9)),
                                  qtd,
                                  q.isNull(11) ? QVariant() : QVariant(embalagem),
                                  resto};
    }
    return rows;
}

namespace {

report::Row linhaDoConjunto(const db::RowSet &rows, qsizetype i)
{
    report::Row row;
    for (qsizetype c = 0; c < rows.columns.size(); ++c)
        row.insert(rows.columns[c], rows.rows[i].value(c));
    return row;
}

QString dataCurta(const QVariant &v)
{
    const QDateTime d = db::toDateTime(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

report::Document MontaEtiquetasMiudezas(const db::RowSet &linhas, const QDateTime &impressao)
{
    report::Font f;
    f.family = QStringLiteral("Courier New");
    f.pointSize = 8;
    f.bold = true;
    const double lado = 100.076;
    report::BandReport r(report::PageSetup::custom(lado, lado).margins(0, 0, 0, 0));
    const double fim = lado - 2.0;
    r.pageHeader()
        .height(13.5)
        .line(0, 0.3, lado, 0.3)
        .text(2, 1.2, QStringLiteral("Pedido :"), f)
        .field(17, 1.2, 16, QStringLiteral("COD_PED"), {}, report::Align::Left, f)
        .text(33, 1.2, QStringLiteral("Data:"), f)
        .field(42.5, 1.2, 17.5, QStringLiteral("DATA"), {}, report::Align::Left, f)
        .text(61, 1.2, QStringLiteral("Entrega:"), f)
        .field(75.5, 1.2, 18, QStringLiteral("DT_ENTREGA"), {}, report::Align::Left, f)
        .text(2, 5.1, QStringLiteral("Cliente:"), f)
        .field(17, 5.1, 81, QStringLiteral("CLIENTE"), {}, report::Align::Left, f)
        .text(2, 9.0, QStringLiteral("Cidade :"), f)
        .field(17, 9.0, 50, QStringLiteral("CIDADE"), {}, report::Align::Left, f)
        .text(fim, 9.0, impressao.toString(QStringLiteral("dd/MM/yyyy hh:mm")), f,
              report::Align::Right)
        .line(0, 13.2, lado, 13.2);
    report::Grouping &setor = r.setGroup(QStringLiteral("DESC_SETOR"));
    setor.newPagePerGroup = true;
    r.groupHeader()
        .height(10.6)
        .text(2, 0.8, QStringLiteral("Setor  :"), f)
        .field(17, 0.8, 81, QStringLiteral("DESC_SETOR"), {}, report::Align::Left, f)
        .line(0, 4.6, lado, 4.6)
        .text(2, 5.6, QStringLiteral("Código"), f)
        .text(22, 5.6, QStringLiteral("Descrição"), f)
        .text(79, 5.6, QStringLiteral("Unid."), f, report::Align::Right)
        .text(fim, 5.6, QStringLiteral("Qtd."), f, report::Align::Right)
        .line(0, 10.3, lado, 10.3);
    r.addGroup(QStringLiteral("COD_PROD"));
    r.detail()
        .height(5)
        .field(2, 0.8, 19, QStringLiteral("COD_PROD"), {}, report::Align::Left, f)
        .field(22, 0.8, 48, QStringLiteral("DESC_PROD"), {}, report::Align::Left, f)
        .field(70, 0.8, 9, QStringLiteral("UNID"), {}, report::Align::Right, f)
        .field(80, 0.8, fim - 80, QStringLiteral("RESTO"), {}, report::Align::Right, f)
        .line(0, 4.8, lado, 4.8);
    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        report::Row row = linhaDoConjunto(linhas, i);
        row.insert(QStringLiteral("DATA"), dataCurta(linhas.value(i, QStringLiteral("DATA"))));
        row.insert(QStringLiteral("DT_ENTREGA"),
                   dataCurta(linhas.value(i, QStringLiteral("DT_ENTREGA"))));
        // Courier keeps every character as wide: what fits the column is known by count.
        row.insert(QStringLiteral("DESC_PROD"),
                   linhas.value(i, QStringLiteral("DESC_PROD")).toString().left(27));
        row.insert(QStringLiteral("RESTO"),
                   formatFloat(linhas.value(i, QStringLiteral("RESTO")).toDouble(), 3));
        run.addRow(row);
    }
    report::Document d = run.finish();
    // The vertical rules down each side of every label.
    for (report::Page &p : d.pages) {
        for (const double x : {0.3, lado - 0.3}) {
            report::Element e;
            e.kind = report::ElementKind::Line;
            e.xMm = x;
            e.yMm = 0;
            e.widthMm = 0;
            e.heightMm = lado;
            e.penMm = 0.2;
            p.elements.push_back(e);
        }
    }
    return d;
}

void ImprimeEtiquetasMiudezas(db::Database &db, int pedido, const SaidaEtiqueta &saida)
{
    try {
        if (ParametrosVenda::le(db).HAB_ETIQUETA_MIUDEZA != S)
            return;
        const UsuarioEtiquetaVolume usuario = UsuarioEtiquetaVolume::atual(db);
        if (usuario.impressora.isEmpty())
            return;
        const db::RowSet linhas = SP_ERP_CONS_ETIQUETAS_MIUDEZAS(db, db::currentCompany(), pedido,
                                                                 usuario.tipoExibicao);
        if (linhas.isEmpty())
            return;
        saida(MontaEtiquetasMiudezas(linhas, QDateTime::currentDateTime()), usuario.impressora);
    } catch (const std::exception &e) {
        // The order is saved: the clerk hears of the missing labels, the save goes on.
        TRyMessage::ShowMessageBox(
            QStringLiteral("Não foi possível imprimir as etiquetas de miudezas do pedido %1.\r"
                           "Msg.Original: ")
                    .arg(pedido) +
                QString::fromUtf8(e.what()),
            0, 0, 0);
    }
}

bool ConsultaDadosEtiquetaVolumes(db::Database &db, int pedido, int tipo,
                                  DadosEtiquetaVolume &dados)
{
    QString sql = QStringLiteral(
        "SELECT PD.COD_PED, PD.COD_CLI, PD.VOLUME, CID.DESCRICAO, CID.UF, CLI.NOME_FANTASIA,"
        " CLI.RAZAO_SOCIAL FROM PV_PEDIDO PD"
        " INNER JOIN TCLIENTES CLI ON (PD.COD_EMP = CLI.COD_EMP AND PD.COD_CLI = CLI.COD_CLI)"
        " INNER JOIN TCIDADES CID ON (CLI.COD_EMP = CID.COD_EMP AND CLI.CIDADE = CID.COD_CID)"
        " WHERE PD.COD_EMP = ? AND PD.COD_PED = ?");
    if (tipo == 2)
        sql += QStringLiteral(" AND PD.SITUACAO = 'F'");
    QSqlQuery q = db.exec(sql, {db::currentCompany(), pedido});
    if (!q.next())
        return false;
    dados.COD_PED = q.value(0).toInt();
    dados.COD_CLI = q.value(1).toInt();
    dados.VOLUME = texto(q.value(2));
    dados.DESC_CID = texto(q.value(3)) + QStringLiteral(" - ") + texto(q.value(4));
    dados.NOME_FANTASIA = texto(q.value(5));
    dados.RAZAO_SOCIAL = texto(q.value(6));
    return true;
}

db::RowSet AbreEtiquetasVolumes(db::Database &db, int pedido, int tipo)
{
    return logistics::PRC_ERP_CONS_ETQVOLUMES_SEPAUT(db, db::currentCompany(), pedido, tipo,
                                                    UsuarioEtiquetaVolume::atual(db).nome);
}

void ImprimeEtiquetasVolumesSepAut(db::Database &db, int pedido, bool pedidoPeloMenu,
                                   bool janelaSeparacaoAberta, const SaidaEtiqueta &saida)
{
    if (!janelaSeparacaoAberta && !pedidoPeloMenu)
        return;
    {
        const ParametrosVenda v = ParametrosVenda::le(db);
        if (v.HAB_SEPARAUTOMAT != S || v.HAB_ETIQUETAS_VOLUME != S)
            return;
    }
    QString nomeLayout;
    bool personalizado = false;
    try {
        QSqlQuery q = db.exec(QStringLiteral("SELECT NOME_LAYOUT FROM VD_LAYOUT_ETIQUETAS"
                                             " WHERE COD_EMP = ? AND TIPO_ETIQUETA = 4"
                                             " ORDER BY COD_LAYOUT"),
                              {db::currentCompany()});
        personalizado = q.next();
        if (personalizado)
            nomeLayout = q.value(0).toString();
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("ERRO ao pesquisar layout personalizado da etiqueta "
                                       "Volumes(Sep. Automatizada)!\r Msg.Original: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
        return;
    }
    // The picking window open means the order was just saved there.
    const bool menu = !janelaSeparacaoAberta;
    const int tipo = menu ? 2 : 1;
    const UsuarioEtiquetaVolume usuario = UsuarioEtiquetaVolume::atual(db);
    db::RowSet linhas;
    DadosEtiquetaVolume dados;
    bool existe = false;
    QString volume;
    if (personalizado) {
        linhas = AbreEtiquetasVolumes(db, pedido, tipo);
        existe = !linhas.isEmpty();
        volume = texto(linhas.value(0, QStringLiteral("VOLUME")));
    } else {
        existe = ConsultaDadosEtiquetaVolumes(db, pedido, tipo, dados);
        volume = dados.VOLUME;
    }
    if (!existe) {
        if (menu)
            MensagemSistema(QStringLiteral("Pedido de Venda não Finalizado."), QStringLiteral("I"));
        return;
    }
    if (volume.isEmpty()) {
        if (menu)
            MensagemSistema(QStringLiteral("Pedido de Venda não possui quantidade de Volumes.\r"
                                           "Impressão da etiqueta cancelada!"),
                            QStringLiteral("I"));
        return;
    }
    const int total = NumeroVolumesEtiqueta(volume);

    if (personalizado) {
        report::ReportTemplate modelo;
        try {
            const QVariant codigo = db.scalar(
                QStringLiteral("SELECT COD_LAYOUT FROM VD_LAYOUT_ETIQUETAS WHERE COD_EMP = ?"
                               " AND TIPO_ETIQUETA = 4 AND NOME_LAYOUT = ? ORDER BY COD_LAYOUT"),
                {db::currentCompany(), nomeLayout});
            modelo = logistics::CarregaLayoutEtiqueta(db, codigo.toInt(), 4).design;
        } catch (const std::exception &e) {
            MensagemSistema(QStringLiteral("ERRO ao carregar o layout da etiqueta Volumes(Sep. "
                                           "Automatizada)!\r Msg.Original: ") +
                                QString::fromUtf8(e.what()),
                            QStringLiteral("E"));
            return;
        }
        try {
            saida(logistics::MontaEtiquetasLayout(modelo, 4, linhas), usuario.impressora);
        } catch (const std::exception &e) {
            MensagemSistema(QStringLiteral("Erro ao realizar impressão de etiqueta Volumes(Sep. "
                                           "Automatizada). Msg: Original: ") +
                                QString::fromUtf8(e.what()),
                            QStringLiteral("E"));
        }
        return;
    }

    // One label at a time: those printed before a failure stay printed.
    const report::Document etiquetas = MontaEtiquetasVolumePadrao(dados, usuario);
    for (int n = 0; n < total && n < static_cast<int>(etiquetas.pages.size()); ++n) {
        try {
            report::Document uma;
            uma.setup = etiquetas.setup;
            uma.pages.push_back(etiquetas.pages[static_cast<std::size_t>(n)]);
            saida(uma, usuario.impressora);
        } catch (const std::exception &e) {
            MensagemSistema(QStringLiteral("Erro ao realizar impressão de etiquetas. Msg: "
                                           "Original: ") +
                                QString::fromUtf8(e.what()),
                            QStringLiteral("E"));
            return;
        }
    }
}

} // namespace tarvo::sales
