#include "invoicing/nfe_step_check.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dialect.h"
#include "framework/db/index_lead.h"
#include "framework/db/schema.h"
#include "invoicing/item_tax_situation.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <utility>

namespace tarvo::invoicing {

QString RetornaSerieNFFilial(db::Database &db, int empresa, int filial)
{
    const QVariant serie =
        db.scalar(QStringLiteral("SELECT SERIE FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = ?"),
                  {empresa, filial});
    return serie.isNull() ? QStringLiteral("0") : serie.toString().trimmed();
}

QString RetornaEspecieNFFilial(db::Database &db, int empresa, int filial)
{
    return db
        .scalar(QStringLiteral("SELECT ESPECIE FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = ?"),
                {empresa, filial})
        .toString()
        .trimmed();
}

namespace {

// The columns of the invoice found by its number, each typed by the first of the invoice's, its
// items', its CFOP's and its products' tables that declares it, as the one query of them all did.
const char *const kColunasNFPorNumero[] = {
    "NF",         "COD_LANC",     "COD_EMP",           "COD_DIV", "COD_FIL_DEST",
    "SERIE",      "ESPECIE_NF",   "COD_CLI",           "CFOP",    "FLAG",
    "NFE_STATUS", "NFE_SITUACAO", "NFE_PROTOCOLO_NFE", "PRODUTO", "QTD",
    "EST",        "UNID"};
constexpr qsizetype kColunasCabecalhoNF = 13; // up to NFE_PROTOCOLO_NFE

QList<db::AssembledColumn> colunasNFPorNumero()
{
    QList<db::AssembledColumn> colunas;
    for (const char *c : kColunasNFPorNumero) {
        const QString nome = QLatin1String(c);
        QString tabela;
        for (const char *t : {"NF_LANC", "NF_LANC_ITEM", "TCFO", "CE_PRODUTOS"}) {
            const db::TableDef *declarada = db::findTable(QLatin1String(t));
            if (declarada && declarada->column(nome)) {
                tabela = QLatin1String(t);
                break;
            }
        }
        colunas << db::AssembledColumn{nome, tabela, nome};
    }
    return colunas;
}

struct ItemNFPorNumero {
    QVariant item, produto, qtd, unid;
};

// The items of one invoice by its whole key, with their products' units, in item order.
QList<ItemNFPorNumero> itensNFPorNumero(db::Database &db, int empresa, int filial,
                                        const QVariant &codLanc)
{
    const QString codigo = db.dialect().integerCode(QStringLiteral("TRIM(I.PRODUTO)"));
    QList<ItemNFPorNumero> itens;
    // The product by its code's own index: beside the company a database never analysed reads
    // a small catalogue through any index led by it, all of it for each item.
    QSqlQuery q = db.exec(QStringLiteral("SELECT I.ITEM, I.PRODUTO, I.QTD, P.UNID"
                                         " FROM NF_LANC_ITEM I LEFT JOIN CE_PRODUTOS P ON (") +
                              db::columnLeadingNoIndex(db, QStringLiteral("P.COD_EMP")) +
                              QStringLiteral(" = I.COD_EMP AND P.COD_PROD = ") + codigo +
                              QStringLiteral(") WHERE I.COD_EMP = ? AND I.COD_DIV = ?"
                                             " AND I.COD_LANC = ? ORDER BY I.ITEM"),
                          {empresa, filial, codLanc});
    while (q.next())
        itens << ItemNFPorNumero{q.value(0), q.value(1), q.value(2), q.value(3)};
    return itens;
}

// The invoice's headers with their CFOP's EST, then their items by their whole key: joined, a
// database never analysed reads the company's items again for each invoice. One row per item
// (one with empty item columns for an invoice without items), in item order.
db::AssembledRows linhasNFPorNumero(db::Database &db, int empresa, int filial, int nf,
                                    const QString &serie)
{
    db::AssembledRows r;
    r.columns = colunasNFPorNumero();
    QList<QVariantList> cabecalhos;
    {
        // A numbered invoice through the numbered invoices' index (see CondicaoNotaPorNumero),
        // the company an expression on both engines: joined, SQLite too took the key's company
        // and branch over the number.
        const bool numerada = nf > 0;
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT N.NF, N.COD_LANC, N.COD_EMP, N.COD_DIV, N.COD_FIL_DEST,"
                           " N.SERIE, N.ESPECIE_NF, N.COD_CLI, N.CFOP, N.FLAG, N.NFE_STATUS,"
                           " N.NFE_SITUACAO, N.NFE_PROTOCOLO_NFE, C.EST FROM NF_LANC N"
                           " INNER JOIN TCFO C ON (C.COD_EMP = N.COD_EMP"
                           " AND TRIM(C.COD_FISCAL) = TRIM(N.CFOP)) WHERE ") +
                (numerada ? QStringLiteral("N.COD_EMP + 0") : QStringLiteral("N.COD_EMP")) +
                QStringLiteral(" = ? AND N.COD_DIV = ? AND N.NF = ? AND TRIM(N.SERIE) = ?") +
                (numerada ? QStringLiteral(" AND N.NF > 0") : QString()) +
                QStringLiteral(" ORDER BY N.COD_LANC"),
            {empresa, filial, nf, serie});
        while (q.next()) {
            QVariantList linha;
            for (int c = 0; c <= kColunasCabecalhoNF; ++c)
                linha << q.value(c);
            cabecalhos << linha;
        }
    }
    QHash<qint64, QList<ItemNFPorNumero>> itens;
    for (const QVariantList &c : std::as_const(cabecalhos)) {
        const qint64 lanc = c.at(1).toLongLong();
        if (!itens.contains(lanc))
            itens.insert(lanc, itensNFPorNumero(db, empresa, filial, c.at(1)));
    }
    QList<std::pair<QVariant, QVariantList>> linhas; // the item's number, the row
    for (const QVariantList &c : std::as_const(cabecalhos)) {
        const QList<ItemNFPorNumero> daNota = itens.value(c.at(1).toLongLong());
        const QVariantList cabecalho = c.mid(0, kColunasCabecalhoNF);
        const QVariant est = c.at(kColunasCabecalhoNF);
        if (daNota.isEmpty())
            linhas.push_back(
                {QVariant(), cabecalho + QVariantList{QVariant(), QVariant(), est, QVariant()}});
        for (const ItemNFPorNumero &i : daNota)
            linhas.push_back({i.item, cabecalho + QVariantList{i.produto, i.qtd, est, i.unid}});
    }
    // Several invoices of one number (none numbered yet) mix their items by number.
    std::stable_sort(linhas.begin(), linhas.end(), [](const auto &a, const auto &b) {
        return !a.first.isNull() && (b.first.isNull() || a.first.toInt() < b.first.toInt());
    });
    for (auto &l : linhas)
        r.rows << std::move(l.second);
    return r;
}

} // namespace

