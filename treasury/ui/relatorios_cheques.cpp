/*
 * Lays out two landscape cheque reports. RelatorioConsultaCheques takes rows in which a cheque
 * repeats for each linked title, and prints the cheque in a group header with its titles beneath;
 * RelatorioChequesConsultados prints a flat list with one line per cheque. Both define the bands
 * first, then feed rows to a ReportRun, whose finish gives the document. The first adds computed
 * fields to each row, which the bands find by name. Its totals and shading both detect a new
 * cheque by comparing the id with the row before, so a cheque's rows must be adjacent.
 */
#include "treasury/ui/relatorios_cheques.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/report/band_report.h"

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

const QString kMoeda = u"R$ ###,###,##0.00"_s;
const QString kData = u"dd/MM/yyyy"_s;

// Trims as well as converts, so status and type codes compare equal even when a column pads them
// with blanks; a null gives an empty text.
QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}

QString dataHora(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(u"dd/MM/yyyy HH:mm"_s);
}

// The operation that put a deposited, scheduled or returned cheque where it is.
QString operacao(const report::Row &r)
{
    const QString s = texto(r.value(u"CHQ_STATUS"_s));
    const auto linha = [&](const QString &usuario, const QString &quando, const QString &data) {
        return u"Operação: "_s + texto(r.value(usuario)) + u"  "_s + dataHora(r.value(quando)) +
               u"  Data: "_s + r.value(data).toDateTime().toString(kData);
    };
    // Status 2 and 3 share the user and time columns and differ only in the date; 4 has its own
    // columns and adds ALIN_DESCRICAO. Another status gives an empty text, which later hides the
    // line.
    if (s == u"2"_s)
        return linha(u"CHQ_DEP_USUARIO"_s, u"CHQ_DEP_USU_DTHORA"_s, u"CHQ_DEP_DATA"_s);
    if (s == u"3"_s)
        return linha(u"CHQ_DEP_USUARIO"_s, u"CHQ_DEP_USU_DTHORA"_s, u"CHQ_DPR_DATA"_s);
    if (s == u"4"_s)
        return linha(u"CHQ_DEV_USUARIO"_s, u"CHQ_DEV_USU_DTHORA"_s, u"CHQ_DEV_DATA"_s) + u"  "_s +
               texto(r.value(u"ALIN_DESCRICAO"_s));
    return QString();
}

// Builds the header from the top down, with y as the next free position, and returns the content
// width for the other bands. With two filter lines y goes from 11 to 19, the column titles land at
// 20 and 24, and the band ends at 29; with all six lines it ends at 45.
double cabecalhoPagina(report::BandReport &r, const CabecalhoConsultaCheques &c)
{
    const double largura = r.setup().contentWidthMm();
    const report::Font fonte = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    report::Band &topo = r.pageHeader();
    topo.text(0, 0, u":: ERP - Tarvo ::"_s, negrito)
        .text(largura - 60, 0, u"Emissão : "_s + c.emissao.toString(u"dd/MM/yyyy HH:mm"_s), fonte)
        .pageNumber(largura - 60, 4, 60, u"Página : %1"_s, report::Align::Left, fonte)
        .text(0, 5, u"[ Consulta de Cheques ]"_s, report::reportFont(11, true));
    double y = 11;
    const auto linha = [&](const QString &rotulo, const QStringList &valores) {
        if (valores.isEmpty())
            return;
        topo.text(0, y, rotulo + valores.join(u" / "_s), fonte);
        y += 4;
    };
    // A one-item list is never empty, so the branch and status lines print even when their value
    // is blank; the lists below are skipped when they have no items.
    linha(u"Filial: "_s, {c.filial.trimmed()});
    linha(u"Status: "_s, {c.status.trimmed()});
    linha(u"Períodos: "_s, c.periodos);
    linha(u"Dados Pessoa: "_s, c.dadosPessoa);
    linha(u"Dados Bancários: "_s, c.dadosBancarios);
    linha(QString(), c.opcoes);
    const struct {
        double x;
        const char16_t *t;
    } linha1[] = {{0, u"Filial"},   {14, u"Número Cheque"},  {40, u"Banco"}, {54, u"Agência"},
                  {72, u"Cta. Corrente"}, {130, u"Emitido"}, {155, u"Status"}, {185, u"Nome"},
                  {245, u"CPF / CNPJ"}},
      linha2[] = {{0, u"Dt. Pagto."}, {24, u"Dt. Movto."}, {48, u"Observação"}, {130, u"CMC7"}};
    for (const auto &col : linha1)
        topo.text(col.x, y + 1, QString::fromUtf16(col.t), negrito);
    // Kept out of linha1 because it is right-aligned; its 100 and 28 match the amount field in
    // grupoCheque.
    topo.text(100, y + 1, u"Valor"_s, negrito, report::Align::Right, 28);
    for (const auto &col : linha2)
        topo.text(col.x, y + 5, QString::fromUtf16(col.t), negrito);
    y += 10;
    topo.line(0, y - 0.5, largura, y - 0.5);
    topo.height(y);
    return largura;
}

