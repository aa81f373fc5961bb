/*
 * Selects the order and invoice items of a sector to be picked, prints them as a paged text list
 * and marks them as printed. The selection joins both kinds of document in one query and sorts
 * them so that a document's items stand together, which the page builder relies on. The builder
 * counts lines itself to decide where pages break. The printing function ties the steps together
 * in a fixed order: select, send to the printer, then mark.
 */
#include "commercial/separacao_mercadorias.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/ry_connection_config.h"
#include "framework/db/transaction.h"
#include "framework/report/raw_print.h"
#include "framework/report/text_print.h"

#include <QSqlQuery>

namespace tarvo::commercial {

namespace {

// vw_ERP_SEPARA_MECADORIA_ANALITICO (see the header for what each half gathers). NUMERO and
// ITEM keep the documents in numeric order and their items in entry order. %1 and %2: the
// product codes the order and invoice items hold (Dialect::integerCode).
const QString kVisaoSeparacao = QStringLiteral(
    "SELECT P.COD_EMP, PR.COD_SET, P.DT_ENTREGA, COALESCE(I.COD_SET_SEP, '') AS COD_SET_SEP, "
    "'PD' AS TIPO, P.COD_PED AS NUMERO, COALESCE(C.NOME_FANTASIA, '') AS NOME_FANTASIA, "
    "I.COD_PROD AS COD_PROD, COALESCE(PR.DESCRICAO, '') AS DESCRICAO, "
    "COALESCE(I.UNID, PR.UNID, '') AS UNID, COALESCE(I.QTD, 0) AS QTD, I.ITEM AS ITEM "
    "FROM PV_PEDIDO P "
    "JOIN PV_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED "
    "JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP "
    "AND PR.COD_PROD = %1 "
    "LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI "
    "WHERE COALESCE(P.NF, 0) = 0 AND COALESCE(P.SITUACAO, '') <> 'C' "
    "AND COALESCE(I.CANCELADO, '') <> 'S' "
    "UNION ALL "
    "SELECT L.COD_EMP, PR.COD_SET, COALESCE(L.DT_SAIDA, L.DT_EMISSAO), "
    "COALESCE((SELECT MAX(PI.COD_SET_SEP) FROM PV_PEDIDO PP JOIN PV_PED_ITEM PI "
    "ON PI.COD_EMP = PP.COD_EMP AND PI.COD_PED = PP.COD_PED WHERE PP.COD_EMP = L.COD_EMP "
    "AND PP.NF = L.NF AND PI.COD_PROD = IT.PRODUTO), ''), "
    "'NF', L.NF, COALESCE(C.NOME_FANTASIA, ''), IT.PRODUTO, COALESCE(PR.DESCRICAO, ''), "
    "COALESCE(PR.UNID, ''), COALESCE(IT.QTD, 0), IT.ITEM "
    "FROM NF_LANC L "
    "JOIN NF_LANC_ITEM IT ON IT.COD_EMP = L.COD_EMP AND IT.COD_DIV = L.COD_DIV "
    "AND IT.COD_LANC = L.COD_LANC "
    "JOIN CE_PRODUTOS PR ON PR.COD_EMP = IT.COD_EMP "
    "AND PR.COD_PROD = %2 "
    "LEFT JOIN TCLIENTES C ON C.COD_EMP = L.COD_EMP AND C.COD_CLI = L.COD_CLI "
    "WHERE COALESCE(L.NF, 0) > 0 AND COALESCE(L.FLAG, '') <> 'C'");

constexpr int kLimiteLinhas = 58;
// A start value above the limit makes the first item open a page. Later counts stop at 58, so 100
// can only mean that nothing has been written yet.
constexpr int kInicioContador = 100;

// Padded on the right with blanks to its width and cut when longer.
QString campo(const QString &texto, int largura)
{
    // left does the cutting, since leftJustified on its own leaves a longer text whole. With width
    // 6, "UND" gets three blanks and an eight-letter text loses its last two letters.
    return texto.left(largura).leftJustified(largura, QLatin1Char(' '));
}

// Builds one print run. Line counter, page number and output live in the object and are not reset,
// so each run needs a new one.
class ImpressaoSeparacao {
public:
    // Needs at least one item, which Rel_Analitico checks beforehand. progresso may be empty;
    // otherwise it is called once per item, not once per document.
    QByteArray monta(const QList<ItemSeparacao> &itens,
                     const std::function<void(const QString &)> &progresso)
    {
        // Page ends are written by hand: a form feed before each page from the second on, and one
        // after the last item.
        saida_.setFormFeed(false);
        // Starting with the first item's own number sends it into the branch for an unchanged
        // document, where the counter of 100 brings out the first header.
        QString atual = itens.constFirst().codPed;
        for (const ItemSeparacao &item : itens) {
            if (progresso)
                progresso(item.codPed);
            if (item.codPed == atual) {
                if (linha_ >= kLimiteLinhas) {
                    // The first page is already number 1, so it is not counted again; from 58
                    // lines on, the number goes up. The document line is repeated so that the new
                    // page can be read by itself.
                    novaPagina(linha_ != kInicioContador);
                    escreve(QString());
                    escreve(linhaDocumento(item));
                }
            } else if (linha_ < kLimiteLinhas) {
                escreve(QString(79, QLatin1Char('-')));
                quebraSeCheia();
                escreve(QString());
                quebraSeCheia();
                escreve(linhaDocumento(item));
                quebraSeCheia();
            } else {
                // On a full page the separator is left out, as the new page's header already
                // divides the documents.
                novaPagina(true);
                escreve(QString());
                escreve(linhaDocumento(item));
            }
            escreve(campo(item.descricao, 52) + QLatin1Char(' ') + campo(item.unid, 6) +
                    QLatin1Char(' ') + campo(formatFloat(QStringLiteral("0.000"), item.qtd), 11));
            atual = item.codPed;
        }
        saida_.code(report::escp::formFeed);
        return saida_.bytes();
    }

private:
    void escreve(const QString &texto)
    {
        saida_.line(texto);
        ++linha_;
    }

