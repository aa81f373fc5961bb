/*
 * Prints the labels of a receiving lot and, on a first print, settles the ones that came out.
 * ImprimeEtiquetas reads the branch parameters, selects the labels, composes a page for each by
 * label type and model, and sends the pages one by one to the caller's output. Composition
 * finishes before the first page goes out, so a layout failure there prints nothing. The labels
 * that got through are then locked again and read afresh, and stock, production totals and print
 * marks change in one transaction. EtiquetasPersonalizadas shares the custom-layout path but only
 * returns a document, with no output and no settlement.
 */
#include "barcode/recebimento/impressao_etiquetas_codebar.h"

#include "barcode/recebimento/etiquetas_fixas_codebar.h"
#include "barcode/recebimento/layout_etiquetas_codebar.h"
#include "barcode/sscc_etiqueta.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/report/report_template.h"
#include "sales/etiquetas_gs1_128.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <map>
#include <optional>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// A failure with the clerk's text; the labels it stops stay unprinted and unmarked.
class Falha : public Error {
public:
    // The kind travels with the text to the caller's tipoMensagem: "E" unless the throw says
    // otherwise, "I" for a blank custom layout or a product without its GS1 licence.
    Falha(QString texto, QString tipo = u"E"_s) : Error(std::move(texto)), tipo_(std::move(tipo)) {}
    const QString &tipo() const { return tipo_; }

private:
    QString tipo_;
};

// The defaults stand when the branch has no LG_CODEBAR_PARAM row: labels still print and are
// marked, but no stock or production total moves.
struct ParametrosImpressao {
    // Three cases: 'S' enters stock for lots that are not production, 'N' is written to the label
    // as it is marked, and anything else, such as a null read as empty, does neither.
    QString consideraEst;
    int movEstFiscFisic = 0;
    bool movEstQtdPcp = false;
    // When set, a UA must already be finalised to get its first print; when not set, the first
    // print itself finalises it.
    bool obgVincImpUaUf = false;
    int seqProcessadores = 0;
};