// The whole cheque sits in the header of a group on its id, so it prints once however many titles
// follow. The field positions repeat those of the titles in cabecalhoPagina and have to change
// with them.
void grupoCheque(report::BandReport &r, double largura)
{
    const report::Font fonte = report::reportFont(8);
    report::GroupLevel &g = r.addGroup(u"CHQ_CHEQUE_ID"_s);
    g.grouping.keepTogether = true;
    report::Band &h = g.header;
    h.height(13)
        .shade(0, 0, largura, 12.5)
        .named(u"sombra"_s)
        .field(0, 0.5, 12, u"CHQ_COD_FIL"_s, QString(), report::Align::Left, fonte)
        .field(14, 0.5, 24, u"CHQ_NUM_CHEQ"_s, QString(), report::Align::Left, fonte)
        .field(40, 0.5, 12, u"CHQ_COD_BAN"_s, QString(), report::Align::Left, fonte)
        .field(54, 0.5, 16, u"CHQ_AGENCIA"_s, QString(), report::Align::Left, fonte)
        .field(72, 0.5, 26, u"CHQ_CONTA_CORRENTE"_s, QString(), report::Align::Left, fonte)
        .field(100, 0.5, 28, u"CHQ_VALOR_CHEQ"_s, kMoeda, report::Align::Right, fonte)
        .field(130, 0.5, 24, u"CHQ_DT_EMISSAO"_s, kData, report::Align::Left, fonte)
        .field(155, 0.5, 28, u"CHQ_STATUS_TRAD"_s, QString(), report::Align::Left, fonte)
        .field(185, 0.5, 58, u"CHQ_NOME_CHEQUE"_s, QString(), report::Align::Left, fonte)
        .field(245, 0.5, 40, u"CHQ_CPF_CHEQUE"_s, QString(), report::Align::Left, fonte)
        .field(0, 4.5, 20, u"CHQ_DATA_PAGTO"_s, kData, report::Align::Left, fonte)
        .field(24, 4.5, 20, u"CHQ_DATA_MOVTO"_s, kData, report::Align::Left, fonte)
        .field(48, 4.5, 80, u"CHQ_OBS"_s, QString(), report::Align::Left, fonte)
        .field(130, 4.5, 110, u"CHQ_CMC7"_s, QString(), report::Align::Left, fonte)
        .field(0, 8.5, 240, u"OPERACAO_TEXTO"_s, QString(), report::Align::Left, fonte)
        .named(u"operacao"_s);
    // The same band serves each cheque, so height, visibility and shading are set both ways on
    // each call; otherwise a cheque without an operation would leave its short band to the next.
    // The shading stays 0.5 mm shorter than the band: 12.5 of 13, or 8 of 8.5.
    h.beforePrint([largura](report::Band &b, const report::Row &row) {
        const bool comOperacao = !texto(row.value(u"OPERACAO_TEXTO"_s)).isEmpty();
        // The shorter band without the operation line.
        b.height(comOperacao ? 13 : 8.5);
        b.show(u"operacao"_s, comOperacao);
        b.show(u"sombra"_s, row.value(u"SOMBRA"_s).toBool());
        if (report::BandItem *s = b.item(u"sombra"_s))
            s->element.heightMm = comOperacao ? 12.5 : 8;
        (void)largura;
    });
}