void ConsultaNFPorNumero(db::Dataset &query, int empresa, int filial, const QString &nf,
                         const QString &serie)
{
    query.Close();
    db::Database *db = query.database();
    query.setRowSource([db, empresa, filial, numero = nf.trimmed().toInt(), s = serie.trimmed()] {
        return linhasNFPorNumero(*db, empresa, filial, numero, s);
    });
    // The rows are the dataset's once open: a later text of the caller's opens as its own.
    try {
        query.Open();
    } catch (...) {
        query.setRowSource({});
        throw;
    }
    query.setRowSource({});
}

QString RecusaTituloNFExistente(db::Database &db, int empresa, int filial, int nf,
                                const QString &serie)
{
    const bool existe =
        !db.scalar(QStringLiteral("SELECT TITULO FROM CR_TITULO WHERE COD_EMP = ? AND COD_DIV = ?"
                                  " AND TITULO = ? AND TRIM(SERIE) = ? AND TRIM(TIPO) = 'NF'"),
                   {empresa, filial, nf, serie.trimmed()})
             .isNull();
    return existe ? MensagemTituloNFExistente(nf, serie) : QString();
}

QString MensagemTituloNFExistente(int nf, const QString &serie)
{
    return QStringLiteral("Não foi possível  gerar a NF. Já existe um titulo com o "
                          "número %1 do tipo NF, com série %2. Favor verificar o "
                          "módulo Financeiro antes de tentar novamente!")
        .arg(nf)
        .arg(serie);
}

