/*
 * Builds and prints the GS1-128 labels of a sales order's boxes. ImprimeEtiquetasGS1128 reads the
 * client's flag, the branch's processor sequence and the boxes; for each box it settles the SSCC,
 * gets the label row from PRC_ERP_ETIQUETA_GS1_128, commits, and hands the page drawn by
 * MontaEtiquetaGS1128 to `saida`. The row set joins query and drawing: Desenho finds its columns
 * by name, COD_BARRAS_* holding data to encode and "01", "10" and the like holding readable text.
 * A failure is shown as a message and ends the run, while labels already handed over keep their
 * stored codes.
 */
#include "sales/etiquetas_gs1_128.h"

#include "sales/escopo_escrita.h"

#include "barcode/gs1.h"
#include "barcode/sscc_etiqueta.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/report/canvas.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarvo::sales {

using barcode::ElementoGs1;

namespace {

// The country of the processors' approval numbers (ISO 3166 numeric).
const QString paisProcessador = QStringLiteral("076");

// Rounds to thousandths, the precision the label prints and encodes: 12.3456 becomes 12345.6, then
// 12346, then 12.346.
double milesimos(double valor) { return std::round(valor * 1000.0) / 1000.0; }

QString peso(double kg) { return formatFloat(kg, 3); }

// The GTIN of the box: the product's bar code as 14 digits; a variable-measure item (sold by
// the kilo) takes the indicator digit 9 that GS1 reserves for them.
QString gtinDaCaixa(const QString &codBarras, bool pesoVariavel)
{
    const QString gtin14 = barcode::Gs1Gtin(codBarras).dado;
    if (!pesoVariavel)
        return gtin14;
    // Drops the old indicator and the old check digit, keeping the twelve digits between. The
    // check digit must be computed again because the indicator counts in it: 01234567890128 gives
    // 9123456789012, whose check digit is 1, so the box gets 91234567890121.
    const QString semDigito = QStringLiteral("9") + gtin14.mid(1, 12);
    return semDigito + QString::number(barcode::DigitoVerificadorGs1(semDigito));
}

// An absent element gives an empty text, which prints as nothing on the label.
QString legivel(const std::optional<ElementoGs1> &e)
{
    return e ? barcode::TextoLegivelGs1({*e}) : QString();
}

// Joins the elements that are present, in the order given, which is the order they are encoded in.
// Pointers let a caller name every element of a bar code, absent ones included, without copying
// them.
QString dadosBarras(std::initializer_list<const std::optional<ElementoGs1> *> elementos)
{
    QList<ElementoGs1> lista;
    for (const std::optional<ElementoGs1> *e : elementos)
        if (*e)
            lista << **e;
    return barcode::DadosGs1128(lista);
}

} // namespace

