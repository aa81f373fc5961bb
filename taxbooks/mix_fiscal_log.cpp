#include "taxbooks/mix_fiscal_log.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"

#include <QStringList>

namespace tarvo::taxbooks {

namespace {

// The item's value columns, in the order of the routine's parameters.
const QStringList &colunasItem()
{
    static const QStringList c = [] {
        QStringList l{QStringLiteral("NCM"),          QStringLiteral("NAT_REC"),
                      QStringLiteral("PIS_CST_E"),    QStringLiteral("PIS_ALQ_E"),
                      QStringLiteral("COFINS_CST_E"), QStringLiteral("COFINS_ALQ_E"),
                      QStringLiteral("PIS_CST_S"),    QStringLiteral("PIS_ALQ_S"),
                      QStringLiteral("COFINS_CST_S"), QStringLiteral("COFINS_ALQ_S"),
                      QStringLiteral("TIPO_MVA"),     QStringLiteral("MVA")};
        for (const char *s : {"SAC", "SAS", "SVC", "SNC"})
            for (const char *c : {"CFOP", "CST", "CSTVINC", "ALQ", "RBC", "ALQST", "RBCST"})
                l << QStringLiteral("%1_%2").arg(QLatin1String(s), QLatin1String(c));
        for (const char *s : {"SN_SSS", "SN_SVC", "SN_SNC"})
            for (const char *c : {"CFOP", "CST", "CSTVINC"})
                l << QStringLiteral("%1_%2").arg(QLatin1String(s), QLatin1String(c));
        l << QStringLiteral("FECP");
        return l;
    }();
    return c;
}

QString descricaoErroMestre(TipoLogMXF tipo)
{
    switch (tipo) {
    case TipoLogMXF::AtualizacaoPisCofins:
        return QStringLiteral("Erro ao inserir LOG de atualização de PIS/COFINS! Msg.Original: ");
    case TipoLogMXF::AtualizacaoIcms:
        return QStringLiteral("Erro ao inserir LOG de atualização de ICMS! Msg.Original: ");
    case TipoLogMXF::RemocaoPisCofins:
        return QStringLiteral("Erro ao inserir LOG de remoção de PIS/COFINS! Msg.Original: ");
    case TipoLogMXF::RemocaoIcms:
        return QStringLiteral("Erro ao inserir LOG de remoção de ICMS! Msg.Original: ");
    }
    return QString();
}

QString descricaoErroItem(TipoLogMXF tipo)
{
    switch (tipo) {
    case TipoLogMXF::AtualizacaoPisCofins:
        return QStringLiteral("Erro ao inserir LOG de atualizações de PIS/COFINS do produto ");
    case TipoLogMXF::AtualizacaoIcms:
        return QStringLiteral("Erro ao inserir LOG de atualizações de ICMS do produto ");
    case TipoLogMXF::RemocaoPisCofins:
        return QStringLiteral("Erro ao inserir LOG de remoção de PIS/COFINS do produto ");
    case TipoLogMXF::RemocaoIcms:
        return QStringLiteral("Erro ao inserir LOG de remoção de ICMS do produto ");
    }
    return QString();
}

} // namespace

void PRC_ERP_INSERE_LOG_MIXFISCAL_MESTRE(db::Database &db,
                                         const PRC_ERP_INSERE_LOG_MIXFISCAL_MESTRE_Args &args)
{
    db::Transaction tx(db);
    db.exec(
        QStringLiteral("INSERT INTO MXF_LOG_ATUALIZACAO (COD_EMP, COD_DIV, ID, USUARIO,"
                       " DATAHORA, TIPO) VALUES (?, ?, ?, ?, ?, ?)"),
        {args.PCOD_EMP, args.PCOD_DIV, args.PID, args.PUSUARIO, db.serverDateTime(), args.PTIPO});
    tx.commit();
}

void PRC_ERP_INSERE_LOG_MIXFISCAL_ITENS(db::Database &db,
                                        const PRC_ERP_INSERE_LOG_MIXFISCAL_ITENS_Args &args)
{
    db::Transaction tx(db);
    QStringList colunas{QStringLiteral("COD_EMP"), QStringLiteral("ID"), QStringLiteral("COD_PROD"),
                        QStringLiteral("TIPO")};
    QVariantList valores{args.PCOD_EMP, args.PID, args.PCOD_PROD, args.PTIPO};
    for (auto it = args.valores.cbegin(); it != args.valores.cend(); ++it)
        if (!colunasItem().contains(it.key()))
            throw Error(QStringLiteral("Parâmetro @P%1 não existe no procedimento "
                                       "PRC_ERP_INSERE_LOG_MIXFISCAL_ITENS.")
                            .arg(it.key()));
    colunas << colunasItem();
    QStringList marcas(colunas.size(), QStringLiteral("?"));
    for (const QString &c : colunasItem())
        valores << args.valores.value(c);
    db.exec(QStringLiteral("INSERT INTO MXF_LOG_ATUALIZACAO_ITENS (%1) VALUES (%2)")
                .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
            valores);
    tx.commit();
}

int ProximoIdLogMXF(db::Database &db)
{
    return app::ProximoCodigo(db, QStringLiteral("ID"), QStringLiteral("MXF_LOG_ATUALIZACAO"));
}

void GravaLogMestre(db::Database &db, int empresa, int filial, int id, const QString &usuario,
                    TipoLogMXF tipo)
{
    try {
        PRC_ERP_INSERE_LOG_MIXFISCAL_MESTRE(db, {.PCOD_EMP = empresa,
                                                 .PCOD_DIV = filial,
                                                 .PID = id,
                                                 .PUSUARIO = usuario.trimmed().left(30),
                                                 .PTIPO = static_cast<int>(tipo)});
    } catch (const std::exception &e) {
        throw Error(descricaoErroMestre(tipo) + QString::fromUtf8(e.what()));
    }
}

void GravaLogItem(db::Database &db, int empresa, int id, TipoLogMXF tipo, int produto,
                  const QString &descricao, const QVariantMap &valores)
{
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        if (!colunasItem().contains(it.key()))
            throw Error(QStringLiteral("Campo '%1' não encontrado.").arg(it.key()));
    }
    try {
        PRC_ERP_INSERE_LOG_MIXFISCAL_ITENS(db, {.PCOD_EMP = empresa,
                                                .PID = id,
                                                .PCOD_PROD = produto,
                                                .PTIPO = static_cast<int>(tipo),
                                                .valores = valores});
    } catch (const std::exception &e) {
        throw Error(descricaoErroItem(tipo) + descricao + QStringLiteral("! Msg.Original: ") +
                    QString::fromUtf8(e.what()));
    }
}

