// The load's boleto rows: the receivable instalments of the load's documents (a document is its
// title: branch, number, type and series) that are open, have no boleto and belong to an
// effective title; bank and portfolio the instalment's own, else the payment condition's for
// the branch and title type. One row per instalment, or per customer's group (branch, bank,
// portfolio, payment condition and type) when the load's boletos are grouped.

#include "logistics/boletos_romaneio.h"

#include "collection/tdm_cobranca.h"
#include "framework/core/fixed_width.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"

#include <QMap>
#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

const QString kParcelas =
    u"SELECT PAR.COD_DIV, PAR.TITULO, PAR.TIPO, PAR.SERIE, PAR.PARCELA, PAR.VR_PAR,"
    " PAR.DT_VECTO, PAR.MSG_BOLETO, TIT.DATA, TIT.COD_CLI, TIT.COD_PAGTO,"
    " COALESCE(NULLIF(TRIM(PAR.BANCOB), ''), CPG.COD_BAN) AS COD_BAN,"
    " COALESCE(NULLIF(TRIM(PAR.CARCOB), ''), CPG.COD_CAR) AS COD_CAR, CLI.RAZAO_SOCIAL,"
    " CLI.CNPJ, CLI.ENDERECO, CLI.NUMERO, CLI.COMPLEMENTO, CLI.BAIRRO, CLI.CEP, CLI.UF,"
    " CID.DESCRICAO AS CIDADE"
    " FROM LG_ROMANEIO_ITENS I"
    " JOIN CR_PARCELAS PAR ON PAR.COD_EMP = I.COD_EMP AND PAR.COD_DIV = I.COD_FIL"
    " AND PAR.TITULO = I.COD_PED AND PAR.TIPO = I.TIPO_DOCTO AND PAR.SERIE = I.SERIE"
    " JOIN CR_TITULO TIT ON TIT.COD_EMP = PAR.COD_EMP AND TIT.COD_DIV = PAR.COD_DIV"
    " AND TIT.TITULO = PAR.TITULO AND TIT.TIPO = PAR.TIPO AND TIT.SERIE = PAR.SERIE"
    " LEFT JOIN TCLIENTES CLI ON CLI.COD_EMP = TIT.COD_EMP AND CLI.COD_CLI = TIT.COD_CLI"
    " LEFT JOIN TCIDADES CID ON CID.COD_EMP = CLI.COD_EMP AND CID.COD_CID = CLI.CIDADE"
    " LEFT JOIN TCPG_COBRANCA CPG ON CPG.COD_EMP = TIT.COD_EMP"
    " AND CPG.COD_PAGTO = TIT.COD_PAGTO AND CPG.COD_FIL = PAR.COD_DIV AND CPG.TIPO = PAR.TIPO"
    " WHERE I.COD_EMP = ? AND I.ROMID = ? AND COALESCE(PAR.BOLID, 0) = 0"
    " AND PAR.DT_PAGTO IS NULL AND COALESCE(PAR.SITUACAO, 'A') IN ('A', '')"
    " AND COALESCE(TIT.OPERACAO, 'E') <> 'P'"_s;

const QStringList kColunas{
    u"BOLVLR"_s,    u"BOLDATVCT"_s,  u"BOLDATEMI"_s,      u"COD_FIL"_s,    u"CLICOD"_s,
    u"CLIRAZSOC"_s, u"CLICPFCNPJ"_s, u"CLIEND"_s,         u"CLICEP"_s,     u"CLICID"_s,
    u"COD_BAN"_s,   u"NOME_BAN"_s,   u"COD_CAR"_s,        u"NOME_CAR"_s,   u"CLICOD_1"_s,
    u"CLIBAI"_s,    u"CLIUF"_s,      u"EMPCOD"_s,         u"TITTIP"_s,     u"COD_PAGTO"_s,
    u"BOLSEUNUM"_s, u"SERIE"_s,      u"MSG_BOLETO"_s,     u"PRCNUM"_s,     u"PARCELA"_s,
    u"CLINUM"_s,    u"CLICOMPLEMENTO"_s};
enum { cVlr, cVct, cEmi, cFil, cCli, cBan = 10, cNomeBan, cCar, cNomeCar };

QDate dia(const QVariant &v)
{
    return v.isNull() ? QDate() : v.toDateTime().date();
}

QString texto(const QSqlQuery &q, const char *coluna)
{
    return q.value(QString::fromLatin1(coluna)).toString();
}