bool ValidaTituloNFExistente(db::Database &db, int empresa, int filial, int nf,
                             const QString &serie)
{
    const QString recusa = RecusaTituloNFExistente(db, empresa, filial, nf, serie);
    if (!recusa.isEmpty())
        MensagemSistema(recusa, QStringLiteral("E"));
    return !recusa.isEmpty();
}

bool ValidaEtapaNFe(db::Database &db, int empresa, int filial, int nf, int etapa)
{
    if (etapa < 0 || etapa > 2)
        return false;
    db::Dataset q(db);
    ConsultaNFPorNumero(q, empresa, filial, QString::number(nf),
                        RetornaSerieNFFilial(db, empresa, filial));
    if (q.IsEmpty())
        return false;
    q.First();
    const auto texto = [&q](const char *name) {
        return q.FieldByName(QLatin1String(name)).AsString().trimmed();
    };
    if (texto("FLAG") != QLatin1String("I"))
        return false;
    const QString status = texto("NFE_STATUS"), situacao = texto("NFE_SITUACAO");
    const bool protocolo = !texto("NFE_PROTOCOLO_NFE").isEmpty();
    switch (etapa) {
    case 0:
        return status.isEmpty() && situacao == QLatin1String("1") && !protocolo;
    case 1:
        return status.isEmpty() && situacao == QLatin1String("4") && !protocolo;
    default:
        return status == QLatin1String("0") && situacao == QLatin1String("5") && protocolo;
    }
}

QString RecusaCFOPItensNF(db::Database &db, int empresa, int filial, int codLanc,
                          QList<ItemLidoNF> *itens)
{
    // The invoice's CFOP by its whole key, then its items: joined, a database never analysed
    // reads the company's invoices again for each item.
    QSqlQuery n = db.exec(QStringLiteral("SELECT CFOP FROM NF_LANC WHERE COD_EMP = ?"
                                         " AND COD_DIV = ? AND COD_LANC = ?"),
                          {empresa, filial, codLanc});
    if (!n.next())
        return {};
    const QString cfop = n.value(0).toString();
    n.finish();
    return RecusaCFOPItensNF(db, empresa, filial, codLanc, cfop, itens);
}

QString RecusaCFOPItensNF(db::Database &db, int empresa, int filial, int codLanc,
                          const QString &cfopNota, QList<ItemLidoNF> *itens)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ITEM, PRODUTO, CFOP_NFS, SIT_TRIB, COALESCE(VR_TOTAL, 0),"
                       " COALESCE(VR_FRETE, 0), COALESCE(VR_SEGURO, 0), COALESCE(VR_DESPACESS, 0)"
                       " FROM NF_LANC_ITEM WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"
                       " ORDER BY ITEM"),
        {empresa, filial, codLanc});
    const QString documento = cfopNota.trimmed();
    while (q.next()) {
        if (itens)
            *itens << ItemLidoNF{q.value(0).toInt(),    q.value(1).toString(),
                                 q.value(3).toString(), q.value(4).toDouble(),
                                 q.value(5).toDouble(), q.value(6).toDouble(),
                                 q.value(7).toDouble()};
        const QString item = q.value(2).toString().trimmed();
        if (ComparaCFOPItemDestino(documento, item).situacao == CFOPItemDestino::Corresponde)
            continue;
        const QString nome = QStringLiteral("%1 (produto %2)")
                                 .arg(q.value(0).toInt())
                                 .arg(q.value(1).toString().trimmed());
        q.finish();
        return MensagemCFOPItemDestino(item, nome, documento);
    }
    return {};
}

void AbreLancamentoNF(db::Dataset &header, int codLanc)
{
    header.Close();
    header.setSql(QStringLiteral("SELECT * FROM NF_LANC WHERE COD_LANC = :COD_LANC"));
    header.ParamByName(QStringLiteral("COD_LANC")).SetValue(codLanc);
    header.Open();
}

} // namespace tarvo::invoicing
