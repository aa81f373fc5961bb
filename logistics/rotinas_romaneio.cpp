#include "logistics/rotinas_romaneio.h"

#include "framework/core/rounding.h"
#include "framework/db/company_keys.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/transaction.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <tuple>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// The product an item's code names: the number that writes the trimmed text back unchanged.
std::optional<int> codigoDoItem(const QVariant &texto)
{
    const QString t = texto.toString().trimmed();
    bool ok = false;
    const int code = t.toInt(&ok);
    if (!ok || QString::number(code) != t)
        return std::nullopt;
    return code;
}

struct PesoItens {
    double bruto = 0;
    double liquido = 0;
};

// The items' weights (code text, quantity, times counted), their products read by their keys.
PesoItens pesaItens(db::Database &db, const QVariant &company,
                    const QList<std::tuple<QVariant, double, int>> &itens)
{
    QSet<int> codigos;
    for (const auto &[texto, qtd, vezes] : itens)
        if (const std::optional<int> c = codigoDoItem(texto))
            codigos.insert(*c);
    PesoItens total;
    if (codigos.isEmpty())
        return total;
    QList<int> porCodigo(codigos.begin(), codigos.end());
    std::sort(porCodigo.begin(), porCodigo.end());
    QHash<int, std::pair<double, double>> pesos;
    db::forEachCompanyKeySlice(
        db, u"COD_EMP"_s, company, u"COD_PROD"_s, porCodigo, [&](const db::CompanyKeys &k) {
            QSqlQuery q = db.exec(u"SELECT COD_PROD, COALESCE(PESO_BRUTO, 0), COALESCE(PESO_LIQ,"
                                  " 0) FROM CE_PRODUTOS WHERE "_s +
                                      k.condition,
                                  k.values);
            while (q.next())
                pesos.insert(q.value(0).toInt(), {q.value(1).toDouble(), q.value(2).toDouble()});
        });
    for (const auto &[texto, qtd, vezes] : itens) {
        const std::optional<int> c = codigoDoItem(texto);
        const auto p = c ? pesos.constFind(*c) : pesos.constEnd();
        if (p == pesos.constEnd())
            continue;
        total.bruto += vezes * qtd * p->first;
        total.liquido += vezes * qtd * p->second;
    }
    return total;
}

// The load's orders' items, not cancelled; each counted as often as the load holds its order.
QList<std::tuple<QVariant, double, int>> itensDosPedidos(db::Database &db, const QVariant &company,
                                                         const QVariant &romId)
{
    QSqlQuery r = db.exec(u"SELECT COD_PED FROM LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ?"
                          " AND TIPO_DOCTO = 'PD'"_s,
                          {company, romId});
    QHash<int, int> vezes;
    while (r.next())
        ++vezes[r.value(0).toInt()];
    QList<std::tuple<QVariant, double, int>> itens;
    if (vezes.isEmpty())
        return itens;
    QList<int> pedidos = vezes.keys();
    std::sort(pedidos.begin(), pedidos.end());
    db::forEachCompanyKeySlice(
        db, u"COD_EMP"_s, company, u"COD_PED"_s, pedidos, [&](const db::CompanyKeys &k) {
            QSqlQuery q = db.exec(u"SELECT COD_PED, COD_PROD, QTD FROM PV_PED_ITEM WHERE "_s +
                                      k.condition +
                                      u" AND COALESCE(CANCELADO, 'N') <> 'S'"_s,
                                  k.values);
            while (q.next())
                itens.append(
                    {q.value(1), q.value(2).toDouble(), vezes.value(q.value(0).toInt())});
        });
    return itens;
}