// Heads the titles linked to a cheque, receivable on the left or payable on the right according to
// FINANC_TIPO. The header and the detail band apply the same test, and a row with no type
// collapses both to height 0.
void grupoVinculo(report::BandReport &r)
{
    const report::Font fonte = report::reportFont(7);
    const report::Font negrito = report::reportFont(7, true);
    report::GroupLevel &g = r.addGroup(u"FINANC_TIPO"_s);
    report::Band &h = g.header;
    const struct {
        double x;
        const char16_t *t;
    } cr[] = {{4, u"Filial"}, {16, u"Tipo"}, {28, u"Série"}, {40, u"Título"}, {58, u"Parc."},
              {70, u"De (Código / Nome)"}},
      cp[] = {{150, u"Filial"}, {162, u"Tipo"}, {174, u"Título"}, {192, u"Parc."},
              {204, u"Para (Código / Nome)"}};
    h.height(8).text(4, 0, u"Contas a Receber"_s, negrito).named(u"cr"_s);
    // The title joins the prefix in the item name, which keeps the items distinct: both sides have
    // a Filial, named crFilial and cpFilial.
    for (const auto &c : cr)
        h.text(c.x, 4, QString::fromUtf16(c.t), negrito).named(u"cr"_s + QString::fromUtf16(c.t));
    h.text(150, 0, u"Contas a Pagar"_s, negrito).named(u"cp"_s);
    for (const auto &c : cp)
        h.text(c.x, 4, QString::fromUtf16(c.t), negrito).named(u"cp"_s + QString::fromUtf16(c.t));
    // The arrays are captured by value because the lambda runs after this function has returned.
    h.beforePrint([cr, cp](report::Band &b, const report::Row &row) {
        const QString tipo = texto(row.value(u"FINANC_TIPO"_s));
        b.height(tipo.isEmpty() ? 0 : 8);
        b.show(u"cr"_s, tipo == u"01_CR"_s);
        b.show(u"cp"_s, tipo == u"02_CP"_s);
        for (const auto &c : cr)
            b.show(u"cr"_s + QString::fromUtf16(c.t), tipo == u"01_CR"_s);
        for (const auto &c : cp)
            b.show(u"cp"_s + QString::fromUtf16(c.t), tipo == u"02_CP"_s);
    });
    report::Band &d = r.detail();
    d.height(4)
        .field(4, 0, 10, u"CHQCR_COD_FIL"_s, QString(), report::Align::Left, fonte)
        .named(u"cr1"_s)
        .field(16, 0, 10, u"CHQCR_TIPO"_s, QString(), report::Align::Left, fonte)
        .named(u"cr2"_s)
        .field(28, 0, 10, u"CHQCR_SERIE"_s, QString(), report::Align::Left, fonte)
        .named(u"cr3"_s)
        .field(40, 0, 16, u"CHQCR_TITULO_CR"_s, QString(), report::Align::Left, fonte)
        .named(u"cr4"_s)
        .field(58, 0, 10, u"CHQCR_PARCELA"_s, QString(), report::Align::Left, fonte)
        .named(u"cr5"_s)
        .field(70, 0, 78, u"PARTE_CR"_s, QString(), report::Align::Left, fonte)
        .named(u"cr6"_s)
        .field(150, 0, 10, u"CHQCP_COD_FIL"_s, QString(), report::Align::Left, fonte)
        .named(u"cp1"_s)
        .field(162, 0, 10, u"CHQCP_TIPO"_s, QString(), report::Align::Left, fonte)
        .named(u"cp2"_s)
        .field(174, 0, 16, u"CHQCP_TITULO_CP"_s, QString(), report::Align::Left, fonte)
        .named(u"cp3"_s)
        .field(192, 0, 10, u"CHQCP_PARCELA"_s, QString(), report::Align::Left, fonte)
        .named(u"cp4"_s)
        .field(204, 0, 80, u"PARTE_CP"_s, QString(), report::Align::Left, fonte)
        .named(u"cp5"_s);
    d.beforePrint([](report::Band &b, const report::Row &row) {
        const QString tipo = texto(row.value(u"FINANC_TIPO"_s));
        b.height(tipo.isEmpty() ? 0 : 4);
        // The limits match the fields numbered above, cr1 to cr6 and cp1 to cp5; a field added
        // there needs its limit raised here.
        for (int i = 1; i <= 6; ++i)
            b.show(u"cr%1"_s.arg(i), tipo == u"01_CR"_s);
        for (int i = 1; i <= 5; ++i)
            b.show(u"cp%1"_s.arg(i), tipo == u"02_CP"_s);
    });
}

} // namespace