// Answers one row or none: only the first match is read, and the columns are named even when there
// is no row. No row means the box, its order, its warehouse label or the product was not found, or
// that the label's SITUACAO is 'C'. The caller supplies the SSCC; nothing is written here.
db::RowSet PRC_ERP_ETIQUETA_GS1_128(db::Database &db, const PRC_ERP_ETIQUETA_GS1_128_Args &args)
{
    const int empresa = args.PCOD_EMP;
    const int produto = args.PCOD_PROD;
    const int seqProc = args.PSEQ_PROC;
    const QString sscc = args.PSSCC.trimmed();
    // The product is bound first because its placeholder stands in a join, ahead of those in the
    // WHERE. Company and label parameters are left joins, so a branch without parameters still
    // gets its label, only without the processor's registration.
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT EMP.RAZAO_SOCIAL, PRO.DESCRICAO, PRO.UNID, PRO.CODBARRAS, VOL.PESO_CX,"
            " ETI.PESO, ETI.QTD, ETI.TARA_EMBALAGEM, ETI.TARA_EMBALAGEM_INT, ETI.DT_FABRIC,"
            " ETI.DT_VALIDADE, ETI.COD_LOTE, PAR.NUMERO_REGISTRO_SIF"
            " FROM PV_PED_ITEM_VOLUMES VOL"
            " INNER JOIN PV_PEDIDO PED ON (PED.COD_EMP = VOL.COD_EMP AND PED.COD_PED = VOL.COD_PED)"
            " INNER JOIN LG_CODEBAR_ETIQUETA ETI ON (ETI.COD_EMP = VOL.COD_EMP"
            " AND ETI.COD_ETIQUETA = VOL.COD_ETIQUETA)"
            " INNER JOIN CE_PRODUTOS PRO ON (PRO.COD_EMP = VOL.COD_EMP AND PRO.COD_PROD = ?)"
            " LEFT JOIN TEMPRESA EMP ON (EMP.COD_EMP = VOL.COD_EMP)"
            " LEFT JOIN LG_CODEBAR_PARAM PAR ON (PAR.COD_EMP = PED.COD_EMP"
            " AND PAR.COD_DIV = PED.COD_DIV)"
            " WHERE VOL.COD_EMP = ? AND VOL.COD_PED = ? AND VOL.ITEM = ? AND VOL.NUM_CAIXA = ?"
            " AND COALESCE(ETI.SITUACAO, 'A') <> 'C'"),
        {produto, empresa, args.PCOD_PED, args.PITEM, args.PNUM_CAIXA});
    db::RowSet rows;
    // Names and values are matched by position: a column added here needs its value at the same
    // place in the list below, or every later column shifts.
    rows.columns = QStringList{
        QStringLiteral("RAZAO_SOCIAL"),      QStringLiteral("COD_PROD"),
        QStringLiteral("PRODUTO"),           QStringLiteral("UNID"),
        QStringLiteral("PROCODBAR"),         QStringLiteral("GTIN"),
        QStringLiteral("PESO_LIQ"),          QStringLiteral("PESO_BRUTO"),
        QStringLiteral("QTD"),               QStringLiteral("TARA_EMB"),
        QStringLiteral("TARA_CAIXA"),        QStringLiteral("TARA_TOTAL"),
        QStringLiteral("DT_FABRIC"),         QStringLiteral("DT_VALIDADE"),
        QStringLiteral("REGISTRO_PROCESSADOR"), QStringLiteral("COD_LOTE"),
        QStringLiteral("SSCC"),              QStringLiteral("COD_BARRAS_VAR_1"),
        QStringLiteral("COD_BARRAS_VAR_2"),  QStringLiteral("COD_BARRAS_VAR_3"),
        QStringLiteral("COD_BARRAS_FIXO_1"), QStringLiteral("COD_BARRAS_FIXO_2"),
        QStringLiteral("COD_BARRAS_FIXO_3"), QStringLiteral("01"),
        QStringLiteral("3103"),              QStringLiteral("3303"),
        QStringLiteral("30"),                QStringLiteral("11"),
        QStringLiteral("15"),                QStringLiteral("703S"),
        QStringLiteral("10"),                QStringLiteral("00")};
    if (!q.next())
        return rows;
    const QString unid = q.value(2).toString().trimmed();
    const QString codBarras = q.value(3).toString().trimmed();
    // The weight on the warehouse label comes first and the box weight only replaces a null: a
    // PESO of 0 stays 0.
    const double liquido = milesimos(q.value(5).isNull() ? q.value(4).toDouble()
                                                         : q.value(5).toDouble());
    // Identifier 30 carries a count in whole units, so 11.6 becomes 12.
    const int quantidade = static_cast<int>(std::lround(q.value(6).toDouble()));
    // Each tare is rounded before the sum, so the printed figures add up. Tares of 0.1204 and
    // 0.3004 print as 0.120 and 0.300 with a total of 0.420; summing first would print 0.421. The
    // gross weight is built from the rounded parts for the same reason, and a null tare counts as
    // 0.
    const double taraEmb = milesimos(q.value(7).toDouble());
    const double taraCaixa = milesimos(q.value(8).toDouble());
    const double taraTotal = milesimos(taraEmb + taraCaixa);
    const double bruto = milesimos(liquido + taraTotal);
    const QDate fabricacao = db::toDate(q.value(9));
    const QDate validade = db::toDate(q.value(10));
    const QString lote = q.value(11).toString().trimmed();
    const QString registro = q.value(12).toString().trimmed();

    // "KG" is compared exactly, and MontaEtiquetaGS1128 makes the same test to choose the layout.
    // The two must agree, because a GTIN starting with 9 needs the weight, which only the variable
    // layout encodes.
    const QString gtin = gtinDaCaixa(codBarras, unid == QLatin1String("KG"));
    const std::optional<ElementoGs1> e01 = barcode::Gs1Gtin(gtin);
    // The last digit of 3103 and 3303 is the number of decimals, so 12.346 kg is carried as
    // 012346. Changing the rounding in milesimos would mean changing these identifiers too.
    const std::optional<ElementoGs1> e3103 = barcode::Gs1PesoKg(QStringLiteral("3103"), liquido);
    const std::optional<ElementoGs1> e3303 = barcode::Gs1PesoKg(QStringLiteral("3303"), bruto);
    const std::optional<ElementoGs1> e30 = barcode::Gs1Contagem(quantidade);
    // What the warehouse label lacks is left out of the bar codes rather than invented.
    std::optional<ElementoGs1> e11, e15, e703, e10;
    if (fabricacao.isValid())
        e11 = barcode::Gs1Data(QStringLiteral("11"), fabricacao);
    if (validade.isValid())
        e15 = barcode::Gs1Data(QStringLiteral("15"), validade);
    // The sequence number stands for the S of 703S, so it is part of the identifier and not of the
    // registration.
    if (!registro.isEmpty())
        e703 = barcode::Gs1Processador(seqProc, paisProcessador, registro);
    if (!lote.isEmpty())
        e10 = barcode::Gs1Lote(lote);
    const std::optional<ElementoGs1> e00 = barcode::Gs1Sscc(sscc);

    // Both layouts are filled whatever the unit, and the drawing picks one. The first variable bar
    // code takes 16 characters for the GTIN, 10 for each weight and up to 10 for the count: 46 of
    // the 48 a GS1-128 symbol may hold, so another element would not fit there. Missing dates go
    // in as null values.
    rows.rows << QVariantList{
        q.value(0).toString().trimmed(),
        produto,
        q.value(1).toString().trimmed(),
        unid,
        codBarras,
        gtin,
        liquido,
        bruto,
        quantidade,
        taraEmb,
        taraCaixa,
        taraTotal,
        fabricacao.isValid() ? QVariant(fabricacao) : QVariant(),
        validade.isValid() ? QVariant(validade) : QVariant(),
        registro,
        lote,
        sscc,
        dadosBarras({&e01, &e3103, &e3303, &e30}),
        dadosBarras({&e15, &e11, &e703, &e10}),
        dadosBarras({&e00}),
        dadosBarras({&e01, &e15, &e11}),
        dadosBarras({&e703, &e10}),
        dadosBarras({&e00}),
        legivel(e01),
        legivel(e3103),
        legivel(e3303),
        legivel(e30),
        legivel(e11),
        legivel(e15),
        legivel(e703),
        legivel(e10),
        legivel(e00)};
    return rows;
}