// The load's invoices' items, the invoices found by branch, number and series; each counted as
// often as the load holds its invoice.
QList<std::tuple<QVariant, double, int>> itensDasNotas(db::Database &db, const QVariant &company,
                                                       const QVariant &romId)
{
    QSqlQuery r = db.exec(u"SELECT COD_FIL, COD_PED, SERIE FROM LG_ROMANEIO_ITENS WHERE"
                          " COD_EMP = ? AND ROMID = ? AND TIPO_DOCTO = 'NF' AND COD_FIL IS NOT"
                          " NULL ORDER BY COD_FIL"_s,
                          {company, romId});
    QMap<int, QHash<QPair<int, QString>, int>> porFilial; // branch -> (number, series) -> times
    while (r.next())
        ++porFilial[r.value(0).toInt()][{r.value(1).toInt(), r.value(2).toString()}];
    QList<std::tuple<QVariant, double, int>> itens;
    for (auto f = porFilial.cbegin(); f != porFilial.cend(); ++f) {
        // Each invoice by its whole number (branch, series, number): on a database never
        // analysed a list of numbers beside the branch is read through any index led by it.
        // The company as an expression: never analysed, every index led by the company costs
        // alike for one invoice, and the shallowest reads all the branch's invoices; only the
        // numbered invoices' index, led by the number, is left.
        QHash<int, int> lancamentos; // entry -> times
        const QString porNumero = u"SELECT COD_LANC FROM NF_LANC WHERE "_s +
                                  db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
                                  u" = ? AND COD_DIV = ? AND SERIE = ? AND NF = ? AND NF > 0"_s;
        for (auto n = f->cbegin(); n != f->cend(); ++n) {
            QSqlQuery nota =
                db.exec(porNumero, {company, f.key(), n.key().second, n.key().first});
            while (nota.next())
                lancamentos[nota.value(0).toInt()] += n.value();
        }
        const QStringList empresaFilial{u"COD_EMP"_s, u"COD_DIV"_s};
        const QVariantList chave{company, f.key()};
        QList<int> porLancamento = lancamentos.keys();
        std::sort(porLancamento.begin(), porLancamento.end());
        db::forEachCompanyKeySlice(
            db, empresaFilial, chave, u"COD_LANC"_s, porLancamento,
            [&](const db::CompanyKeys &k) {
                QSqlQuery q = db.exec(
                    u"SELECT COD_LANC, PRODUTO, QTD FROM NF_LANC_ITEM WHERE "_s + k.condition,
                    k.values);
                while (q.next())
                    itens.append({q.value(1), q.value(2).toDouble(),
                                  lancamentos.value(q.value(0).toInt())});
            });
    }
    return itens;
}

} // namespace

SP_ERP_CONSPESOBRUTOPESOLIQUIDOPORROMID_Result
SP_ERP_CONSPESOBRUTOPESOLIQUIDOPORROMID(db::Database &db, int PROMID)
{
    const QVariant romId = PROMID;
    // The load's company first (its number is unique over all companies), then its documents,
    // their items and products, each table read by its key: a join of them is planned, on a
    // database never analysed, as the company's rows read again for each row of another.
    const QVariant company =
        db.scalar(u"SELECT COD_EMP FROM LG_ROMANEIO WHERE ROMID = ?"_s, {romId});
    PesoItens total;
    if (!company.isNull())
        for (const auto &itens : {itensDosPedidos(db, company, romId),
                                  itensDasNotas(db, company, romId)}) {
            const PesoItens p = pesaItens(db, company, itens);
            total.bruto += p.bruto;
            total.liquido += p.liquido;
        }
    SP_ERP_CONSPESOBRUTOPESOLIQUIDOPORROMID_Result result;
    result.PPESOBRUTO = ArredondaValor(total.bruto, 3);
    result.PPESOLIQUIDO = ArredondaValor(total.liquido, 3);
    return result;
}