// Counts a cheque and adds its amount only on the row where its id changes. Rows with ids 7, 7, 9
// and amounts 100.10, 100.10, 50.25 give 2 cheques and 10010 + 5025 = 15035 cents, so 150.35.
TotaisConsultaCheques TotalizaConsultaCheques(const db::RowSet &linhas)
{
    TotaisConsultaCheques t;
    // Whole cents keep the sum free of the rounding error that adding doubles would pile up.
    std::int64_t centavos = 0;
    QVariant anterior;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QVariant id = linhas.value(i, u"CHQ_CHEQUE_ID"_s);
        // The i == 0 test counts the first row even if its id compares equal to the still empty
        // anterior.
        if (i == 0 || id != anterior) {
            ++t.cheques;
            centavos += EmCentavos(linhas.value(i, u"CHQ_VALOR_CHEQ"_s).toDouble());
        }
        anterior = id;
    }
    t.valor = double(centavos) / 100.0;
    return t;
}

report::Document RelatorioConsultaCheques(const db::RowSet &linhas,
                                          const CabecalhoConsultaCheques &c)
{
    report::PageSetup pagina = report::PageSetup::a4(report::Orientation::Landscape);
    pagina.margins(6.35, 6.35, 6.35, 6.35);
    report::BandReport r(pagina);
    const double largura = cabecalhoPagina(r, c);
    // The cheque group goes in before the title group, as the outer level, because the same title
    // type recurs from cheque to cheque.
    grupoCheque(r, largura);
    grupoVinculo(r);
    // Computed before the rows run, because the summary text is fixed when the bands are laid out.
    const TotaisConsultaCheques t = TotalizaConsultaCheques(linhas);
    const report::Font negrito = report::reportFont(8, true);
    r.summary()
        .height(8)
        .line(0, 0.5, largura, 0.5)
        .text(0, 2, u"Total: "_s + QString::number(t.cheques), negrito)
        .text(60, 2, u"Valor Total: "_s + formatFloat(kMoeda, t.valor), negrito);
    report::ReportRun run(r);
    int cheques = 0;
    QVariant anterior;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        report::Row row;
        for (qsizetype col = 0; col < linhas.columns.size(); ++col)
            row.insert(linhas.columns.at(col), linhas.rows[i].value(col));
        const QVariant id = row.value(u"CHQ_CHEQUE_ID"_s);
        if (i == 0 || id != anterior)
            ++cheques;
        anterior = id;
        // Shades every second cheque: the first makes the count 1 and stays plain, the second
        // makes it 2. All rows of one cheque share the value.
        row.insert(u"SOMBRA"_s, cheques % 2 == 0);
        row.insert(u"OPERACAO_TEXTO"_s, operacao(row));
        // Gives "15 / name" for the party of a title, with the name column chosen by
        // c.razaoSocial, or an empty text when the code is null.
        const auto parte = [&](const QString &cod, const QString &razao, const QString &fantasia) {
            const QString nome = texto(row.value(c.razaoSocial ? razao : fantasia));
            return row.value(cod).isNull() ? QString() : texto(row.value(cod)) + u" / "_s + nome;
        };
        row.insert(u"PARTE_CR"_s,
                   parte(u"REL_TIT_COD_CLI"_s, u"REL_TIT_CLIRAZAO"_s, u"REL_TIT_CLIFANTASIA"_s));
        row.insert(u"PARTE_CP"_s, parte(u"REL_TIT_FORN_COD"_s, u"REL_TIT_FORN_RAZAO"_s,
                                        u"REL_TIT_FORN_FANTASIA"_s));
        run.addRow(row);
    }
    return run.finish();
}