QSqlQuery parcelas(db::Database &db, int PCOD_EMP, int PROMID, const QString &extra,
                   const QVariantList &extras)
{
    return db.exec(kParcelas + extra +
                           u" ORDER BY PAR.COD_DIV, TIT.COD_CLI, 12, 13, TIT.COD_PAGTO, PAR.TIPO,"
                           " PAR.TITULO, PAR.SERIE, PAR.PARCELA"_s,
                   QVariantList{PCOD_EMP, PROMID} + extras);
}

QVariantList linhaDe(const QSqlQuery &q, int empresa)
{
    return {ArredondaValor(q.value(u"VR_PAR"_s).toDouble(), 2),
            dia(q.value(u"DT_VECTO"_s)),
            dia(q.value(u"DATA"_s)),
            q.value(u"COD_DIV"_s).toInt(),
            q.value(u"COD_CLI"_s).toInt(),
            texto(q, "RAZAO_SOCIAL"),
            texto(q, "CNPJ"),
            texto(q, "ENDERECO"),
            texto(q, "CEP"),
            texto(q, "CIDADE"),
            texto(q, "COD_BAN").trimmed(),
            QVariant(),
            texto(q, "COD_CAR").trimmed(),
            QVariant(),
            q.value(u"COD_CLI"_s).toInt(),
            texto(q, "BAIRRO"),
            texto(q, "UF"),
            empresa,
            texto(q, "TIPO").trimmed(),
            q.value(u"COD_PAGTO"_s).toInt(),
            q.value(u"TITULO"_s).toInt(),
            texto(q, "SERIE"),
            texto(q, "MSG_BOLETO"),
            q.value(u"PARCELA"_s).toInt(),
            texto(q, "PARCELA"),
            texto(q, "NUMERO"),
            texto(q, "COMPLEMENTO")};
}

// The bank's and portfolio's names, once per distinct pair.
void nomeiaCarteiras(db::Database &db, int empresa, db::RowSet &rs)
{
    QMap<QString, QPair<QString, QString>> nomes;
    for (QVariantList &r : rs.rows) {
        const QString banco = r[cBan].toString(), carteira = r[cCar].toString();
        const QString k = banco + u'|' + carteira;
        if (!nomes.contains(k)) {
            QSqlQuery n =
                db.exec(u"SELECT B.NOME, C.DESCRICAO FROM CB_CARCOB C LEFT JOIN CB_BANCOB B ON"
                        " B.COD_EMP = C.COD_EMP AND B.COD_BAN = C.COD_BAN WHERE C.COD_EMP = ?"
                        " AND C.COD_BAN = ? AND C.COD_CAR = ?"_s,
                        {empresa, banco, carteira});
            nomes.insert(k, n.next() ? qMakePair(n.value(0).toString(), n.value(1).toString())
                                     : qMakePair(QString(), QString()));
        }
        r[cNomeBan] = nomes.value(k).first;
        r[cNomeCar] = nomes.value(k).second;
    }
}

bool agrupado(db::Database &db)
{
    return db.scalar(u"SELECT HAB_AGRUPAMENTO_BOL_ROMCARGA FROM CR_PARAMETROS"_s)
               .toString()
               .trimmed() == u"S"_s;
}

} // namespace

db::RowSet SP_ERP_CONSBOLETOSAEMITIRSINTETICOPORROMID(db::Database &db, int PCOD_EMP, int PROMID,
                                                      int PCOD_FIL)
{
    const int empresa = PCOD_EMP;
    const int filial = PCOD_FIL;
    QSqlQuery q = filial != 0 ? parcelas(db, PCOD_EMP, PROMID, u" AND PAR.COD_DIV = ?"_s, {filial})
                              : parcelas(db, PCOD_EMP, PROMID, QString(), {});
    const bool grupos = agrupado(db);
    db::RowSet rs;
    rs.columns = kColunas;
    QMap<QString, int> indice;
    while (q.next()) {
        QVariantList l = linhaDe(q, empresa);
        if (grupos) {
            // one boleto per customer's group: the value added up, the latest dates
            const QString k = QStringList{l[cFil].toString(), l[cCli].toString(),
                                          l[cBan].toString(), l[cCar].toString(),
                                          l[19].toString(), l[18].toString()}
                                  .join(u'|');
            if (const auto it = indice.constFind(k); it != indice.constEnd()) {
                QVariantList &r = rs.rows[*it];
                r[cVlr] = ArredondaValor(r[cVlr].toDouble() + l[cVlr].toDouble(), 2);
                r[cVct] = qMax(r[cVct].toDate(), l[cVct].toDate());
                r[cEmi] = qMax(r[cEmi].toDate(), l[cEmi].toDate());
                continue;
            }
            indice.insert(k, int(rs.rows.size()));
        }
        rs.rows.append(std::move(l));
    }
    nomeiaCarteiras(db, empresa, rs);
    return rs;
}