    void quebraSeCheia()
    {
        if (linha_ >= kLimiteLinhas)
            novaPagina(true);
    }

    void novaPagina(bool contaPagina)
    {
        if (contaPagina)
            ++pagina_;
        CabecSepRoma();
    }

    void CabecSepRoma()
    {
        // The first page needs no form feed. On later ones the counter starts at 1 instead of 0,
        // so after the four header lines it stands at 5 and not 4.
        if (pagina_ >= 2) {
            saida_.code(report::escp::formFeed);
            linha_ = 1;
        } else {
            linha_ = 0;
        }
        escreve(campo(QStringLiteral("SEPARACAO DE MERCADORIA"), 66) + QStringLiteral("PAGINA: ") +
                campo(QString::number(pagina_), 10));
        escreve(campo(QStringLiteral("TIPO"), 5) + QLatin1Char(' ') +
                campo(QStringLiteral("DOCTO"), 10) + QLatin1Char(' ') +
                campo(QStringLiteral("CLIENTE"), 52));
        escreve(campo(QStringLiteral("PRODUTO"), 52) + QLatin1Char(' ') +
                campo(QStringLiteral("UND"), 6) + QLatin1Char(' ') +
                campo(QStringLiteral("QTD"), 11));
        escreve(QString(79, QLatin1Char('-')));
    }

    static QString linhaDocumento(const ItemSeparacao &item)
    {
        return campo(item.tipo, 5) + QLatin1Char(' ') + campo(item.codPed, 10) + QLatin1Char(' ') +
               campo(item.nomeFantasia, 52);
    }