// vlrTot comes in as finished text and is printed as given, not summed from cheques.
report::Document RelatorioChequesConsultados(const QList<ChequeConsultado> &cheques,
                                             const QString &datIni, const QString &datFim,
                                             const QString &vlrTot, const QDateTime &emissao)
{
    report::PageSetup pagina = report::PageSetup::a4(report::Orientation::Landscape);
    // Leaves 297 - 12.7 = 284.3 mm of the landscape width, and the last column below ends at 284.
    pagina.margins(6.35, 6.35, 6.35, 6.35);
    report::BandReport r(pagina);
    const double largura = pagina.contentWidthMm();
    const report::Font fonte = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    // One table drives both the titles and the detail fields, so their positions stay in step.
    // Each campo must match a key given to addRow below.
    const struct {
        double x, w;
        const char16_t *titulo, *campo;
        report::Align a;
    } cols[] = {{0, 16, u"Cód.Banco", u"COD_BAN", report::Align::Left},
                {18, 18, u"Agência", u"AGENCIA", report::Align::Left},
                {38, 28, u"Conta Corrente", u"CONTA_CORRENTE", report::Align::Left},
                {68, 24, u"Núm. Cheque", u"NUM_CHEQ", report::Align::Left},
                {94, 26, u"Valor", u"VALOR_CHEQ", report::Align::Right},
                {124, 20, u"Data Pagto", u"DATA_PAGTO", report::Align::Left},
                {146, 20, u"Data Baixa", u"DT_BAIXA", report::Align::Left},
                {168, 20, u"Data Movto", u"DATA_MOVTO", report::Align::Left},
                {190, 45, u"CMC7", u"CMC7", report::Align::Left},
                {237, 47, u"OBS", u"OBS", report::Align::Left}};
    report::Band &topo = r.pageHeader();
    topo.height(22)
        .text(0, 0, u":: ERP - Tarvo ::"_s, negrito)
        .text(largura - 60, 0, u"Emissão : "_s + emissao.toString(u"dd/MM/yyyy HH:mm"_s), fonte)
        .pageNumber(largura - 60, 4, 60, u"Página : %1"_s, report::Align::Left, fonte)
        .text(0, 5, u"[ Consulta Cheques ]"_s, report::reportFont(11, true))
        .text(0, 11, u"Período Pagto: "_s + datIni + u" até "_s + datFim, fonte)
        .line(0, 21.5, largura, 21.5);
    report::Band &d = r.detail();
    d.height(4.5);
    for (const auto &col : cols) {
        const QString campo = QString::fromUtf16(col.campo);
        topo.text(col.x, 17, QString::fromUtf16(col.titulo), negrito, col.a, col.w);
        // The mask follows the field name: VALOR_CHEQ gets the number mask, a name starting with D
        // the date mask, the rest none. A new text column starting with D would be given the date
        // mask too.
        const QString mascara = campo == u"VALOR_CHEQ"_s ? u"#,##0.00"_s
                                : campo.startsWith(u"D"_s) ? u"dd/MM/yyyy"_s
                                                           : QString();
        d.field(col.x, 0, col.w, campo, mascara, col.a, fonte);
    }
    r.summary().height(8).line(0, 0.5, largura, 0.5).text(0, 2, u"Valor Total: "_s + vlrTot,
                                                           negrito);
    report::ReportRun run(r);
    for (const ChequeConsultado &c : cheques) {
        // An invalid date goes in as an empty QVariant, so the report gets no value in place of a
        // bad date.
        const auto data = [](const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); };
        run.addRow({{u"COD_BAN"_s, c.codBan},
                    {u"AGENCIA"_s, c.agencia},
                    {u"CONTA_CORRENTE"_s, c.contaCorrente},
                    {u"NUM_CHEQ"_s, c.numCheq},
                    {u"VALOR_CHEQ"_s, c.valor},
                    {u"DATA_PAGTO"_s, data(c.dataPagto)},
                    {u"DT_BAIXA"_s, data(c.dtBaixa)},
                    {u"DATA_MOVTO"_s, data(c.dataMovto)},
                    {u"CMC7"_s, c.cmc7},
                    {u"OBS"_s, c.obs}});
    }
    return run.finish();
}

} // namespace tarvo::treasury