ParametrosImpressao parametros(db::Database &db, int empresa, int filial)
{
    QSqlQuery q = db.exec(u"SELECT CONSIDERA_EST, MOV_EST_FISCFISIC, MOVEST_QTD_PCP, OBG_VINC_IMP_UA_UF,"
                          " SEQUENCIA_PROCESSADORES FROM LG_CODEBAR_PARAM WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                          {empresa, filial});
    ParametrosImpressao p;
    if (q.next()) {
        p.consideraEst = q.value(0).toString().trimmed();
        p.movEstFiscFisic = q.value(1).toInt();
        p.movEstQtdPcp = q.value(2).toString().trimmed() == u"S"_s;
        p.obgVincImpUaUf = q.value(3).toString().trimmed() == u"S"_s;
        p.seqProcessadores = q.value(4).toInt();
    }
    return p;
}

// A label as read before printing, without a lock. It serves to compose pages only; the settlement
// takes its quantities from Travada, read again under lock.
struct Etiqueta {
    QString codigo;
    int filial = 0;
    int item = 0;
    int produto = 0;
    QString unid;
    double qtd = 0;
    double peso = 0;
    double taraEmb = 0;
    double taraEmbInt = 0;
    QDateTime fabricacao;
    QDateTime validade;
};

// Placeholders for an IN list: 3 gives "?, ?, ?". Zero gives an empty text, which would leave "IN
// ()", so callers pass it only lists known to hold something.
QString marcadores(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << u"?"_s;
    return m.join(u", "_s);
}

// The labels the call names, as the label issue window's grid holds them.
QList<Etiqueta> etiquetasDaChamada(db::Database &db, const ImpressaoEtiquetasCodeBar &a,
                                   const ParametrosImpressao &p)
{
    // A null SITUACAO counts as active and a null or empty TIPO_ETIQUETA as 'UF'. The IMPRESSA
    // test splits the two uses: a first print takes only unprinted labels, a reprint only printed
    // ones.
    QString sql = u"SELECT E.COD_ETIQUETA, E.COD_DIV, E.ITEM, E.COD_PROD, E.UNID, E.QTD, E.PESO,"
                  " E.TARA_EMBALAGEM, E.TARA_EMBALAGEM_INT, E.DT_FABRIC, E.DT_VALIDADE"
                  " FROM LG_CODEBAR_ETIQUETA E WHERE E.COD_EMP = ? AND E.COD_DIV = ? AND E.COD_LOTE = ?"
                  " AND COALESCE(E.SITUACAO, 'A') <> 'C' AND COALESCE(NULLIF(E.TIPO_ETIQUETA, ''), 'UF') = ?"
                  " AND COALESCE(E.IMPRESSA, 'N') = ?"_s;
    // Values bind by position, so each condition added below must append its values in the same
    // order as its question marks.
    QVariantList v{a.empresa, a.filial, a.lote, a.tipo, a.reimpressao ? u"S"_s : u"N"_s};
    if (!a.itens.isEmpty()) {
        sql += u" AND E.ITEM IN ("_s + marcadores(a.itens.size()) + u')';
        for (int i : a.itens)
            v << i;
    }
    if (a.individual) {
        sql += u" AND E.COD_ETIQUETA = ?"_s;
        v << a.etiqueta;
    }
    // Both an empty text and "0" mean that no storage unit was chosen. The filter applies to UF
    // labels only, through their link row in LG_CODEBAR_UA.
    const bool comUa = !a.unidadeArmazenamento.isEmpty() && a.unidadeArmazenamento != u"0"_s;
    if (comUa && a.tipo == u"UF"_s) {
        sql += u" AND EXISTS (SELECT 1 FROM LG_CODEBAR_UA U WHERE U.COD_EMP = E.COD_EMP"
               " AND U.COD_ETIQUETA_UF = E.COD_ETIQUETA AND U.COD_ETIQUETA_UA = ?)"_s;
        v << a.unidadeArmazenamento;
    }
    // A storage unit that must be closed before it prints.
    if (a.tipo == u"UA"_s && p.obgVincImpUaUf && !a.reimpressao)
        sql += u" AND E.FINALIZA_UA = 'S'"_s;
    QSqlQuery q = db.exec(sql + u" ORDER BY E.ITEM, E.SEQ"_s, v);
    QList<Etiqueta> lista;
    while (q.next())
        lista << Etiqueta{q.value(0).toString(),   q.value(1).toInt(),    q.value(2).toInt(),
                          q.value(3).toInt(),      q.value(4).toString().trimmed(),
                          q.value(5).toDouble(),   q.value(6).toDouble(), q.value(7).toDouble(),
                          q.value(8).toDouble(),   db::toDateTime(q.value(9)), db::toDateTime(q.value(10))};
    return lista;
}

// Turns each row into a map from column name to value for the template. A row shorter than the
// column list gives null values for the columns it lacks, because value(c) tolerates an index past
// the end.
std::vector<report::Row> comoLinhas(const db::RowSet &rows)
{
    std::vector<report::Row> linhas;
    for (const QVariantList &r : rows.rows) {
        report::Row linha;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            linha.insert(rows.columns[c], r.value(c));
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

// The product's layout of the kind, or the company's default when the product names none.
struct LayoutEncontrado {
    int codLayout = 0;
    ModeloLayoutCodeBar modelo = ModeloLayoutCodeBar::Padrao;
    report::ReportTemplate design;
};

// Throws Falha when there is no layout row, when its text is blank or when it can't be read, so a
// returned layout always has a loaded design.
LayoutEncontrado buscaLayout(db::Database &db, int empresa, int produto, const QString &tipo)
{
    const bool ua = tipo == u"UA"_s;
    const int doProduto =
        db.scalar(ua ? u"SELECT COD_ETIQUETA_CODEBAR_UA FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s
                     : u"SELECT COD_ETIQUETA_CODEBAR_UF FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                  {empresa, produto})
            .toInt();
    // MODELO_ETIQUETA is 1 for UA and 0 for UF. A layout named by the product is the only one
    // tried: if its row is missing the search fails instead of falling back to the default. With
    // several defaults, the lowest COD_LAYOUT wins.
    QSqlQuery q = doProduto > 0
                      ? db.exec(u"SELECT COD_LAYOUT, MODELO_PERSONALIZADO, ARQUIVO_PERSONALIZADO"
                                " FROM LG_CODEBAR_LAYOUT_ETIQUETAS WHERE COD_EMP = ? AND MODELO_ETIQUETA = ?"
                                " AND COD_LAYOUT = ?"_s,
                                {empresa, ua ? 1 : 0, doProduto})
                      : db.exec(u"SELECT COD_LAYOUT, MODELO_PERSONALIZADO, ARQUIVO_PERSONALIZADO"
                                " FROM LG_CODEBAR_LAYOUT_ETIQUETAS WHERE COD_EMP = ? AND MODELO_ETIQUETA = ?"
                                " AND PADRAO = 'S' ORDER BY COD_LAYOUT"_s,
                                {empresa, ua ? 1 : 0});
    if (!q.next())
        throw Falha(u"ATENÇÃO! ETIQUETA NÃO FOI IMPRESSA! \rNão foi possível encontrar modelo"
                    " personalizado de etiqueta "_s +
                    tipo + u" para este produto!"_s);
    LayoutEncontrado l;
    l.codLayout = q.value(0).toInt();
    // Only 1 selects the GS1 model; 0, null or any other number is read as the standard one.
    l.modelo = q.value(1).toInt() == 1 ? ModeloLayoutCodeBar::Gs1QrCode : ModeloLayoutCodeBar::Padrao;
    const QString texto = QString::fromUtf8(q.value(2).toByteArray());
    if (texto.trimmed().isEmpty())
        throw Falha(u"Nenhum layout personalizado encontrado, impossível realizar impressão da(s)"
                    " Etiqueta(s)!\rPor gentileza, criar novo cadastro de layout personalizado ou mudar"
                    " o modelo de impressão!"_s,
                    u"I"_s);
    // The loader's own error is wrapped so that the clerk gets the layout message with the
    // original text at its end.
    try {
        l.design = LeDesignLayoutCodeBar(texto, l.modelo);
    } catch (const std::exception &e) {
        throw Falha(u"Não foi possível carregar o layout personalizado da etiqueta! Msg.Original: "_s +
                    errorMessage(e));
    }
    return l;
}

// A null prefix and one made only of blanks both count as no licence.
bool temPrefixoGs1(db::Database &db, int empresa, int produto)
{
    return !db.scalar(u"SELECT PREFIXO_GTIN FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                      {empresa, produto})
                .toString()
                .trimmed()
                .isEmpty();
}

QString semLicencaGs1()
{
    return u"Cadastro do produto sem a licença GS1 cadastrada, para impressão de etiquetas GS1-128!"_s;
}

struct Pagina {
    QString etiqueta;
    report::Document documento;
    // When false the page is not sent to the output, yet its label still counts as printed and is
    // settled like the others.
    bool imprimir = true;
};

QString descricao(db::Database &db, int empresa, int produto)
{
    return app::DescricaoProduto(db, empresa, produto).value_or(QString()).trimmed();
}

// The document is built with one label at a time, though EtiquetasFixas takes a list, so that an
// output failure stops at a known label and the earlier ones can still be settled.
QList<Pagina> paginasFixas(db::Database &db, const ImpressaoEtiquetasCodeBar &a,
                           const QList<Etiqueta> &etiquetas)
{
    const stock::FormaImpressaoEtiqueta forma = stock::FormaImpressao(a.modelo, a.tipo);
    QList<Pagina> paginas;
    for (const Etiqueta &e : etiquetas) {
        stock::EtiquetaClassificacao c;
        c.codDiv = e.filial;
        c.codProd = e.produto;
        c.item = e.item;
        c.unid = e.unid;
        c.qtd = e.qtd;
        c.peso = e.peso;
        c.taraEmbalagem = e.taraEmb;
        c.taraEmbalagemInt = e.taraEmbInt;
        c.dtFabric = e.fabricacao;
        c.dtValidade = e.validade;
        c.codBarras = e.codigo;
        paginas << Pagina{e.codigo,
                          EtiquetasFixas(forma, {c}, descricao(db, a.empresa, e.produto)),
                          !a.somenteRegistro};
    }
    return paginas;
}

// One label by its product's layout; none when the label is gone.
std::optional<report::Document> paginaPersonalizada(db::Database &db, int empresa, const QString &tipo,
                                                    const QString &codigo, int produto, int seqProcessadores,
                                                    std::map<int, LayoutEncontrado> &porProduto)
{
    // The cache key is the product alone, so one map must serve a single company and label type;
    // sharing it between UF and UA would hand back the wrong layout. Both callers create their own
    // map for each call.
    auto it = porProduto.find(produto);
    if (it == porProduto.end())
        it = porProduto.emplace(produto, buscaLayout(db, empresa, produto, tipo)).first;
    const LayoutEncontrado &layout = it->second;
    db::RowSet dados = PRC_ERP_CODEBAR_ETIQUETA_PERSONALIZAVEL(
        db, {.PCOD_EMP = empresa, .PCOD_ETIQUETA = codigo, .PTIPO = tipo, .PINDIVIDUAL = u"S"_s});
    if (dados.rows.isEmpty())
        return std::nullopt;
    // The GS1 data is fetched only when the layout is of that model and the product has a prefix.
    // Without a prefix the label still prints, with the custom row alone, whereas model "05"
    // refuses it.
    if (layout.modelo == ModeloLayoutCodeBar::Gs1QrCode && temPrefixoGs1(db, empresa, produto)) {
        const QString sscc = SsccDaEtiqueta(db, empresa, produto, codigo);
        const db::RowSet gs1 =
            PRC_ERP_ETIQUETA_GS1_128_CODEBAR(db, {empresa, produto, codigo, seqProcessadores, sscc});
        // The GS1 row's fields win over the custom row's of the same name.
        for (qsizetype c = 0; c < gs1.columns.size() && !gs1.rows.isEmpty(); ++c) {
            // For example, custom columns A, B and GS1 columns B, C end as A, B, C, with B and C
            // from the GS1 row. A new column and its value are appended together, because values
            // are matched to names by index.
            const qsizetype i = dados.columns.indexOf(gs1.columns[c]);
            if (i >= 0) {
                dados.rows[0][i] = gs1.rows[0][c];
            } else {
                dados.columns << gs1.columns[c];
                dados.rows[0] << gs1.rows[0][c];
            }
        }
    }
    // Fields that the model lists but the queries did not return become null columns, for instance
    // when the GS1 query was skipped. This comes after the merge, so it can't put a null in front
    // of a GS1 value.
    for (const QString &c : CamposLayoutCodeBar(layout.modelo))
        if (!dados.columns.contains(c)) {
            dados.columns << c;
            dados.rows[0] << QVariant();
        }
    return report::runTemplate(layout.design, comoLinhas(dados));
}

QList<Pagina> paginasPersonalizadas(db::Database &db, const ImpressaoEtiquetasCodeBar &a,
                                    const ParametrosImpressao &p, const QList<Etiqueta> &etiquetas)
{
    QList<Pagina> paginas;
    std::map<int, LayoutEncontrado> porProduto;
    // A label that gives no document gets no page, so it is neither counted as printed nor marked.
    for (const Etiqueta &e : etiquetas)
        if (std::optional<report::Document> d =
                paginaPersonalizada(db, a.empresa, a.tipo, e.codigo, e.produto, p.seqProcessadores, porProduto))
            paginas << Pagina{e.codigo, std::move(*d), !a.somenteRegistro};
    return paginas;
}

QList<Pagina> paginasGs1(db::Database &db, const ImpressaoEtiquetasCodeBar &a,
                         const ParametrosImpressao &p, const QList<Etiqueta> &etiquetas)
{
    // Needs a list that is not empty, which ImprimeEtiquetas ensures by returning early. The
    // licence is checked once, for the product of the label named in the call or, when that label
    // is not in the list, for the first label's product.
    int produtoAtual = etiquetas.first().produto;
    for (const Etiqueta &e : etiquetas)
        if (e.codigo == a.etiqueta)
            produtoAtual = e.produto;
    if (!temPrefixoGs1(db, a.empresa, produtoAtual))
        throw Falha(semLicencaGs1(), u"I"_s);
    QList<Pagina> paginas;
    for (const Etiqueta &e : etiquetas) {
        QString sscc;
        try {
            sscc = SsccDaEtiqueta(db, a.empresa, e.produto, e.codigo);
        } catch (const std::exception &x) {
            throw Falha(u"ERRO ao criar código SSCC para impressão da etiqueta GS1-128 do pedido!"
                        " Msg.Original: "_s +
                        errorMessage(x));
        }
        const db::RowSet dados = PRC_ERP_ETIQUETA_GS1_128_CODEBAR(
            db, {a.empresa, e.produto, e.codigo, p.seqProcessadores, sscc});
        // Skipped labels stay out of the page list, and so out of the settlement.
        if (dados.rows.isEmpty())
            continue;
        // The logistic label prints even when the caller prints the other layouts itself.
        paginas << Pagina{e.codigo, sales::MontaEtiquetaGS1128(dados), true};
    }
    return paginas;
}

// The model number matters only for UF labels; a UA goes to the custom layout whatever its model.
// An unknown pair throws before anything is sent to the printer.
QList<Pagina> paginas(db::Database &db, const ImpressaoEtiquetasCodeBar &a,
                      const ParametrosImpressao &p, const QList<Etiqueta> &etiquetas)
{
    const QString m = a.modelo.trimmed();
    if (a.tipo == u"UF"_s && (m == u"01"_s || m == u"02"_s || m == u"03"_s))
        return paginasFixas(db, a, etiquetas);
    if (a.tipo == u"UA"_s || (a.tipo == u"UF"_s && m == u"04"_s))
        return paginasPersonalizadas(db, a, p, etiquetas);
    if (a.tipo == u"UF"_s && m == u"05"_s)
        return paginasGs1(db, a, p, etiquetas);
    throw Falha(u"Modelo de etiqueta \""_s + m + u"\" não previsto para etiquetas "_s + a.tipo +
                u". Nenhuma etiqueta foi impressa!"_s);
}

// Only ORIG_LOTE 1 means production; a lot whose origin is null counts as any other lot.
bool loteDeProducao(db::Database &db, const ImpressaoEtiquetasCodeBar &a)
{
    return db.scalar(u"SELECT COALESCE(ORIG_LOTE, 0) FROM LG_CODEBAR_LOTE WHERE COD_EMP = ? AND COD_DIV = ?"
                     " AND COD_LOTE = ?"_s,
                     {a.empresa, a.filial, a.lote})
               .toInt() == 1;
}

// A production record of the lot already moved the stock.
bool producaoConsideraEstoque(db::Database &db, const ImpressaoEtiquetasCodeBar &a)
{
    // In a production lot the receiving item's NF holds the production record's number, so NF
    // joins to COD_APONT here, just as alimentaProducao uses it to find the record.
    return db.scalar(u"SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO A WHERE A.COD_EMP = ? AND A.COD_DIV = ?"
                     " AND A.CONSIDERA_EST = 'S' AND EXISTS (SELECT 1 FROM LG_CODEBAR_RECEB_ITEM RI"
                     " INNER JOIN PCP_APONTAMENTO_PRODUCAO_ITENS AI ON (AI.COD_EMP = RI.COD_EMP"
                     " AND AI.COD_APONT = RI.NF AND AI.COD_PROD = RI.COD_PROD)"
                     " WHERE RI.COD_EMP = A.COD_EMP AND RI.COD_DIV = ? AND RI.COD_LOTE = ?"
                     " AND AI.COD_APONT = A.COD_APONT)"_s,
                     {a.empresa, a.filial, a.filial, a.lote})
               .toInt() > 0;
}

// A label as it stood when its row was locked. The two flags keep the values from before this
// settlement and are not updated by the later steps, which is how assenta can still tell which
// labels it marked itself.
struct Travada {
    QString codigo;
    int filial = 0;
    int item = 0;
    int produto = 0;
    QString unid;
    double qtd = 0;
    double peso = 0;
    bool impressa = false;
    bool consideraEst = false;
};

// The printed labels locked in code order, as they stand now: another workstation may have
// printed some of them meanwhile.
QList<Travada> travaImpressas(db::Database &db, int empresa, const QStringList &codigos)
{
    // The codes must not be empty, or the IN list would be invalid SQL; the settlement runs only
    // when at least one label was printed. The fixed lock order keeps two workstations with
    // overlapping batches from each waiting on the other.
    QVariantList v{empresa};
    for (const QString &c : codigos)
        v << c;
    QSqlQuery q = db::lockRows(db,
                               u"SELECT COD_ETIQUETA, COD_DIV, ITEM, COD_PROD, UNID, QTD, PESO,"
                               " COALESCE(IMPRESSA, 'N'), COALESCE(CONSIDERA_EST, '') FROM LG_CODEBAR_ETIQUETA"
                               " WHERE COD_EMP = ? AND COD_ETIQUETA IN ("_s +
                                   marcadores(codigos.size()) + u") ORDER BY COD_ETIQUETA"_s,
                               v);
    QList<Travada> lista;
    while (q.next())
        lista << Travada{q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(),
                         q.value(3).toInt(), q.value(4).toString().trimmed(), q.value(5).toDouble(),
                         q.value(6).toDouble(), q.value(7).toString() == u"S"_s,
                         q.value(8).toString().trimmed() == u"S"_s};
    return lista;
}

void entraEstoque(db::Database &db, const ImpressaoEtiquetasCodeBar &a, const ParametrosImpressao &p,
                  const QList<Travada> &labels)
{
    QList<int> produtos;
    for (const Travada &t : labels)
        produtos << t.produto;
    // Stock rows for the whole batch are locked before the first movement, and after the label
    // rows, rather than product by product as the loop goes. A product appears once per label, so
    // the list may hold repeats.
    stock::lockStockRows(db, a.empresa, produtos);
    for (const Travada &t : labels) {
        // A label already printed, or already entered in stock, must not enter twice. One that was
        // entered but not printed is skipped here and still gets its print mark in marca.
        if (t.impressa || t.consideraEst)
            continue;
        stock::MovimentaEstoque(db, a.empresa, t.filial, t.produto, t.unid, u"E"_s, t.qtd,
                                u"Emissão de etiqueta "_s + t.codigo + u". Cód. Lote: "_s + a.lote,
                                a.apelido, QString::number(p.movEstFiscFisic), u"N"_s, u"S"_s);
        // Written in the same transaction as the movement, so the label's flag and the stock can't
        // disagree. The value is 'S' here, since assenta calls this function only in that case.
        db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET CONSIDERA_EST = ?, MOV_EST_FISCFISIC = ?"
                " WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
                {p.consideraEst, p.movEstFiscFisic, a.empresa, t.codigo});
    }
}

// A production lot's labels add to its receiving item and its production record's quantity.
void alimentaProducao(db::Database &db, const ImpressaoEtiquetasCodeBar &a, const QList<Travada> &labels)
{
    // Sums quantity and weight of the labels not yet printed, by item. Two labels of item 1 with
    // 10 and 15 give one update of 25. The map also makes the item rows lock in ascending order.
    std::map<int, std::pair<double, double>> porItem;
    for (const Travada &t : labels)
        if (!t.impressa) {
            porItem[t.item].first += t.qtd;
            porItem[t.item].second += t.peso;
        }
    for (const auto &[item, soma] : porItem) {
        QSqlQuery q = db::lockRows(db,
                                   u"SELECT COD_PROD, NF FROM LG_CODEBAR_RECEB_ITEM WHERE COD_EMP = ?"
                                   " AND COD_DIV = ? AND COD_LOTE = ? AND ITEM = ?"_s,
                                   {a.empresa, a.filial, a.lote, item});
        // An item with no receiving row is passed over; its labels are still marked as printed.
        if (!q.next())
            continue;
        const int produto = q.value(0).toInt();
        const int apontamento = q.value(1).toInt();
        db.exec(u"UPDATE LG_CODEBAR_RECEB_ITEM SET QTD_ACUM = COALESCE(QTD_ACUM, 0) + ?,"
                " PESO_ACUM = COALESCE(PESO_ACUM, 0) + ? WHERE COD_EMP = ? AND COD_DIV = ?"
                " AND COD_LOTE = ? AND ITEM = ?"_s,
                {soma.first, soma.second, a.empresa, a.filial, a.lote, item});
        // Must follow the update above, because it copies the new QTD_ACUM: from 100 with 25
        // added, the record gets 125. Run first, it would leave this batch out. The quantity is
        // set, not added, so the production record follows the item's total.
        db.exec(u"UPDATE PCP_APONTAMENTO_PRODUCAO_ITENS SET QTD_PROD_LIQ = (SELECT RI.QTD_ACUM"
                " FROM LG_CODEBAR_RECEB_ITEM RI WHERE RI.COD_EMP = ? AND RI.COD_DIV = ? AND RI.COD_LOTE = ?"
                " AND RI.ITEM = ?) WHERE COD_EMP = ? AND COD_DIV = ? AND COD_APONT = ? AND COD_PROD = ?"_s,
                {a.empresa, a.filial, a.lote, item, a.empresa, a.filial, apontamento, produto});
    }
}

// Runs last in the settlement and touches only labels that were unprinted at lock time, so a label
// settled by another workstation keeps what that one wrote.
void marca(db::Database &db, const ImpressaoEtiquetasCodeBar &a, const ParametrosImpressao &p,
           const QList<Travada> &labels)
{
    const bool naoConsidera = p.consideraEst == u"N"_s;
    const bool finaliza = a.tipo == u"UA"_s && !p.obgVincImpUaUf;
    for (const Travada &t : labels) {
        if (t.impressa)
            continue;
        QString sql = u"UPDATE LG_CODEBAR_ETIQUETA SET IMPRESSA = 'S'"_s;
        QVariantList v;
        // Only the 'N' case is written here; for 'S', entraEstoque has already set both columns on
        // the labels it moved.
        if (naoConsidera) {
            sql += u", CONSIDERA_EST = 'N', MOV_EST_FISCFISIC = ?"_s;
            v << p.movEstFiscFisic;
        }
        if (finaliza)
            sql += u", FINALIZA_UA = 'S'"_s;
        // The key values go in last because the optional SET value comes before the WHERE in the
        // statement.
        v << a.empresa << t.codigo;
        db.exec(sql + u" WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s, v);
    }
}

// The first print's settlement of the labels that printed, in one transaction.
QStringList assenta(db::Database &db, const ImpressaoEtiquetasCodeBar &a, const ParametrosImpressao &p,
                    const QStringList &impressas)
{
    QStringList marcadas;
    const bool producao = loteDeProducao(db, a);
    db::runWithRetries(db, [&] {
        // A retry runs the whole body again, so codes gathered by an attempt that failed must be
        // dropped.
        marcadas.clear();
        db::Transaction tx(db);
        const QList<Travada> labels = travaImpressas(db, a.empresa, impressas);
        if (a.tipo == u"UF"_s) {
            // The two branches exclude each other: stock entry is for lots that are not
            // production, and production totals are for production lots whose record has not moved
            // stock. UA labels reach neither and are only marked.
            if (p.consideraEst == u"S"_s && !producao)
                entraEstoque(db, a, p, labels);
            else if (p.movEstQtdPcp && producao && !producaoConsideraEstoque(db, a))
                alimentaProducao(db, a, labels);
        }
        marca(db, a, p, labels);
        // Say two workstations print label X. The second waits for the lock, finds X already
        // printed, moves nothing and leaves X out of this list, although X is in its own list of
        // printed labels.
        for (const Travada &t : labels)
            if (!t.impressa)
                marcadas << t.codigo;
        tx.commit();
    });
    return marcadas;
}

} // namespace

ResultadoImpressaoCodeBar ImprimeEtiquetas(db::Database &db, const ImpressaoEtiquetasCodeBar &a,
                                           const SaidaEtiquetaCodeBar &saida)
{
    ResultadoImpressaoCodeBar r;
    const ParametrosImpressao p = parametros(db, a.empresa, a.filial);
    const QList<Etiqueta> etiquetas = etiquetasDaChamada(db, a, p);
    // Nothing to print is not an error: the result goes back empty, with no message.
    if (etiquetas.isEmpty())
        return r;
    QList<Pagina> lista;
    try {
        lista = paginas(db, a, p, etiquetas);
    } catch (const Falha &e) {
        r.mensagem = e.message();
        r.tipoMensagem = e.tipo();
        return r;
    } catch (const std::exception &e) {
        r.mensagem = u"Erro na impressão de etiquetas. Msg Org: "_s + errorMessage(e);
        return r;
    }
    const bool gs1 = a.modelo.trimmed() == u"05"_s;
    // Model "05" is a UF label but goes to the printer set for UA labels.
    const QString impressora = ImpressoraEtiquetasCodeBar(db, gs1 ? u"UA"_s : a.tipo);
    for (const Pagina &pg : lista) {
        try {
            if (pg.imprimir)
                saida(pg.documento, impressora);
        } catch (const std::exception &e) {
            r.mensagem = u"Erro na impressão de etiquetas. Msg Org: "_s + errorMessage(e);
            // Stops at the first output failure but does not give up the labels already out. With
            // three labels and a failure on the second, only the first is listed, and on a first
            // print it is settled below while the message reports the failure.
            break;
        }
        r.impressas << pg.etiqueta;
    }
    // A reprint ends here, so it never moves stock, totals or marks again.
    if (a.reimpressao || r.impressas.isEmpty())
        return r;
    try {
        // The paper is already out at this point. If the settlement fails, the printed list stays
        // filled and the marked list empty, and this message replaces any earlier one from the
        // output.
        r.marcadas = assenta(db, a, p, r.impressas);
    } catch (const std::exception &e) {
        r.mensagem = u"Erro na atualização da movimentação de estoque. Cód Etiqueta: "_s + a.etiqueta +
                     u". Msg.Original: "_s + errorMessage(e);
        r.tipoMensagem = u"E"_s;
    }
    return r;
}

report::Document EtiquetasPersonalizadas(db::Database &db, int empresa, const QStringList &codigos,
                                         const QString &tipo)
{
    // One map for the whole call, so codes of the same product load their layout once.
    std::map<int, LayoutEncontrado> porProduto;
    report::Document todas;
    try {
        for (const QString &codigo : codigos) {
            const int produto = db.scalar(u"SELECT COD_PROD FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ?"
                                          " AND COD_ETIQUETA = ?"_s,
                                          {empresa, codigo})
                                    .toInt();
            // The processor sequence is passed as 0 because no branch parameters are read on this
            // path.
            const std::optional<report::Document> d =
                paginaPersonalizada(db, empresa, tipo, codigo, produto, 0, porProduto);
            if (!d)
                continue;
            // The joined document has a single setup, taken from the last label that gave pages.
            todas.setup = d->setup;
            for (const report::Page &pg : d->pages)
                todas.pages.push_back(pg);
        }
    } catch (const Falha &e) {
        // Falha is known only inside this source file, so callers get a plain Error with the same
        // text; the kind is dropped. Other exceptions pass through unchanged.
        throw Error(e.message());
    }
    return todas;
}

} // namespace tarvo::barcode