namespace {

// The label's own drawing, in mm from the top-left corner of the 97 mm drawing.
class Desenho {
public:
    // Keeps a reference to the row set, which must outlive the drawing. The page is 105 mm wide
    // with 4 mm margins at the sides, which leaves the 97 mm of `largura`. Fonts are copied from
    // one another before their sizes change, so the order of these assignments matters. The page
    // is opened here, so every drawing method can count on one.
    explicit Desenho(const db::RowSet &dados, qsizetype linha)
        : dados_(dados), linha_(linha),
          canvas_(report::PageSetup::custom(105, 148).margins(4, 2.5, 4, 2.5))
    {
        legenda_.family = QStringLiteral("Arial");
        legenda_.pointSize = 8;
        valor_ = legenda_;
        valor_.pointSize = 10;
        destaque_ = valor_;
        destaque_.pointSize = 20;
        destaque_.bold = true;
        legivel_ = legenda_;
        legivel_.pointSize = 8.5;
        canvas_.newPage();
    }

    QString texto(const char *coluna) const
    {
        return dados_.value(linha_, QString::fromLatin1(coluna)).toString().trimmed();
    }
    // A null or invalid date prints as nothing, so a box without one gets an empty field under its
    // caption.
    QString data(const char *coluna) const
    {
        const QDate d = db::toDate(dados_.value(linha_, QString::fromLatin1(coluna)));
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    // A null weight prints as zero, unlike a missing date, which stays blank.
    QString kg(const char *coluna) const
    {
        return peso(dados_.value(linha_, QString::fromLatin1(coluna)).toDouble());
    }

    // A caption over its value, centred in the column from x of that width.
    void campo(double x, double y, double largura, const QString &legenda, const QString &valor,
               const report::Font *fonte = nullptr)
    {
        canvas_.text(x + x0, y0 + y, legenda, legenda_, report::Align::Center, largura);
        report::Font f = fonte ? *fonte : valor_;
        // Arial 10 takes about 2.3 mm a character; a longer text (a product's name) goes
        // down to a size that fits its column.
        const double cabe = largura / 2.3;
        // Half the label is 48.5 mm, room for about 21 characters: a name of 30 goes down to about
        // 7 points, and beyond 35 characters the floor of 6 holds and the text may pass its
        // column. A font given by the caller is used at its own size, without this fitting.
        if (!fonte && valor.size() > cabe)
            f.pointSize = std::max(6.0, f.pointSize * cabe / valor.size());
        canvas_.text(x + x0, y0 + y + 3.6, valor, f, report::Align::Center, largura);
    }
    void regua(double y) { canvas_.line(x0, y0 + y, x0 + largura, y0 + y, 0.3); }
    // Stands at half the width, where MontaEtiquetaGS1128 splits a block into two columns; the two
    // must move together.
    void divisoria(double y1, double y2)
    {
        canvas_.line(x0 + largura / 2, y0 + y1, x0 + largura / 2, y0 + y2, 0.3);
    }
    void cabecalho()
    {
        report::Font f = valor_;
        f.bold = true;
        canvas_.text(x0, y0 + 2, texto("RAZAO_SOCIAL"), f, report::Align::Center, largura);
        // The blocks in MontaEtiquetaGS1128 start at this same height of 9 mm.
        regua(9);
    }
    void tarasEBarras(double y, const char *barras1, const char *barras2, const char *barras3,
                      const QString &linha1, const QString &linha2, const QString &linha3)
    {
        // The two tares share the left 58 mm and the total is centred in the other 39.
        const double esquerda = 58.0;
        report::Font tara = legenda_;
        tara.pointSize = 7;
        canvas_.text(x0, y0 + y, QStringLiteral("Packaging Tare / Tara Embalagem = ") +
                                     kg("TARA_EMB") + QStringLiteral("kg"),
                     tara, report::Align::Left, esquerda);
        canvas_.text(x0, y0 + y + 4.2, QStringLiteral("Box Tare / Tara da Caixa = ") +
                                           kg("TARA_CAIXA") + QStringLiteral("kg"),
                     tara, report::Align::Left, esquerda);
        canvas_.text(x0 + esquerda, y0 + y, QStringLiteral("Total Tare / Tara Total ="), tara,
                     report::Align::Center, largura - esquerda);
        canvas_.text(x0 + esquerda, y0 + y + 3.2, kg("TARA_TOTAL") + QStringLiteral("kg"),
                     destaque_, report::Align::Center, largura - esquerda);
        regua(y + 11.5);
        // The tares follow the blocks, but the bar codes stand at fixed heights. In the variable
        // layout the blocks end at 66 mm and the rule under the tares falls at 78.5, clear of the
        // first bar code at 84. One more block of 9 mm would put that rule at 87.5, across the
        // bars.
        barras(84, barras1, linha1, false);
        barras(105, barras2, linha2, false);
        barras(124, barras3, linha3, true);
    }

    // Gives the finished document away, so this is the last call on a drawing.
    report::Document fim() { return canvas_.takeDocument(); }

    // Public because MontaEtiquetaGS1128 divides its columns by it; it has to follow the page
    // width and margins set in the constructor.
    static constexpr double largura = 97.0;

private:
    // A GS1-128 bar code with the label's own line of its element strings under it (none from
    // the encoder); no bar code for a row that has no data for it.
    void barras(double y, const char *coluna, const QString &linha, bool ultimo)
    {
        const QString dados = texto(coluna);
        if (dados.isEmpty())
            return;
        // The last bar code is lower so that it ends at 136 mm with its text at 136.5, inside the
        // 143 mm left by the vertical margins. The others take 15 mm: the first ends at 99, its
        // text stands at 99.5 and the next starts at 105.
        const double altura = ultimo ? 12.0 : 15.0;
        canvas_.barcode(x0 + 2.5, y0 + y, largura - 5.0, altura, report::BarcodeType::Gs1_128,
                        dados)
            .barcodeText = false;
        canvas_.text(x0, y0 + y + altura + 0.5, linha, legivel_, report::Align::Center, largura);
    }

    // Each drawing call adds this origin, so changing it shifts the whole label at once.
    static constexpr double x0 = 0.0;
    static constexpr double y0 = 0.0;
    const db::RowSet &dados_;
    qsizetype linha_;
    report::Canvas canvas_;
    report::Font legenda_;
    report::Font valor_;
    report::Font destaque_;
    report::Font legivel_;
};

// Runs the readable elements together without a separator; one the box lacks adds nothing and
// leaves no gap.
QString juntos(const Desenho &d, std::initializer_list<const char *> colunas)
{
    QString out;
    for (const char *c : colunas)
        out += d.texto(c);
    return out;
}

// The message of a failed step: the step's text, the order, the product, the reason.
QString mensagemPasso(const QString &passo, int pedido, int produto, const std::exception &e)
{
    // The order number follows `passo` directly, so that text must end in a space: "... do pedido
    // " with order 1520 and product 37 reads "... do pedido 1520,  produto 37 !" and then the
    // reason on its own line.
    return passo + QString::number(pedido) + QStringLiteral(",  produto ") +
           QString::number(produto) + QStringLiteral(" !\rMsg.Original: ") +
           QString::fromUtf8(e.what());
}

// One box as read before the loop. Boxes are copied out first, so no query stays open across the
// transaction each one gets. An empty `sscc` means that no code is linked to the box's warehouse
// label yet.
struct Caixa {
    int produto = 0;
    int item = 0;
    int numCaixa = 0;
    QString etiqueta;
    QString sscc;
};

} // namespace


// Draws one row of the set as a one-page label. It takes everything from the row and asks the
// database nothing, so the row must carry the columns PRC_ERP_ETIQUETA_GS1_128 names.
report::Document MontaEtiquetaGS1128(const db::RowSet &dados, qsizetype linha)
{
    Desenho d(dados, linha);
    report::Font destaque;
    destaque.family = QStringLiteral("Arial");
    destaque.pointSize = 20;
    destaque.bold = true;
    const bool pesoVariavel = d.texto("UNID") == QLatin1String("KG");
    const QString gtin = QStringLiteral("GTIN");
    const QString validade = QStringLiteral("SELL BY / Data de Validade");
    const QString fabricacao = QStringLiteral("PROD.DATE / Data de Prod.");
    const QString lote = QStringLiteral("BATCH / Lote");
    const QString produto = QStringLiteral("Produto");
    // The blocks from the top: caption and value on the left, and on the right (none: the
    // block takes the whole width). The first block is 12 mm high, the others 9.
    struct Bloco {
        QString legenda1, valor1, legenda2, valor2;
        // Null leaves the value in the usual font, which shrinks to fit. Otherwise it points to
        // the local `destaque`, which has to live until the blocks are drawn.
        const report::Font *fonte2 = nullptr;
    };
    QList<Bloco> blocos;
    // An item sold by the kilo shows net weight, gross weight and count as well; the other layout
    // leaves them out, as its bar codes do.
    if (pesoVariavel) {
        blocos = {{gtin, d.texto("GTIN"), QStringLiteral("Net Weight (kg) / Peso Líquido"),
                   d.kg("PESO_LIQ"), &destaque},
                  {validade, d.data("DT_VALIDADE"), QStringLiteral("VAR.COUNT / Quantidade"),
                   d.texto("QTD")},
                  {lote, d.texto("COD_LOTE"), fabricacao, d.data("DT_FABRIC")},
                  {QStringLiteral("GROSS WEIGHT (kg) / Peso Bruto"), d.kg("PESO_BRUTO"), produto,
                   d.texto("PRODUTO")}};
    } else {
        blocos = {{gtin, d.texto("GTIN"), {}, {}},
                  {validade, d.data("DT_VALIDADE"), fabricacao, d.data("DT_FABRIC")},
                  {lote, d.texto("COD_LOTE"), produto, d.texto("PRODUTO")}};
    }
    // These two close both layouts, which makes six blocks for a variable-weight item and five for
    // the others.
    blocos << Bloco{QStringLiteral("PROCESSOR # / Nº Registro Processador"),
                    d.texto("REGISTRO_PROCESSADOR"), {}, {}}
           << Bloco{QStringLiteral("SSCC - Código de Série da Unidade Logística"),
                    d.texto("SSCC"), {}, {}};
    d.cabecalho();
    const double l = Desenho::largura;
    double y = 9;
    // y is the top of the current block: it goes from 9 to 21 after the first and then by 9,
    // ending at 66 with six blocks and at 57 with five.
    for (qsizetype i = 0; i < blocos.size(); ++i) {
        const Bloco &b = blocos[i];
        const double altura = i == 0 ? 12 : 9;
        if (b.legenda2.isEmpty()) {
            d.campo(0, y + 1, l, b.legenda1, b.valor1);
        } else {
            d.campo(0, y + 1, l / 2, b.legenda1, b.valor1);
            d.campo(l / 2, y + 1, l / 2, b.legenda2, b.valor2, b.fonte2);
            d.divisoria(y, y + altura);
        }
        y += altura;
        d.regua(y);
    }
    // Each readable line lists the same elements, in the same order, as the bar code above it; a
    // change in PRC_ERP_ETIQUETA_GS1_128 to what a COD_BARRAS_* column joins must be made here
    // too, or the text would no longer match the bars.
    if (pesoVariavel)
        d.tarasEBarras(y + 1, "COD_BARRAS_VAR_1", "COD_BARRAS_VAR_2", "COD_BARRAS_VAR_3",
                       juntos(d, {"01", "3103", "3303", "30"}), juntos(d, {"15", "11", "703S", "10"}),
                       juntos(d, {"00"}));
    else
        d.tarasEBarras(y + 1, "COD_BARRAS_FIXO_1", "COD_BARRAS_FIXO_2", "COD_BARRAS_FIXO_3",
                       juntos(d, {"01", "15", "11"}), juntos(d, {"703S", "10"}), juntos(d, {"00"}));
    return d.fim();
}

// The printer is a setting of the logged-in user, found by the company and user of the application
// context. A blank setting answers an empty string, and ImprimeEtiquetasGS1128 passes it to
// `saida` as it is.
QString ImpressoraEtiquetaGS1128(db::Database &db)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return db
        .scalar(QStringLiteral("SELECT PATHPRINTER_ETIQ_CODEBAR_UA FROM TUSUARIOS"
                               " WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                {user.companyCode, user.userCode})
        .toString()
        .trimmed();
}

// Three kinds of answer: empty when the order or its client is not found in the current company,
// "N" when the client's flag is null, and otherwise the flag as stored, untrimmed.
QString FlagEtiquetaGS1128Pedido(db::Database &db, int pedido)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COALESCE(CLI.IMP_ETIQUETA_GS1_128, 'N')"
                                         " FROM PV_PEDIDO PED INNER JOIN TCLIENTES CLI ON"
                                         " (PED.COD_EMP = CLI.COD_EMP AND PED.COD_CLI = CLI.COD_CLI)"
                                         " WHERE PED.COD_EMP = ? AND PED.COD_PED = ?"),
                          {db::currentCompany(), pedido});
    return q.next() ? q.value(0).toString() : QString();
}