void ExcluiLogMestre(db::Database &db, int empresa, int id)
{
    db.exec(QStringLiteral("DELETE FROM MXF_LOG_ATUALIZACAO WHERE COD_EMP = ? AND ID = ?"),
            {empresa, id});
}

QString DescricaoTipoLogMXF(const QVariant &tipo)
{
    if (tipo.isNull())
        return QString();
    switch (tipo.toInt()) {
    case 0:
        return QStringLiteral("ATUALIZAÇÃO PIS/COFINS");
    case 1:
        return QStringLiteral("ATUALIZAÇÃO ICMS");
    case 2:
        return QStringLiteral("REMOÇÃO PIS/COFINS");
    case 3:
        return QStringLiteral("REMOÇÃO ICMS");
    default:
        return QString();
    }
}

QString DescricaoTipoMvaMXF(const QString &tipoMva)
{
    const QString t = tipoMva.trimmed();
    if (t == QStringLiteral("0"))
        return QStringLiteral("PREÇO FINAL");
    if (t == QStringLiteral("4"))
        return QStringLiteral("MVA (%)");
    if (t == QStringLiteral("5"))
        return QStringLiteral("PAUTA - VALOR");
    return QStringLiteral("NÃO INFORMADO");
}

QString SelectLogMXF(int empresa, const FiltroLogMXF &filtro, QVariantList &params)
{
    QString sql = QStringLiteral("SELECT COD_EMP, COD_DIV, ID, USUARIO, DATAHORA, TIPO"
                                 " FROM MXF_LOG_ATUALIZACAO WHERE COD_EMP = ?");
    params << empresa;
    if (filtro.comFiltro) {
        switch (filtro.opcao) {
        case PesquisaLogMXF::Usuario:
            if (filtro.porSemelhanca) {
                sql += QStringLiteral(" AND USUARIO") + db::likeOperator();
                params << db::likeContains(filtro.texto);
            } else {
                sql += QStringLiteral(" AND USUARIO = ?");
                params << filtro.texto;
            }
            break;
        case PesquisaLogMXF::Data:
            // Up to the start of the day after the last one: the date part, both ends included.
            sql += QStringLiteral(" AND DATAHORA >= ? AND DATAHORA < ?");
            params << filtro.de.startOfDay() << filtro.ate.addDays(1).startOfDay();
            break;
        case PesquisaLogMXF::PisCofins:
            sql += QStringLiteral(" AND TIPO IN (0, 2)");
            break;
        case PesquisaLogMXF::Icms:
            sql += QStringLiteral(" AND TIPO IN (1, 3)");
            break;
        case PesquisaLogMXF::Filial:
            sql += QStringLiteral(" AND COD_DIV = ?");
            params << filtro.texto.toInt();
            break;
        }
    }
    return sql + (filtro.opcao == PesquisaLogMXF::Usuario
                      ? QStringLiteral(" ORDER BY USUARIO, DATAHORA")
                      : QStringLiteral(" ORDER BY DATAHORA"));
}

QString SelectItensLogMXF(bool icms)
{
    return QStringLiteral("SELECT I.*, P.DESCRICAO FROM MXF_LOG_ATUALIZACAO_ITENS I"
                          " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD"
                          " WHERE I.COD_EMP = ? AND I.ID = ? AND I.TIPO IN %1 ORDER BY I.COD_PROD")
        .arg(icms ? QStringLiteral("(1, 3)") : QStringLiteral("(0, 2)"));
}

} // namespace tarvo::taxbooks