db::RowSet SP_ERP_CONSBOLETOSAEMITIRANALITICOPORROMID(db::Database &db, int PCOD_EMP, int PROMID,
                                                      int PCOD_CLI)
{
    const int empresa = PCOD_EMP;
    QSqlQuery q = parcelas(db, PCOD_EMP, PROMID, u" AND TIT.COD_CLI = ?"_s, {PCOD_CLI});
    db::RowSet rs;
    rs.columns = kColunas;
    while (q.next())
        rs.rows.append(linhaDe(q, empresa));
    return rs;
}

db::RowSet BoletosDoRomaneio(db::Database &db, int company, int romId, int filial)
{
    return SP_ERP_CONSBOLETOSAEMITIRSINTETICOPORROMID(db, company, romId, filial);
}

double TotalBoletosRomaneio(db::Database &db, int company, int romId, int filial)
{
    const db::RowSet rs = BoletosDoRomaneio(db, company, romId, filial);
    double total = 0;
    for (qsizetype i = 0; i < rs.size(); ++i)
        total = ArredondaValor(total + rs.value(i, u"BOLVLR"_s).toDouble(), 2);
    return total;
}

QList<ParBoletosRomaneio> ParesBoletosRomaneio(collection::TdmCobranca &dm, int company,
                                               int romId)
{
    db::Database &db = dm.Connection();
    const db::RowSet rs = BoletosDoRomaneio(db, company, romId, 0);
    QList<ParBoletosRomaneio> pares;
    for (qsizetype i = 0; i < rs.size(); ++i) {
        const QVariant minimo = db.scalar(
            u"SELECT VLR_MIN_EMI FROM TCPG_COBRANCA WHERE COD_EMP = ? AND COD_PAGTO = ?"
            " AND COD_FIL = ? AND TIPO = ?"_s,
            {company, rs.value(i, u"COD_PAGTO"_s), rs.value(i, u"COD_FIL"_s),
             rs.value(i, u"TITTIP"_s).toString().trimmed()});
        if (!minimo.isNull() && minimo.toDouble() > rs.value(i, u"BOLVLR"_s).toDouble())
            continue;
        const QString banco = rs.value(i, u"COD_BAN"_s).toString().trimmed();
        const QString carteira = rs.value(i, u"COD_CAR"_s).toString().trimmed();
        QSqlQuery c = db.exec(u"SELECT DESCRICAO FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ?"
                              " AND COD_CAR = ?"_s,
                              {company, banco, carteira});
        if (!c.next())
            continue;
        bool achou = false;
        for (ParBoletosRomaneio &p : pares)
            if (p.banco == banco && p.carteira == carteira) {
                ++p.quantidade;
                achou = true;
            }
        if (!achou)
            pares.append({banco, carteira, c.value(0).toString(), 1});
    }
    return pares;
}

QString TextoParBoletos(const ParBoletosRomaneio &p)
{
    return u"Banco-Carteira : "_s + CompletaZeros(p.banco, 3, 0) + u"-"_s +
           CompletaEspacos(p.carteira, 4, u"D"_s) + u" - Quantidade de Boletos ("_s +
           CompletaZeros(QString::number(p.quantidade), 3, 0) + u")"_s;
}

ParBoletosRomaneio ParDoTexto(const QString &texto)
{
    ParBoletosRomaneio p;
    p.banco = texto.mid(17, 3).trimmed();
    p.carteira = texto.mid(21, 3).trimmed();
    return p;
}

std::optional<int> FilialDoTexto(const QString &texto)
{
    const QString antes = texto.section(u'-', 0, 0).trimmed();
    bool ok = false;
    const int filial = antes.toInt(&ok);
    if (!ok || antes.isEmpty())
        return std::nullopt;
    return filial;
}

bool ExisteCarteiraCobreBem(db::Database &db, int company)
{
    return db.scalar(u"SELECT COUNT(*) FROM CB_CARCOB WHERE COD_EMP = ?"
                     " AND TIPO_IMPRESSAO = 'COBREBEM'"_s,
                     {company})
               .toInt() > 0;
}

} // namespace tarvo::logistics
