#include "sales/volumes_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/report_template.h"
#include "logistics/impressao_etiquetas.h"
#include "sales/parametros_venda.h"

#include <QSqlQuery>

namespace tarvo::sales {

namespace {

const QString avisoSemVolumes = QStringLiteral(
    "ATENÇÃO! Pedido %1 não possui informação de volumes, etiqueta NÃO será impressa !!!\n"
    "Impressão continua...");

} // namespace

void PRC_ERP_PROC_BAIXASLD_ETIQCODEBAR_FATPED(db::Database &, int, int)
{
    throw Error(QStringLiteral("Baixa de saldo das etiquetas de código de barras do pedido ainda "
                               "não disponível."));
}

void PRC_ERP_CB_FINALIZA_ETIQUETA_UA(db::Database &, int, int, int)
{
    throw Error(QStringLiteral("Finalização das etiquetas de unidade de armazenagem do pedido "
                               "ainda não disponível."));
}

void AtualizaVolumePedido(db::Database &db, int order)
{
    const int company = db::currentCompany();
    const int volumes = db.scalar(QStringLiteral("SELECT COUNT(COD_PED) FROM PV_PED_ITEM_VOLUMES"
                                                 " WHERE COD_EMP = ? AND COD_PED = ?"),
                                  {company, order})
                            .toInt();
    db.exec(
        QStringLiteral("UPDATE PV_PEDIDO SET VOLUME = ? WHERE COD_EMP = ? AND COD_PED = ?"),
        {volumes > 0 ? QVariant(QString::number(volumes)) : QVariant(QMetaType(QMetaType::QString)),
         company, order});
}

bool BaixaSaldoEtiquetaCodebarPedido(db::Database &db, int company, int order, QString &texto)
{
    texto.clear();
    try {
        const QString habilitado = ParametrosVenda::le(db).HAB_BAIXASLD_ETIQCODEBAR_VIAFAT;
        if (habilitado != QLatin1String("S"))
            return true;
        PRC_ERP_PROC_BAIXASLD_ETIQCODEBAR_FATPED(db, company, order);
        texto = QStringLiteral("OK");
        return true;
    } catch (const std::exception &e) {
        texto = QString::fromUtf8(e.what());
        return false;
    }
}

UsuarioEtiquetaVolume UsuarioEtiquetaVolume::atual(db::Database &db)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    UsuarioEtiquetaVolume u;
    u.nome = user.name;
    QSqlQuery q = db.exec(QStringLiteral("SELECT NOME, TIPO_EXIBICAO, CFG_PATHPRINTER_ETIQUETA"
                                         " FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                          {user.companyCode, user.userCode});
    if (q.next()) {
        if (!q.value(0).toString().trimmed().isEmpty())
            u.nome = q.value(0).toString().trimmed();
        u.tipoExibicao = q.value(1).toInt();
        u.impressora = q.value(2).toString().trimmed();
    }
    return u;
}

bool ConsultaDadosEtiquetaVolume(db::Database &db, DadosEtiquetaVolume &dados, QString &texto,
                                 int order)
{
    try {
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT PED.COD_PED, PED.COD_CLI, PED.VOLUME, CID.DESCRICAO, CID.UF,"
                           " CLI.NOME_FANTASIA, CLI.RAZAO_SOCIAL FROM PV_PEDIDO PED"
                           " INNER JOIN TCLIENTES CLI ON (PED.COD_EMP = CLI.COD_EMP"
                           " AND PED.COD_CLI = CLI.COD_CLI)"
                           " INNER JOIN PV_PEDIDO_ENDERECO ENDE ON (ENDE.COD_EMP = PED.COD_EMP"
                           " AND ENDE.COD_PED = PED.COD_PED)"
                           " INNER JOIN TCIDADES CID ON (CLI.COD_EMP = CID.COD_EMP"
                           " AND ENDE.CIDADE = CID.COD_CID)"
                           " WHERE PED.COD_EMP = ? AND PED.COD_PED = ?"),
            {db::currentCompany(), order});
        if (!q.next()) {
            texto = QStringLiteral("Pedido %1 não encontrado!").arg(order);
            return false;
        }
        dados.COD_PED = q.value(0).toInt();
        dados.COD_CLI = q.value(1).toInt();
        dados.VOLUME = q.value(2).toString().trimmed();
        dados.DESC_CID = q.value(3).toString().trimmed() + QStringLiteral(" - ") +
                         q.value(4).toString().trimmed();
        dados.NOME_FANTASIA = q.value(5).toString().trimmed();
        dados.RAZAO_SOCIAL = q.value(6).toString().trimmed();
    } catch (const std::exception &e) {
        texto = QStringLiteral("ERRO ao pesquisar informações sobre a etiqueta!\nMsg.Original: ") +
                QString::fromUtf8(e.what());
        return false;
    }
    if (dados.VOLUME.isEmpty()) {
        texto = avisoSemVolumes.arg(order);
        return false;
    }
    return true;
}