    report::TextPrint saida_;
    int linha_ = kInicioContador;
    int pagina_ = 1;
};

// Marks by product, so all lines of the order with this product get the mark together. pedido is a
// QVariant to take either a converted number or the value a query returned.
void marcaItemPedido(db::Database &db, int empresa, const QVariant &pedido, const QString &produto)
{
    db.exec(QStringLiteral("UPDATE PV_PED_ITEM SET COD_SET_SEP = '1' WHERE COD_EMP = ? AND "
                           "COD_PED = ? AND COD_PROD = ?"),
            {empresa, pedido, produto});
}

} // namespace

// Reads the items due from inicio to fim, both days included. Impressao takes those not yet
// marked; any other mode takes the marked ones.
QList<ItemSeparacao> SelecionaSeparacao(db::Database &db, int empresa, int setor,
                                        const QDate &inicio, const QDate &fim, ModoSeparacao modo)
{
    // The query turns a missing mark into an empty text, so comparing with '' also covers nulls.
    // Only these two fixed conditions are joined into the SQL; the other values are bound.
    const QString marca = modo == ModoSeparacao::Impressao ? QStringLiteral("V.COD_SET_SEP = ''")
                                                           : QStringLiteral("V.COD_SET_SEP <> ''");
    // The upper bound is midnight after the last day, with "<": for the 1st to the 3rd it is the
    // 4th at 0:00, so times during the 3rd still count. Within a date, TIPO DESC puts orders (PD)
    // before invoices (NF).
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT V.TIPO, V.NUMERO, V.NOME_FANTASIA, V.COD_PROD, V.DESCRICAO, "
                       "V.UNID, V.QTD FROM (") +
            kVisaoSeparacao.arg(db.dialect().integerCode(QStringLiteral("I.COD_PROD")),
                                db.dialect().integerCode(QStringLiteral("IT.PRODUTO"))) +
            QStringLiteral(") V WHERE V.COD_EMP = ? AND V.COD_SET = ? AND V.DT_ENTREGA >= ? "
                           "AND V.DT_ENTREGA < ? AND ") +
            marca + QStringLiteral(" ORDER BY V.DT_ENTREGA, V.TIPO DESC, V.NUMERO, V.ITEM"),
        {empresa, setor, QDateTime(inicio, QTime(0, 0)), QDateTime(fim.addDays(1), QTime(0, 0))});
    QList<ItemSeparacao> itens;
    while (q.next()) {
        ItemSeparacao item;
        item.tipo = q.value(0).toString();
        item.codPed = q.value(1).toString();
        item.nomeFantasia = q.value(2).toString();
        item.codProd = q.value(3).toString();
        item.descricao = q.value(4).toString();
        item.unid = q.value(5).toString();
        item.qtd = q.value(6).toDouble();
        itens.append(item);
    }
    return itens;
}

QByteArray Rel_Analitico(const QList<ItemSeparacao> &itens,
                         const std::function<void(const QString &)> &progresso)
{
    if (itens.isEmpty())
        return {};
    return ImpressaoSeparacao().monta(itens, progresso);
}

// Writes the marks in one transaction, committed after the last item. The type decides the path:
// an order's number is used directly, an invoice's leads to the order through PV_PEDIDO.NF.
void MarcaItensSeparados(db::Database &db, int empresa, const QList<ItemSeparacao> &itens)
{
    db::Transaction tx(db);
    for (const ItemSeparacao &item : itens) {
        if (item.tipo == QLatin1String("PD")) {
            marcaItemPedido(db, empresa, item.codPed.toInt(), item.codProd);
        } else if (item.tipo == QLatin1String("NF")) {
            const QVariant pedido = db.scalar(
                QStringLiteral("SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = ? AND NF = ? "
                               "ORDER BY COD_PED LIMIT 1"),
                {empresa, item.codPed.toInt()});
            // The lookup gives null when no order bears the invoice's number; such an item is
            // passed over.
            if (!pedido.isNull())
                marcaItemPedido(db, empresa, pedido, item.codProd);
        }
    }
    tx.commit();
}

// Returns the number of items printed, or 0 with nothing sent and nothing marked when the
// selection is empty.
qsizetype ImprimeSeparacao(db::Database &db, int empresa, int setor, const QDate &inicio,
                           const QDate &fim, ModoSeparacao modo,
                           const report::RawDestination &destino,
                           const std::function<void(const QString &)> &progresso)
{
    const QList<ItemSeparacao> itens = SelecionaSeparacao(db, empresa, setor, inicio, fim, modo);
    if (itens.isEmpty())
        return 0;
    report::sendRaw(Rel_Analitico(itens, progresso), destino);
    // Marking comes after sending, so an exception from sendRaw leaves the items unmarked and the
    // next Impressao run selects them again.
    MarcaItensSeparados(db, empresa, itens);
    return itens.size();
}

} // namespace tarvo::commercial