namespace {

// Appends the source documents the load lacks, SEQ after its highest.
void copiaDocumentos(db::Database &db, const QVariant &romId, const QString &origem,
                     const QVariantList &params)
{
    db::Transaction tx(db);
    const QVariant company =
        db.scalar(u"SELECT COD_EMP FROM LG_ROMANEIO WHERE ROMID = ?"_s, {romId});
    if (company.isNull())
        return;
    db::lockCounter(db, u"LG_ROMANEIO_ITENS"_s, u"%1/%2"_s.arg(company.toInt()).arg(romId.toInt()));
    int seq = db.scalar(u"SELECT COALESCE(MAX(SEQ), 0) FROM LG_ROMANEIO_ITENS"
                        " WHERE COD_EMP = ? AND ROMID = ?"_s,
                        {company, romId})
                  .toInt();
    QSqlQuery q = db.exec(origem, QVariantList{company} + params);
    QList<QVariantList> linhas;
    while (q.next())
        linhas.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
    for (const QVariantList &l : linhas) {
        const int escritos = db.write(
            u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_FIL, COD_PED, TIPO_DOCTO, SERIE,"
            " TIPO, OBS, SEQ) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM"
            " LG_ROMANEIO_ITENS D WHERE D.COD_EMP = ? AND D.ROMID = ? AND D.COD_PED = ?"
            " AND D.TIPO_DOCTO = ? AND D.SERIE = ?)"_s,
            {company, romId, l[0], l[1], l[2].toString().trimmed(), l[3].toString().trimmed(), l[4],
             l[5], seq + 1, company, romId, l[1], l[2].toString().trimmed(),
             l[3].toString().trimmed()});
        if (escritos > 0)
            ++seq;
    }
    tx.commit();
}

} // namespace

void SP_ERP_COPIA_CARGA_PARA_CARGA(db::Database &db, int PROMID, int PROMCOBID)
{
    db::Transaction tx(db);
    copiaDocumentos(db, PROMID,
                    u"SELECT COD_FIL, COD_PED, TIPO_DOCTO, SERIE, TIPO, OBS FROM"
                    " LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ? AND ROMID <> ?"
                    " ORDER BY SEQ, COD_PED"_s,
                    {PROMCOBID, PROMID});
    tx.commit();
}

void SP_ERP_COPIA_COB_PARA_CARGA(db::Database &db, int PROMID, int PROMCOBID)
{
    db::Transaction tx(db);
    copiaDocumentos(db, PROMID,
                    u"SELECT COD_FIL, COD_PED, TIPO_DOCTO, SERIE, MIN(TIPO), MIN(OBS) FROM"
                    " CR_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ?"
                    " GROUP BY COD_FIL, COD_PED, TIPO_DOCTO, SERIE"
                    " ORDER BY COD_FIL, COD_PED, TIPO_DOCTO, SERIE"_s,
                    {PROMCOBID});
    tx.commit();
}

namespace {

struct Estatistica {
    const char16_t *coluna; // the grouping column, or null
    const char16_t *juncao; // the join that gives it
};

db::RowSet estatistica(db::Database &db, const Estatistica &e, int PCOD_EMP,
                       const QDate &inicio, const QDate &fim, int tipo)
{
    const QString data = tipo == 1 ? u"L.DATHORSAI"_s : tipo == 2 ? u"L.DATHORCHG"_s : u"L.DATA"_s;
    const QString grupo = e.coluna ? QString::fromUtf16(e.coluna) : QString();
    const QString selGrupo = grupo.isEmpty() ? QString() : u"G."_s + grupo + u", "_s;
    const QString sql =
        u"SELECT "_s + selGrupo +
        u"O.DESCRICAO, COUNT(DISTINCT L.ROMID), COUNT(*) FROM LG_ROMANEIO_ITENS I"
        " JOIN LG_ROMANEIO L ON L.COD_EMP = I.COD_EMP AND L.ROMID = I.ROMID"
        " JOIN LG_OCORRENCIAROMANEIO O ON O.COD_EMP = I.COD_EMP AND O.COD_ORM = I.COD_ORM "_s +
        QString::fromUtf16(e.juncao) + u" WHERE I.COD_EMP = ? AND "_s + data + u" >= ? AND "_s +
        data + u" < ? GROUP BY "_s + selGrupo + u"O.DESCRICAO ORDER BY "_s + selGrupo +
        u"O.DESCRICAO"_s;
    QSqlQuery q = db.exec(sql, {PCOD_EMP, inicio.startOfDay(), fim.addDays(1).startOfDay()});
    db::RowSet rows;
    if (!grupo.isEmpty())
        rows.columns << grupo;
    rows.columns << u"DESCRICAO"_s << u"FREQ"_s << u"SOMAPED"_s;
    const int n = int(rows.columns.size());
    while (q.next()) {
        QVariantList linha;
        for (int i = 0; i < n; ++i)
            linha << (i < n - 2 ? QVariant(q.value(i).toString().trimmed())
                                : QVariant(q.value(i).toInt()));
        rows.rows.append(linha);
    }
    return rows;
}

} // namespace

