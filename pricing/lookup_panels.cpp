#include "pricing/lookup_panels.h"

#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "pricing/pricing_routines.h"

#include <QSqlQuery>

namespace tarvo::pricing {

db::RowSet ListasPrecoProduto(db::Database &db, int company, int product, const QDate &hoje)
{
    // The list's validity counts whole days: a list ending today is still in force.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT VLI.COD_LSTPRC, VLM.ABREVIACAO, VLI.VR_VENDA, VLI.ATIVO, "
                       "VLI.DESCONTO_MAXIMO, VLI.VLR_MIN FROM VD_LISTAPRECO_ITEM VLI JOIN "
                       "VD_LISTAPRECO VLM ON VLM.COD_EMP = VLI.COD_EMP AND VLM.COD_LSTPRC = "
                       "VLI.COD_LSTPRC WHERE VLI.COD_EMP = ? AND VLI.COD_PROD = ? AND "
                       "VLI.ATIVO = 'S' AND VLM.ATIVO = 'S' AND VLM.DT_VIGENCIA_INICIO < ? AND "
                       "VLM.DT_VIGENCIA_FINAL >= ? ORDER BY VLI.COD_LSTPRC"),
        {company, product, QDateTime(hoje.addDays(1), QTime(0, 0)), QDateTime(hoje, QTime(0, 0))});
    return db::RowSet::fromQuery(q);
}

db::RowSet FaixasQuantidade(db::Database &db, int company, const QString &list, int product)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT Q.*, P.UNID AS UNID1, P.UNID AS UNID2 FROM VD_LISTAPRECO_ITEMQTD "
                       "Q LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = Q.COD_EMP AND P.COD_PROD = "
                       "Q.COD_PROD WHERE Q.COD_EMP = ? AND Q.COD_LSTPRC = ? AND Q.COD_PROD = ? "
                       "ORDER BY Q.QTD_MIN"),
        {company, list, product});
    return db::RowSet::fromQuery(q);
}

bool HaEmpenhoPorFilial(db::Database &db, int company)
{
    return !db.scalar(QStringLiteral("SELECT COD_DIV FROM CE_EMPENHO WHERE COD_EMP = ? LIMIT 1"),
                      {company})
                .isNull();
}

QByteArray ImagemProduto(db::Database &db, int company, int product)
{
    if (!db::findTable(QStringLiteral("CE_PRODUTOS_IMAGENS")))
        return {};
    return db
        .scalar(QStringLiteral("SELECT IMAGEM FROM CE_PRODUTOS_IMAGENS WHERE COD_EMP = ? AND "
                               "COD_PROD = ? ORDER BY COD_IMAGEM LIMIT 1"),
                {company, product})
        .toByteArray();
}

QList<std::pair<int, QString>> TiposMovimentoSaida(db::Database &db, int company)
{
    QList<std::pair<int, QString>> types;
    if (!db::findTable(QStringLiteral("VD_TIPOMOVTO")))
        return types;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_TIPO_OP, APELIDO FROM VD_TIPOMOVTO WHERE "
                                         "COD_EMP = ? AND TIPO = 'S' AND ATIVO = 'S' ORDER BY "
                                         "COD_TIPO_OP"),
                          {company});
    while (q.next())
        types.append({q.value(0).toInt(),
                      q.value(0).toString() + QLatin1Char('-') + q.value(1).toString().trimmed()});
    return types;
}

QString FiltroTiposMovimento(const QList<int> &codes)
{
    QStringList parts;
    for (int code : codes)
        parts << QString::number(code);
    return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

db::RowSet CompletaEstoqueFiliais(db::Database &db, int company, int product,
                                  const db::RowSet &rows, double pesoLiq)
{
    struct Filial {
        QVariant compra, lucro, venda, inativa, fiscal;
    };
    QHash<int, Filial> filiais;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT E.COD_FIL, PF.VR_COMPRA, PF.LUCRO, PF.VR_VENDA, PF.INATV_FIL, "
                       "E.EST_FISCAL FROM CE_ESTOQUEFILIAL E LEFT JOIN CE_PRODUTOS_FILIAL PF ON "
                       "PF.COD_EMP = E.COD_EMP AND PF.COD_FIL = E.COD_FIL AND PF.COD_PROD = "
                       "E.COD_PROD WHERE E.COD_EMP = ? AND E.COD_PROD = ?"),
        {company, product});
    while (q.next())
        filiais.insert(q.value(0).toInt(),
                       {q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
    db::RowSet out;
    out.columns = {
        QStringLiteral("FILIAL"),       QStringLiteral("ESTOQUE"),    QStringLiteral("QTD_EMPENHO"),
        QStringLiteral("ESTOQUE_REAL"), QStringLiteral("PESO_KG"),    QStringLiteral("VR_COMPRA"),
        QStringLiteral("LUCRO"),        QStringLiteral("VR_VENDA"),   QStringLiteral("COD_DIV"),
        QStringLiteral("COD_PROD"),     QStringLiteral("EST_FISCAL"), QStringLiteral("PESO_LIQ"),
        QStringLiteral("INATIV_FIL")};
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const int branch = rows.value(r, QStringLiteral("COD_FIL")).toInt();
        const double stock = rows.value(r, QStringLiteral("ESTOQUE")).toDouble();
        const double reserved = rows.value(r, QStringLiteral("QTD_EMPENHO")).toDouble();
        const Filial f = filiais.value(branch);
        out.rows.append({rows.value(r, QStringLiteral("FILIAL")), stock, reserved, stock - reserved,
                         pesoLiq * stock, f.compra, f.lucro, f.venda, branch, product, f.fiscal,
                         pesoLiq, f.inativa});
    }
    return out;
}