report::BandReport EtiquetaVolumePadrao()
{
    // A 100 x 50 mm label, one per page.
    report::BandReport r(report::PageSetup::custom(100, 50).margins(3, 3, 3, 3));
    report::Font rotulo;
    rotulo.pointSize = 8;
    report::Font destaque;
    destaque.pointSize = 12;
    destaque.bold = true;
    report::Font cliente = destaque;
    cliente.pointSize = 11;
    report::Font volume = destaque;
    volume.pointSize = 14;
    // The bar code carries its digits under the bars.
    r.detail()
        .height(44)
        .field(0, 0, 94, QStringLiteral("CLIENTE"), {}, report::Align::Left, cliente)
        .text(0, 7.5, QStringLiteral("Pedido:"), rotulo)
        .field(13, 6.5, 33, QStringLiteral("COD_PED"), {}, report::Align::Left, destaque)
        .text(50, 7.5, QStringLiteral("Volume:"), rotulo)
        .field(63, 6, 31, QStringLiteral("NUM_VOLUME"), {}, report::Align::Left, volume)
        .text(0, 14, QStringLiteral("Cidade:"), rotulo)
        .field(13, 14, 81, QStringLiteral("DESC_CID"), {}, report::Align::Left, rotulo)
        .text(0, 19.5, QStringLiteral("Usuário:"), rotulo)
        .field(13, 19.5, 81, QStringLiteral("USUARIO"), {}, report::Align::Left, rotulo)
        .barcodeField(7, 26, 80, 17, report::BarcodeType::Code128, QStringLiteral("CODIGO_BARRAS"));
    return r;
}

report::Document MontaEtiquetasVolumePadrao(const DadosEtiquetaVolume &dados,
                                            const UsuarioEtiquetaVolume &usuario)
{
    const int total = NumeroVolumesEtiqueta(dados.VOLUME);
    const report::BandReport modelo = EtiquetaVolumePadrao();
    report::ReportRun run(modelo);
    const QString pedido = QString::number(dados.COD_PED);
    for (int n = 1; n <= total; ++n) {
        run.addRow({
            {QStringLiteral("CLIENTE"),
             usuario.tipoExibicao != 0 ? dados.RAZAO_SOCIAL : dados.NOME_FANTASIA},
            {QStringLiteral("COD_PED"), pedido},
            {QStringLiteral("DESC_CID"), dados.DESC_CID},
            {QStringLiteral("NUM_VOLUME"),
             QString::number(n) + QStringLiteral(" / ") + dados.VOLUME.trimmed()},
            {QStringLiteral("USUARIO"), usuario.nome},
            {QStringLiteral("CODIGO_BARRAS"),
             CompletaCaracter(pedido, 9, QStringLiteral("E"), QStringLiteral("0")) +
                 CompletaCaracter(n, 3, QStringLiteral("E"), QStringLiteral("0"))},
        });
    }
    return run.finish();
}

