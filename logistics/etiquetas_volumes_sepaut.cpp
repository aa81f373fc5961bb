#include "logistics/etiquetas_volumes_sepaut.h"

#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"

#include <QSqlQuery>

namespace tarvo::logistics {

namespace {

QString texto(const QVariant &v) { return v.toString().trimmed(); }

} // namespace

int NumeroVolumesEtiqueta(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um número inteiro válido.").arg(texto.trimmed()));
    // The label's code has three digits for the volume: more would repeat codes.
    if (n > 999)
        throw Error(QStringLiteral("O pedido possui %1 volumes e a etiqueta de volumes comporta no "
                                   "máximo 999.\rImpressão da etiqueta cancelada!")
                        .arg(n));
    return n;
}

db::RowSet PRC_ERP_CONS_ETQVOLUMES_SEPAUT(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                          int PTIPO, const QString &PNOME_USUARIO)
{
    const int empresa = PCOD_EMP;
    const int pedido = PCOD_PED;
    const bool soFinalizados = PTIPO == 2;
    const QString &usuario = PNOME_USUARIO;
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT PD.COD_PED, PD.COD_CLI, PD.VOLUME, CID.DESCRICAO, CID.UF, CLI.NOME_FANTASIA,"
            " CLI.RAZAO_SOCIAL, PD.COD_DIV, PD.DATA, PD.VR_PEDIDO, PD.SEQ_ENTREGA, PD.NF,"
            " PD.SITUACAO"
            " FROM PV_PEDIDO PD"
            " INNER JOIN TCLIENTES CLI ON (PD.COD_EMP = CLI.COD_EMP AND PD.COD_CLI = CLI.COD_CLI)"
            " LEFT JOIN TCIDADES CID ON (CLI.COD_EMP = CID.COD_EMP AND CLI.CIDADE = CID.COD_CID)"
            " WHERE ") +
            // The order by its number: never analysed, PostgreSQL may walk the company's orders
            // through another index led by the company.
            db::columnLeadingNoIndex(db, QStringLiteral("PD.COD_EMP")) +
            QStringLiteral(" = ? AND PD.COD_PED = ?"),
        {empresa, pedido});
    db::RowSet rows;
    rows.columns = QStringList{
        QStringLiteral("COD_EMP"),      QStringLiteral("COD_PED"),
        QStringLiteral("COD_CLI"),      QStringLiteral("VOLUME"),
        QStringLiteral("DESC_CID"),     QStringLiteral("NOME_FANTASIA"),
        QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("COD_FILIAL"),
        QStringLiteral("DATA"),         QStringLiteral("VR_PEDIDO"),
        QStringLiteral("NUM_VOLUME"),   QStringLiteral("ID_ETIQ"),
        QStringLiteral("DESC_VOL"),     QStringLiteral("NOME_USUARIO"),
        QStringLiteral("USUARIO_IMPRESSAO"), QStringLiteral("PED_CODEBAR"),
        QStringLiteral("SEQ_ENTREGA"),  QStringLiteral("NF")};
    if (!q.next() || (soFinalizados && texto(q.value(12)) != QLatin1String("F"))) {
        return rows;
    }
    const QString volume = texto(q.value(2));
    const QString cidade = texto(q.value(3)) + QStringLiteral(" - ") + texto(q.value(4));
    const auto linha = [&](const QVariant &n, const QString &desc, const QVariant &codigo) {
        return QVariantList{empresa,
                            q.value(0).toInt(),
                            q.value(1).toInt(),
                            volume,
                            cidade,
                            texto(q.value(5)),
                            texto(q.value(6)),
                            q.value(7).toInt(),
                            db::toDateTime(q.value(8)),
                            q.value(9).toDouble(),
                            n,
                            n,
                            desc,
                            usuario,
                            usuario,
                            codigo,
                            q.value(10),
                            q.value(11)};
    };
    if (volume.isEmpty()) {
        rows.rows << linha(QVariant(), QString(), QVariant());
    } else {
        const int total = NumeroVolumesEtiqueta(volume);
        const QString codPed = CompletaCaracter(pedido, 9, QStringLiteral("E"), QStringLiteral("0"));
        for (int n = 1; n <= total; ++n)
            rows.rows << linha(n, QString::number(n) + QStringLiteral(" / ") + volume,
                               codPed + CompletaCaracter(n, 3, QStringLiteral("E"),
                                                         QStringLiteral("0")));
    }
    return rows;
}

} // namespace tarvo::logistics