std::optional<int> AtividadeCliente(db::Database &db, int company, int customer)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT ATIVIDADE FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
                {company, customer});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

bool MixAtividadeEmVigor(db::Database &db, int company, int activity)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM VD_MIXIDEAL_ATIVIDADE WHERE COD_EMP = ? AND "
                                     "COD_ATIV = ? AND MIX_ATIVO = 0"),
                      {company, activity})
                .isNull();
}

bool MixClienteEmVigor(db::Database &db, int company, int customer)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM VD_MIXIDEAL_CLIENTE WHERE COD_EMP = ? AND "
                                     "COD_CLI = ? AND MIX_ATIVO = 0"),
                      {company, customer})
                .isNull();
}

QStringList MixesLivresVigentes(db::Database &db, int company, const QDate &hoje)
{
    QStringList items;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_MIX_LIVRE, DESCRICAO_MIX_LIVRE FROM "
                                         "VD_MIXIDEAL_LIVREPROMOCIONAL WHERE COD_EMP = ? AND "
                                         "DATA_INI_VIGENCIA <= ? AND DATA_FIM_VIGENCIA >= ? "
                                         "ORDER BY COD_MIX_LIVRE"),
                          {company, hoje, hoje});
    while (q.next())
        items << q.value(0).toString().trimmed() + QStringLiteral(" - ") +
                     q.value(1).toString().trimmed();
    return items;
}

QList<int> ItensMix(db::Database &db, TipoMix tipo, int company, int key)
{
    db::RowSet rows;
    switch (tipo) {
    case TipoMix::Atividade:
        rows = PRC_ERP_MIXIDEAL_ATIVIDADE(db, company, key);
        break;
    case TipoMix::Cliente:
        rows = PRC_ERP_MIXIDEAL_CLIENTE(db, company, key);
        break;
    case TipoMix::Livre:
        rows = PRC_ERP_MIXIDEAL_LIVRE(db, company, key);
        break;
    }
    QList<int> codes;
    for (qsizetype r = 0; r < rows.size(); ++r)
        codes << rows.value(r, QStringLiteral("COD_PROD")).toInt();
    return codes;
}

std::optional<int> CodigoMixLivre(const QString &item)
{
    bool ok = false;
    const int code = item.section(QLatin1Char('-'), 0, 0).trimmed().toInt(&ok);
    return ok ? std::optional<int>(code) : std::nullopt;
}

QList<NoArvoreMix> MontaArvoreMix(const db::RowSet &rows)
{
    QList<NoArvoreMix> tree;
    QVariant lastType, lastMaster;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QVariant type = rows.value(r, QStringLiteral("TIPO"));
        const QVariant master = rows.value(r, QStringLiteral("COD_MESTRE"));
        const bool newType = tree.isEmpty() || type.toInt() != lastType.toInt();
        if (newType)
            tree.append({rows.value(r, QStringLiteral("TIPO_DESC")).toString().trimmed(), {}});
        // A new type always starts a new master, even with the same master code.
        if (newType || master.toInt() != lastMaster.toInt())
            tree.last().filhos.append(
                {rows.value(r, QStringLiteral("DESCRICAO_MESTRE")).toString().trimmed(), {}});
        tree.last().filhos.last().filhos.append(
            {rows.value(r, QStringLiteral("DESC_PROD")).toString().trimmed(), {}});
        lastType = type;
        lastMaster = master;
    }
    return tree;
}

} // namespace tarvo::pricing