// Only documents still without occurrence take the chosen one; the others keep theirs.
SP_ERP_ATRIBUIROCORR_ROMLG_Result SP_ERP_ATRIBUIROCORR_ROMLG(db::Database &db, int PCOD_EMP,
                                                             int PROMID, int PCOD_ORM)
{
    db::Transaction tx(db);
    SP_ERP_ATRIBUIROCORR_ROMLG_Result result;
    result.PQTD = db.write(u"UPDATE LG_ROMANEIO_ITENS SET COD_ORM = ? WHERE COD_EMP = ? AND"
                           " ROMID = ? AND COD_ORM IS NULL"_s,
                           {PCOD_ORM, PCOD_EMP, PROMID});
    tx.commit();
    return result;
}

namespace romaneio {

db::RowSet SP_ERP_CONSOCORR_ENTREGA_PORITINERARIO(db::Database &db, int PCOD_EMP,
                                                  const QDate &PDT_INI, const QDate &PDT_FIM,
                                                  int PTIPO_DATA)
{
    return estatistica(db,
                       {u"ITNDES",
                        u"JOIN LG_ITINERARIO G ON G.COD_EMP = L.COD_EMP AND G.ITNCOD = L.ITNCOD"},
                       PCOD_EMP, PDT_INI, PDT_FIM, PTIPO_DATA);
}

db::RowSet SP_ERP_CONSOCORR_ENTREGA_PORMOTORISTA(db::Database &db, int PCOD_EMP,
                                                 const QDate &PDT_INI, const QDate &PDT_FIM,
                                                 int PTIPO_DATA)
{
    return estatistica(db,
                       {u"NOME",
                        u"JOIN LG_MOTORISTA G ON G.COD_EMP = L.COD_EMP AND G.COD_MOT = L.COD_MOT"},
                       PCOD_EMP, PDT_INI, PDT_FIM, PTIPO_DATA);
}

db::RowSet SP_ERP_CONSOCORR_ENTREGA_PORVEICULO(db::Database &db, int PCOD_EMP,
                                               const QDate &PDT_INI, const QDate &PDT_FIM,
                                               int PTIPO_DATA)
{
    return estatistica(db,
                       {u"MODELO",
                        u"JOIN LG_VEICULO G ON G.COD_EMP = L.COD_EMP AND G.COD_VEI = L.COD_VEI"},
                       PCOD_EMP, PDT_INI, PDT_FIM, PTIPO_DATA);
}

db::RowSet SP_ERP_CONSOCORR_ENTREGA_PORVENDEDOR(db::Database &db, int PCOD_EMP,
                                                const QDate &PDT_INI, const QDate &PDT_FIM,
                                                int PTIPO_DATA)
{
    return estatistica(db,
                       {u"NOME",
                        u"JOIN PV_PEDIDO P ON P.COD_EMP = I.COD_EMP AND P.COD_PED = I.COD_PED"
                        " AND P.COD_DIV = I.COD_FIL AND I.TIPO_DOCTO = 'PD'"
                        " JOIN VD_VENDEDOR G ON G.COD_EMP = P.COD_EMP AND G.COD_VEND = P.COD_VEND"},
                       PCOD_EMP, PDT_INI, PDT_FIM, PTIPO_DATA);
}

db::RowSet PRC_ERP_CONSOCORR_ENTREGA_TOTAL(db::Database &db, int PCOD_EMP, const QDate &PDT_INI,
                                           const QDate &PDT_FIM, int PTIPO_DATA)
{
    return estatistica(db, {nullptr, u""}, PCOD_EMP, PDT_INI, PDT_FIM, PTIPO_DATA);
}

} // namespace romaneio

} // namespace tarvo::logistics