// Errors are caught and shown here, not raised, so the caller does not learn from the return
// whether every label came out. The first failure ends the run and the later boxes get no label.
// Running it again prints from the first box, with the SSCC already linked to each, so a repeated
// label carries the same code.
void ImprimeEtiquetasGS1128(db::Database &db, int pedido, const SaidaEtiqueta &saida)
{
    const int empresa = db::currentCompany();
    const QString numero = QString::number(pedido);
    int filial = 0;
    try {
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT PED.COD_DIV, COALESCE(CLI.IMP_ETIQUETA_GS1_128, 'N')"
                           " FROM PV_PEDIDO PED INNER JOIN TCLIENTES CLI ON"
                           " (PED.COD_EMP = CLI.COD_EMP AND PED.COD_CLI = CLI.COD_CLI)"
                           " WHERE PED.COD_EMP = ? AND PED.COD_PED = ?"),
            {empresa, pedido});
        // An order without a client row is reported, while a client whose flag is "N" ends the run
        // without a message: not wanting these labels is the normal case.
        if (!q.next()) {
            MensagemSistema(QStringLiteral("Não foi possível encontrar flag de impressão de "
                                           "etiqueta GS1-128 no cadastro do cliente do pedido ") +
                                numero,
                            QStringLiteral("I"));
            return;
        }
        if (q.value(1).toString() == QLatin1String("N"))
            return;
        filial = q.value(0).toInt();
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("ERRO ao verificar impressão de etiqueta GS1-128 para o "
                                       "cliente!\rMsg.Original: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
        return;
    }

    int seqProc = 0;
    try {
        // Depends on the branch read just above, since the parameters are kept by company and
        // branch.
        seqProc = db.scalar(QStringLiteral("SELECT SEQUENCIA_PROCESSADORES FROM LG_CODEBAR_PARAM"
                                           " WHERE COD_EMP = ? AND COD_DIV = ?"),
                            {empresa, filial})
                      .toInt();
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("ERRO ao abrir tabela de parâmetros do Codebar!\r"
                                       "Msg.Original: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
        return;
    }

    QList<Caixa> caixas;
    try {
        // Picks the boxes that can have a label: the item is not cancelled, its product has a
        // PREFIXO_GTIN, and the box has a warehouse label. The GS1 link is a left join, so a box
        // without a code still comes, with an empty one. A single arg() call fills both %1, so
        // both joins compare the product code in the same converted form. A cancelled warehouse
        // label is not filtered here; it gives no row later and its box is skipped.
        QSqlQuery q = db.exec(
            QStringLiteral(
                "SELECT IT.COD_PROD, IT.ITEM, VOL.NUM_CAIXA, VOL.COD_ETIQUETA, GS1.SSCC"
                " FROM PV_PED_ITEM IT"
                " INNER JOIN PV_PED_ITEM_VOLUMES VOL ON (IT.COD_EMP = VOL.COD_EMP"
                " AND IT.COD_PED = VOL.COD_PED AND VOL.COD_PROD = %1"
                " AND IT.ITEM = VOL.ITEM)"
                " INNER JOIN CE_PRODUTOS PRO ON (PRO.COD_EMP = IT.COD_EMP"
                " AND PRO.COD_PROD = %1)"
                " INNER JOIN LG_CODEBAR_ETIQUETA ETI ON (VOL.COD_EMP = ETI.COD_EMP"
                " AND VOL.COD_ETIQUETA = ETI.COD_ETIQUETA)"
                " LEFT JOIN LG_CODEBAR_ETIQUETA_GS1_128 GS1 ON (GS1.COD_EMP = ETI.COD_EMP"
                " AND GS1.COD_ETIQUETA_CODEBAR = ETI.COD_ETIQUETA)"
                " WHERE IT.COD_EMP = ? AND IT.COD_PED = ? AND COALESCE(IT.CANCELADO, 'N') <> 'S'"
                " AND COALESCE(PRO.PREFIXO_GTIN, '') <> ''"
                " ORDER BY IT.ITEM, VOL.NUM_CAIXA")
                .arg(db.dialect().integerCode(QStringLiteral("IT.COD_PROD"))),
            {empresa, pedido});
        while (q.next())
            caixas << Caixa{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                            q.value(3).toString(), q.value(4).toString().trimmed()};
    } catch (const std::exception &) {
        MensagemSistema(QStringLiteral("ERRO ao obter dados das volumes para impressão das "
                                       "etiquetas GS1-128 no pedido ") +
                            numero,
                        QStringLiteral("E"));
        return;
    }
    if (caixas.isEmpty()) {
        MensagemSistema(QStringLiteral("Não há itens com licença GS1 cadastrada e/ou conferidos "
                                       "via ZodeZev no pedido ") +
                            numero + QStringLiteral(" para impressão de etiquetas GS1-128!"),
                        QStringLiteral("I"));
        return;
    }

    // Read once, before any box's transaction begins, so every label of the run goes to the same
    // printer.
    const QString impressora = ImpressoraEtiquetaGS1128(db);
    const auto erro = [](const QString &texto) { MensagemSistema(texto, QStringLiteral("E")); };
    for (const Caixa &caixa : caixas) {
        db::RowSet dados;
        // A copy, because the box is constant and its code may be created below.
        QString sscc = caixa.sscc;
        {
            // Each box in its own scope: neither a failure nor a box without label data ends
            // what a caller began.
            std::optional<EscopoEscrita> escopo;
            // The optional lets the scope be opened inside this try and still last to the end of
            // the block, so a failure to open gets its own message while the steps below share the
            // one transaction.
            try {
                escopo.emplace(db);
            } catch (const std::exception &e) {
                erro(mensagemPasso(QStringLiteral("ERRO ao iniciar transação no banco de dados "
                                                  "para impressão da etiqueta GS1-128 do pedido "),
                                   pedido, caixa.produto, e));
                return;
            }
            // Only a box without a code gets a new one; a linked box keeps its own, which is what
            // makes a reprint identical.
            if (sscc.isEmpty()) {
                try {
                    sscc = barcode::PRC_ERP_MONTA_CODIGO_SSCC(db, empresa, caixa.produto)
                               .PSSCC.trimmed();
                } catch (const std::exception &e) {
                    erro(mensagemPasso(QStringLiteral("ERRO ao criar código SSCC para impressão "
                                                      "da etiqueta GS1-128 do pedido "),
                                       pedido, caixa.produto, e));
                    return;
                }
                try {
                    // Another workstation may have linked the box since it was read: its
                    // code stands, and this one prints it too.
                    sscc = barcode::VinculaSscc(db, empresa, caixa.etiqueta, sscc);
                } catch (const std::exception &e) {
                    erro(QStringLiteral("ERRO ao inserir vínculo entre etiqueta ZodeZev e etiqueta "
                                        "GS1-128 no banco de dados para o pedido ") +
                         numero + QStringLiteral(", produto ") + QString::number(caixa.produto) +
                         QStringLiteral(",  etiqueta codebar ") + caixa.etiqueta +
                         QStringLiteral("\rMsg.Original: ") + QString::fromUtf8(e.what()));
                    return;
                }
            }
            // Read inside the same scope as the new link, with the code that VinculaSscc answered,
            // so the label shows the stored code even when this run had generated another.
            try {
                dados = PRC_ERP_ETIQUETA_GS1_128(db, {.PCOD_EMP = empresa,
                                                      .PCOD_PED = pedido,
                                                      .PCOD_PROD = caixa.produto,
                                                      .PITEM = caixa.item,
                                                      .PNUM_CAIXA = caixa.numCaixa,
                                                      .PSEQ_PROC = seqProc,
                                                      .PSSCC = sscc});
            } catch (const std::exception &e) {
                erro(mensagemPasso(QStringLiteral("ERRO ao pesquisar dados para impressão de "
                                                  "etiqueta GS1-128 no pedido "),
                                   pedido, caixa.produto, e));
                return;
            }
            // No label data: the box gets no label, and a new link is undone with the scope.
            if (dados.isEmpty())
                continue;
            // The link is stored before the label prints: a label on a box always carries
            // a code the database keeps.
            try {
                escopo->conclui();
            } catch (const std::exception &e) {
                erro(QStringLiteral("ERRO ao realizar commit em transação no banco de dados para "
                                    "impressão da etiqueta GS1-128 do pedido ") +
                     numero + QStringLiteral(" !\rMsg.Original: ") + QString::fromUtf8(e.what()));
                return;
            }
        }
        // Printing comes after the scope has closed, so a slow printer holds no transaction open.
        // If it fails, the link is already stored and the next run prints the same code.
        try {
            saida(MontaEtiquetaGS1128(dados), impressora);
        } catch (const std::exception &e) {
            erro(mensagemPasso(QStringLiteral("ERRO ao imprimir etiqueta GS1-128 do pedido "),
                               pedido, caixa.produto, e));
            return;
        }
    }
}

} // namespace tarvo::sales