bool ExisteLayoutEtiquetaVolume(db::Database &db, QString &nomeLayout)
{
    nomeLayout.clear();
    try {
        QSqlQuery q = db.exec(QStringLiteral("SELECT NOME_LAYOUT FROM VD_LAYOUT_ETIQUETAS"
                                             " WHERE COD_EMP = ? AND TIPO_ETIQUETA = 4"
                                             " ORDER BY COD_LAYOUT"),
                              {db::currentCompany()});
        if (!q.next())
            return false;
        nomeLayout = q.value(0).toString();
        return true;
    } catch (const std::exception &e) {
        TRyMessage::ShowError(
            QStringLiteral("ERRO ao pesquisar layout personalizado da etiqueta Volumes!\n"
                           "Msg.Original: ") +
            QString::fromUtf8(e.what()));
        return false;
    }
}

void ImprimeEtiquetaVolumePersonalizada(db::Database &db, const QString &nomeLayout, int order,
                                        const SaidaEtiquetasVolume &saida)
{
    const int company = db::currentCompany();
    const UsuarioEtiquetaVolume usuario = UsuarioEtiquetaVolume::atual(db);
    const db::RowSet rows =
        logistics::PRC_ERP_CONS_ETQVOLUMES_SEPAUT(db, company, order, 1, usuario.nome);
    if (rows.value(0, QStringLiteral("VOLUME")).toString().trimmed().isEmpty()) {
        TRyMessage::ShowInformation(avisoSemVolumes.arg(order));
        return;
    }
    report::ReportTemplate modelo;
    try {
        const QVariant codigo =
            db.scalar(QStringLiteral("SELECT COD_LAYOUT FROM VD_LAYOUT_ETIQUETAS WHERE COD_EMP = ?"
                                     " AND TIPO_ETIQUETA = 4 AND NOME_LAYOUT = ?"
                                     " ORDER BY COD_LAYOUT"),
                      {company, nomeLayout});
        modelo = logistics::CarregaLayoutEtiqueta(db, codigo.toInt(), 4).design;
    } catch (const std::exception &e) {
        TRyMessage::ShowError(
            QStringLiteral("ERRO ao carregar o layout da etiqueta Volumes!\nMsg.Original: ") +
            QString::fromUtf8(e.what()));
        return;
    }
    try {
        saida(logistics::MontaEtiquetasLayout(modelo, 4, rows), order);
    } catch (const std::exception &e) {
        TRyMessage::ShowError(
            QStringLiteral("ERRO ao realizar impressão de etiqueta Volumes! Msg: Original: ") +
            QString::fromUtf8(e.what()));
    }
}

void ImprimeEtiquetaVolumePadrao(db::Database &db, const UsuarioEtiquetaVolume &usuario, int order,
                                 const SaidaEtiquetasVolume &saida)
{
    DadosEtiquetaVolume dados;
    QString texto;
    if (!ConsultaDadosEtiquetaVolume(db, dados, texto, order)) {
        TRyMessage::ShowError(texto);
        return;
    }
    const report::Document etiquetas = MontaEtiquetasVolumePadrao(dados, usuario);
    try {
        saida(etiquetas, order);
    } catch (const std::exception &e) {
        TRyMessage::ShowError(
            QStringLiteral("ERRO ao realizar impressão de etiqueta Volumes! Msg: Original: ") +
            QString::fromUtf8(e.what()));
    }
}

void ImprimeEtiquetasVolumePedido(db::Database &db, db::Dataset &pedidos,
                                  const SaidaEtiquetasVolume &saida)
{
    try {
        QString nomeLayout;
        const bool personalizado = ExisteLayoutEtiquetaVolume(db, nomeLayout);
        const UsuarioEtiquetaVolume usuario = UsuarioEtiquetaVolume::atual(db);
        pedidos.First();
        while (!pedidos.Eof()) {
            const int order = pedidos.FieldByName(QStringLiteral("COD_PED")).AsInteger();
            if (personalizado)
                ImprimeEtiquetaVolumePersonalizada(db, nomeLayout, order, saida);
            else
                ImprimeEtiquetaVolumePadrao(db, usuario, order, saida);
            pedidos.Next();
        }
    } catch (const std::exception &e) {
        TRyMessage::ShowError(QString::fromUtf8(e.what()));
    }
    TRyMessage::ShowInformation(
        QStringLiteral("Processo de impressão de Etiquetas de Volume finalizado !"));
}

} // namespace tarvo::sales
