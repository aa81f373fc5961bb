#include "logistics/regras/etiquetas_volume_pedido.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/ry_application_context.h"
#include "sales/parametros_venda.h"
#include "sales/volumes_pedido.h"

#include <QFileInfo>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::logistics {

namespace {

bool soDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (!c.isDigit())
            return false;
    return true;
}

report::BandReport layoutEtiqueta(const QImage &logo)
{
    report::BandReport r(report::PageSetup::custom(100, 50).margins(1, 1, 1, 1));
    report::Font cliente;
    cliente.pointSize = 16;
    cliente.bold = true;
    report::Font texto;
    texto.pointSize = 11;
    report::Font volume = cliente;
    volume.pointSize = 14;
    report::Band &b = r.detail().height(48);
    if (!logo.isNull())
        b.image(1, 0, 95.5, 15.6, logo);
    b.field(1, 16.5, 96, u"CLIENTE"_s, {}, report::Align::Left, cliente)
        .text(1, 24.5, u"Separador :"_s, texto)
        .field(24, 24.5, 73, u"SEPARADOR"_s, {}, report::Align::Left, texto)
        .text(1, 30, u"Cidade      :"_s, texto)
        .field(24, 30, 73, u"CIDADE"_s, {}, report::Align::Left, texto)
        .text(1, 35.5, u"Pedido      :"_s, texto)
        .named(u"lblPedido"_s)
        .field(24, 35.5, 40, u"COD_PED"_s, {}, report::Align::Left, texto)
        .named(u"dbPedido"_s)
        .text(1, 41, u"Volume:"_s, volume)
        .field(24, 41, 73, u"VOLUME"_s, {}, report::Align::Left, volume)
        .show(u"lblPedido"_s, false)
        .show(u"dbPedido"_s, false);
    return r;
}

QImage logotipo(db::Database &db)
{
    const QString caminho = sales::ParametrosVenda::le(db).PATH_LOGOTIPO_IMP.trimmed();
    if (caminho.isEmpty() || !QFileInfo::exists(caminho))
        return {};
    return QImage(caminho);
}

QString impressoraEtiqueta(db::Database &db)
{
    return sales::UsuarioEtiquetaVolume::atual(db).impressora;
}

} // namespace

// Here and in ImprimeEtiquetasVolumeDigitadas the order is read and written by its number with
// the company as an expression on PostgreSQL: never analysed, it prices every index led by the
// company alike for the company and the number, and from a few thousand orders takes a
// shallower one bounded by the company alone.
std::optional<PedidoEtiquetaVolume> ConsultaPedidoEtiquetaVolume(db::Database &db, int codPed)
{
    QSqlQuery q =
        db.exec(u"SELECT P.COD_PED, C.RAZAO_SOCIAL, CI.DESCRICAO, P.VOLUME"
                " FROM PV_PEDIDO P"
                " INNER JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
                " INNER JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
                " WHERE %1 = ? AND P.COD_PED = ? AND COALESCE(P.SITUACAO, '') <> 'C'"_s.arg(
                    db::columnLeadingNoIndex(db, u"P.COD_EMP"_s)),
                {db::currentCompany(), codPed});
    if (!q.next())
        return std::nullopt;
    return PedidoEtiquetaVolume{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString()};
}

report::Document MontaEtiquetaVolume(const PedidoEtiquetaVolume &pedido, const QString &separador,
                                     int volume, int total, const QImage &logo)
{
    const report::BandReport modelo = layoutEtiqueta(logo);
    report::ReportRun run(modelo);
    run.addRow({
        {u"CLIENTE"_s, pedido.RAZAO_SOCIAL.trimmed().left(27)},
        {u"SEPARADOR"_s, separador},
        {u"CIDADE"_s, pedido.DESCRICAO.trimmed()},
        {u"COD_PED"_s, QString::number(pedido.COD_PED)},
        {u"VOLUME"_s, QString::number(volume) + u" de "_s + QString::number(total)},
    });
    return run.finish();
}

ResultadoEtiquetaVolume ImprimeEtiquetasVolumeDigitadas(db::Database &db,
                                                        const EtiquetaVolumeDigitada &digitada,
                                                        const sales::SaidaEtiqueta &saida)
{
    ResultadoEtiquetaVolume r;
    const auto recusa = [&r](const QString &texto, const QString &tipo, CampoEtiquetaVolume foco) {
        r.mensagens.append({texto, tipo});
        r.foco = foco;
        return r;
    };
    const QString pedidoTexto = digitada.pedido.trimmed();
    const QString volumesTexto = digitada.volumes.trimmed();
    if (pedidoTexto.isEmpty())
        return recusa(u"Informe o pedido de venda para a etiqueta desejada.!"_s, u"I"_s,
                      CampoEtiquetaVolume::Pedido);
    if (volumesTexto.isEmpty())
        return recusa(u"Informe a quantidade de volumes para a etiqueta desejada."_s, u"I"_s,
                      CampoEtiquetaVolume::Volumes);
    const QString inexistente = u"Pedido de venda inexistente!"_s;
    if (!soDigitos(pedidoTexto))
        return recusa(inexistente, u"I"_s, CampoEtiquetaVolume::Pedido);
    if (!soDigitos(volumesTexto))
        return recusa(u"Informe a quantidade de volumes para a etiqueta desejada."_s, u"I"_s,
                      CampoEtiquetaVolume::Volumes);
    std::optional<PedidoEtiquetaVolume> pedido;
    try {
        pedido = ConsultaPedidoEtiquetaVolume(db, pedidoTexto.toInt());
    } catch (const std::exception &e) {
        r.mensagens.append(
            {u"Erro ao pesquisar pedido de venda - Msg. Org: "_s + QString::fromUtf8(e.what()),
             u"E"_s});
    }
    if (!pedido)
        return recusa(inexistente, u"I"_s, CampoEtiquetaVolume::Pedido);
    const int total = volumesTexto.toInt();
    const int separador = digitada.funcionario.section(u'-', 0, 0).trimmed().toInt();
    try {
        if (separador == 0)
            throw Error(u"Funcionário de separação não informado."_s);
        db.write(u"UPDATE PV_PEDIDO SET COD_FUNC = ?, USUARIO_IMP_ETIQUETA = ?,"
                 " DT_HR_IMPRESSAO_ETIQUETA = ?, VOLUME = ? WHERE %1 = ? AND COD_PED = ?"_s.arg(
                     db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                 {separador, db::currentNickname().left(30),
                  QDateTime(db.serverDateTime().date(), QTime(0, 0)), QString::number(total),
                  db::currentCompany(), pedido->COD_PED});
    } catch (const std::exception &e) {
        r.mensagens.append({u"Erro ao atualizar usuário de separação para o pedido - Msg. Org: "_s +
                                QString::fromUtf8(e.what()),
                            u"E"_s});
        return r;
    }
    const QString nome = digitada.funcionario.section(u'-', 1);
    try {
        const QImage logo = logotipo(db);
        const QString impressora = impressoraEtiqueta(db);
        for (int n = 1; n <= total; ++n) {
            saida(MontaEtiquetaVolume(*pedido, nome, n, total, logo), impressora);
            ++r.impressas;
        }
    } catch (const std::exception &e) {
        r.mensagens.append(
            {u"Erro ao imprimir etiquetas - Msg. Org: "_s + QString::fromUtf8(e.what()), u"E"_s});
    }
    return r;
}

} // namespace tarvo::logistics
