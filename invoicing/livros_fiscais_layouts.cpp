/*
 * Builds the printed layouts of the fiscal books, monthly summaries and invoice lists. A Layout
 * function fills one LayoutFiscal with a title, header filters, columns, groups and closing lines
 * and returns it; it runs no query and draws nothing. Helpers in the anonymous namespace make the
 * columns, the fixed line pieces and the common headers, so masks and alignment agree between
 * reports. Layouts refer to row data by field name, so the rows printed with one must carry those
 * exact names. The Prepara functions derive some of these fields (CHAVE_NF, CANCELAMENTO, PRODUTO,
 * OPERACAO) and have to run on the rows before the matching layout is printed. No state is kept
 * between calls.
 */
#include "invoicing/livros_fiscais_layouts.h"

#include "invoicing/filtro_livro_fiscal.h"

namespace tarvo::invoicing {

namespace {

using report::Align;

// Qt formats an invalid QDate as an empty string, so an unset date prints as nothing instead of
// failing.
QString dia(const QDate &d)
{
    return d.toString(kMascaraDataLonga);
}

// Both ends go through dia(), so they share one mask. The separator has to bring its own spaces,
// since nothing is added around it; LayoutLivroEntradas and LayoutLivroSaidas pass " a " in place
// of the accented default.
QString periodo(const FiltroImpressao &f, const QString &between = QStringLiteral(" à "))
{
    return dia(f.inicio) + between + dia(f.fim);
}

// The other column helpers all end here, which makes this the one place where the positional
// arguments are matched to the members of ColunaFiscal. Members not assigned here, such as fixo
// and noResumo, keep the defaults of the struct.
ColunaFiscal coluna(const QString &titulo, const QString &campo, double x, double w,
                    const QString &mask, Align align, bool soma)
{
    ColunaFiscal c;
    c.titulo = titulo;
    c.campo = campo;
    c.x = x;
    c.largura = w;
    c.mascara = mask;
    c.alinhamento = align;
    c.soma = soma;
    return c;
}

// Without a mask and without a sum, codes such as CFOP or CNPJ are shown as text and are not added
// up.
ColunaFiscal texto(const QString &titulo, const QString &campo, double x, double w)
{
    return coluna(titulo, campo, x, w, QString(), Align::Left, false);
}

// The width is 16 for either mask, so the next column has to leave that much room: in
// LayoutLivroEntradas the date sits at 0 and the number starts at 18.
ColunaFiscal data(const QString &titulo, const QString &campo, double x,
                  const QString &mask = kMascaraData)
{
    return coluna(titulo, campo, x, 16, mask, Align::Left, false);
}

// Values are right-aligned and summed unless soma is false. To change just the width, soma and
// mask must be written out as well. With the default width of 22, a column placed at 93 ends at
// 115, just short of a neighbour at 116.
ColunaFiscal valor(const QString &titulo, const QString &campo, double x, bool soma = true,
                   const QString &mask = kMascaraValor, double w = 22)
{
    return coluna(titulo, campo, x, w, mask, Align::Right, soma);
}

// A column that prints the same text on every line (the tax name, the fiscal value code).
ColunaFiscal fixo(const QString &titulo, const QString &text, double x, double w)
{
    ColunaFiscal c = coluna(titulo, QString(), x, w, QString(), Align::Left, false);
    // The field name was passed empty, so the cell text has to come from here and not from the
    // row.
    c.fixo = text;
    return c;
}

// Document numbers and product codes are right-aligned like values, but have no mask and are not
// summed, because a total of invoice numbers would mean nothing.
ColunaFiscal numero(const QString &titulo, const QString &campo, double x, double w = 14)
{
    return coluna(titulo, campo, x, w, QString(), Align::Right, false);
}

// A literal piece of a fixed line. The field, mask and alignment are left at the defaults of
// PecaLinha, which tells it apart from the pieces made by somaEm().
PecaLinha rotuloEm(double x, const QString &texto, double largura = 20)
{
    PecaLinha p;
    p.x = x;
    p.largura = largura;
    p.texto = texto;
    return p;
}

// The counterpart of rotuloEm(): it names a field to be summed instead of a text. Giving it the
// position and width of a value column puts the sum under that column's digits, as both are
// right-aligned; the default width of 22 is the one valor() uses.
PecaLinha somaEm(double x, const QString &campo, const QString &mascara, double largura = 22)
{
    PecaLinha p;
    p.x = x;
    p.largura = largura;
    p.campo = campo;
    p.mascara = mascara;
    p.alinhamento = Align::Right;
    return p;
}

// The heading of the date column for the date type passed.
QString cabecalho(const FiltroImpressao &f, const char *emissao, const char *saida)
{
    // The literals are read as UTF-8 because they hold accented letters, as in "Dt.Saída"; a
    // Latin-1 conversion would garble them.
    return CabecalhoData(f.tipoData, QString::fromUtf8(emissao), QString::fromUtf8(saida));
}

// Starts a layout with its title and two header entries; the caller then adds columns, groups and
// totals to the returned object. The branch comes from the filter and not from a row field, so it
// does not depend on there being rows.
LayoutFiscal comFilialEPeriodo(const QString &titulo, const FiltroImpressao &f,
                               const QString &between = QStringLiteral(" à "))
{
    LayoutFiscal l;
    l.titulo = titulo;
    l.filtros = {{QStringLiteral("Filial:"), f.filial},
                 {QStringLiteral("Período :"), periodo(f, between)}};
    return l;
}

// The branch block of the registers: firm, state registration and CNPJ from the rows' fields
// named (from the chosen branch when there are no rows), the page and the period.
LayoutFiscal registro(const QString &titulo, const FiltroImpressao &f, const QString &razao,
                      const QString &ie, const QString &cnpj)
{
    LayoutFiscal l;
    l.titulo = titulo;
    const FilialLivro &d = f.dadosFilial;
    // An entry holds a label, a value known now and, for the first three, the row field to prefer.
    // An empty razaoSocial falls back to the branch text of the filter; the state registration and
    // CNPJ have no such fallback. The page entry has neither value nor field, just the flag that
    // marks it.
    l.filtros = {{QStringLiteral("Firma     :"), d.razaoSocial.isEmpty() ? f.filial : d.razaoSocial,
                  razao},
                 {QStringLiteral("Insc. Est.:"), d.ie, ie},
                 {QStringLiteral("CNPJ(MC) :"), d.cnpj, cnpj},
                 {QStringLiteral("Folha     :"), {}, {}, true},
                 {QStringLiteral("Período  :"), periodo(f)}};
    return l;
}

// The registers' rows name the branch apart from the supplier or customer; the summaries' rows
// carry only the branch.
LayoutFiscal registroDaFilial(const QString &titulo, const FiltroImpressao &f)
{
    return registro(titulo, f, QStringLiteral("RAZAO_FILIAL"), QStringLiteral("IE_FILIAL"),
                    QStringLiteral("CNPJ_FILIAL"));
}

LayoutFiscal resumoDaFilial(const QString &titulo, const FiltroImpressao &f)
{
    return registro(titulo, f, QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("IE"),
                    QStringLiteral("CNPJ"));
}

} // namespace

LayoutFiscal LayoutLivroEntradas(const FiltroImpressao &f)
{
    LayoutFiscal l =
        comFilialEPeriodo(QStringLiteral(" [ Livro de Entradas ] "), f, QStringLiteral(" a "));
    l.colunas = {data(QStringLiteral("Data"), QStringLiteral("DATA"), 0, kMascaraDataLonga),
                 numero(QStringLiteral("Dcto."), QStringLiteral("DOC"), 18),
                 texto(QStringLiteral("Fornecedor/Cliente"), QStringLiteral("FANTASIA"), 36, 80),
                 valor(QStringLiteral("Valor Contábil"), QStringLiteral("VR_PRODUTOS"), 120, true,
                       kMascaraValorSimples, 32),
                 valor(QStringLiteral("Vlr. ICMS"), QStringLiteral("VR_ICMS"), 156, true,
                       kMascaraValorSimples, 32)};
    // The group breaks on DESCRICAO, while "CFO" is the label shown with it, so changing the label
    // does not change the grouping.
    l.grupos = {
        {QStringLiteral("DESCRICAO"), QStringLiteral("CFO"), {}, false, QStringLiteral("Total:")}};
    l.rotuloTotal = QStringLiteral("Total:");
    return l;
}

// The same set of label-and-sum lines closes each CFO group and the whole report, so a change to
// totais shows in both places.
LayoutFiscal LayoutLivroSaidas(const FiltroImpressao &f)
{
    LayoutFiscal l =
        comFilialEPeriodo(QStringLiteral("[ Lista de Saída ]"), f, QStringLiteral(" a "));
    // The order matters: the loop below reaches the three value columns as 4, 5 and 6, counting
    // Data as 0. A column inserted before them shifts these indexes, and the loop would then clear
    // the flag of the wrong columns and leave a value column summed.
    l.colunas = {data(QStringLiteral("Data"), QStringLiteral("DT_EMISSAO"), 0, kMascaraDataLonga),
                 numero(QStringLiteral("Dcto."), QStringLiteral("NF"), 17),
                 texto(QStringLiteral("Serie"), QStringLiteral("SERIE"), 33, 8),
                 texto(QStringLiteral("Fornecedor / Cliente"), QStringLiteral("COD_CLI"), 42, 60),
                 valor(QStringLiteral("Vlr. Contábil"), QStringLiteral("VR_NF"), 100, true,
                       kMascaraValorSimples),
                 valor(QStringLiteral("Vlr. ICMS"), QStringLiteral("VR_ICMS"), 123, true,
                       kMascaraValorSimples),
                 valor(QStringLiteral("Base ICMS"), QStringLiteral("BASE_ICMS"), 146, true,
                       kMascaraValorSimples),
                 coluna(QStringLiteral("Status"), QStringLiteral("STATUS"), 170, 20, QString(),
                        Align::Center, false)};
    // The totals are four labelled lines, which leave the cancelled invoices out of the
    // accounting value and count them apart.
    for (const std::size_t c : {4u, 5u, 6u})
        l.colunas[c].soma = false;
    // These sums read the TOT_ fields, not the VR_NF, VR_ICMS and BASE_ICMS of the printed
    // columns, so the rows must carry both sets. Labels take 100 to 120 and sums 123 to 145, which
    // keeps them from touching.
    const std::vector<LinhaFixa> totais = {
        {rotuloEm(100, QStringLiteral("Vlr. Contábil:")),
         somaEm(123, QStringLiteral("TOT_NF"), kMascaraValorSimples)},
        {rotuloEm(100, QStringLiteral("Canceladas   :")),
         somaEm(123, QStringLiteral("TOT_CAN"), kMascaraValorSimples)},
        {rotuloEm(100, QStringLiteral("Base ICMS    :")),
         somaEm(123, QStringLiteral("TOT_BASE_ICMS"), kMascaraValorSimples)},
        {rotuloEm(100, QStringLiteral("Imposto ICMS :")),
         somaEm(123, QStringLiteral("TOT_ICMS"), kMascaraValorSimples)}};
    GrupoFiscal cfo{
        QStringLiteral("DESCRICAO"), QStringLiteral("CFO:"), {}, false, QStringLiteral("Totais")};
    // The footer has to be set before the group goes into l.grupos: the list stores a copy, and a
    // later change to cfo would not reach the layout.
    cfo.linhasRodape = totais;
    l.grupos = {cfo};
    l.rotuloTotal = QStringLiteral("Total Geral");
    // Copies the text of rotuloTotal, so it must come after that assignment or the label would be
    // blank. The four total lines are then appended under it, which gives a summary of five lines.
    l.linhasResumo = {{rotuloEm(0, l.rotuloTotal)}};
    l.linhasResumo.insert(l.linhasResumo.end(), totais.begin(), totais.end());
    return l;
}

// Detail lines show the fixed code 1, while exempt and other amounts appear as lines of code 2 and
// 3 in the CFOP footer and again in the summary. These lines come from the same two lambdas, which
// keeps their positions equal.
LayoutFiscal LayoutRegistroEntradas(const FiltroImpressao &f)
{
    LayoutFiscal l = registroDaFilial(QStringLiteral("REGISTRO DE ENTRADAS"), f);
    // A line break in a title gives a two-line heading. The positions 129, 137, 143 and 172 are
    // repeated as plain numbers in the footer and summary lines below, so moving one of those
    // columns means moving its pieces too.
    l.colunas = {
        data(QStringLiteral("Data de\nEntrada"), QStringLiteral("DATA"), 0),
        texto(QStringLiteral("\nEspécie"), QStringLiteral("ESPECIE"), 14, 10),
        texto(QStringLiteral("Série"), QStringLiteral("SERIE"), 25, 7),
        numero(QStringLiteral("Número"), QStringLiteral("DOC"), 31, 13),
        data(QStringLiteral("Data do\nDoc."), QStringLiteral("DT_EMISSAO"), 46),
        texto(QStringLiteral("Código\nEmitente"), QStringLiteral("CNPJ"), 60, 26),
        texto(QStringLiteral("U.F.\nOrigem"), QStringLiteral("UF"), 87, 8),
        // "Contábil" is wider than the codes under it: the two columns sit to the left so that
        // it ends before "ICMS".
        valor(QStringLiteral("Valor\nContábil"), QStringLiteral("VALOR_CONTABIL"), 93, false),
        texto(QStringLiteral("Contábil\nFiscal"), QStringLiteral("CFOP"), 116, 12),
        fixo(QStringLiteral("ICMS\nIPI"), QStringLiteral("ICMS"), 129, 8),
        fixo(QStringLiteral("CÓD\n(a)"), QStringLiteral("1"), 137, 6),
        valor(QStringLiteral("B. Calc.\nVr. Oper."), QStringLiteral("BASE_ICMS"), 143, true,
              kMascaraValor, 20),
        valor(QStringLiteral("Aliq."), QStringLiteral("ICMS"), 164, false, kMascaraValor, 8),
        valor(QStringLiteral("Imposto\nCreditado"), QStringLiteral("VR_ICMS_IT"), 172, true,
              kMascaraValor, 18),
        valor(QStringLiteral("Isentas"), QStringLiteral("ISENTAS"), 0, true),
        valor(QStringLiteral("Outras"), QStringLiteral("OUTRAS"), 0, true)};
    // Exempt and other print on the CFOP footer, not per line.
    l.colunas.pop_back();
    l.colunas.pop_back();
    // The first group closes with the observation from OBS. The second, CFOP, gets its extra
    // footer lines further down through grupos[1], so swapping the two entries would hang the
    // lines of code 2 and 3 on the wrong group.
    l.grupos = {{QStringLiteral("QUEBRA"),
                 QString(),
                 QStringLiteral("RAZAO_SOCIAL"),
                 false,
                 {},
                 QStringLiteral("Obs:"),
                 QStringLiteral("OBS")},
                {QStringLiteral("CFOP"), QStringLiteral("CFOP"), {}, true, QStringLiteral("ICMS")}};
    // The legend of the fiscal value codes (a): 1 base, 2 exempt, 3 other.
    l.legenda = {QStringLiteral("(a) Código de Valores Fiscais:"),
                 QStringLiteral("1-Operações com Crédito do Imposto"),
                 QStringLiteral("2-Operações sem Crédito do Imposto"),
                 QStringLiteral("  Isentas ou não Tributadas"),
                 QStringLiteral("3-Operações sem Crédito do Imposto"),
                 QStringLiteral("  Outras")};
    // Makes the left part of a fixed line from three pieces: the label, the tax name and the
    // fiscal value code, placed under the fixed columns at 129 and 137. The tax name must stay
    // piece 1, because the IPI lines below overwrite it by that index.
    const auto codigo = [](const char *rotulo, const char *cod) {
        return LinhaFixa{rotuloEm(0, QString::fromUtf8(rotulo)),
                         rotuloEm(129, QStringLiteral("ICMS"), 8),
                         rotuloEm(137, QString::fromLatin1(cod), 6)};
    };
    // The line arrives by value, so the sum is added to the lambda's own copy. Position 143 and
    // width 20 are those of the calculation base column, which sets these amounts under the base.
    const auto comSoma = [](LinhaFixa linha, const char *campo) {
        linha.push_back(somaEm(143, QString::fromLatin1(campo), kMascaraValor, 20));
        return linha;
    };
    // A CFOP whose rows hold ISENTAS of 100 and 50 gets 150 on the line of code 2; OUTRAS is
    // summed the same way on the line of code 3. The labels are empty, so the lines begin visibly
    // at the tax name.
    l.grupos[1].linhasRodape = {comSoma(codigo("", "2"), "ISENTAS"),
                                comSoma(codigo("", "3"), "OUTRAS")};
    // The summary: ICMS by code, the sums of code 1 under their columns; IPI by code, empty.
    for (ColunaFiscal &c : l.colunas)
        c.noResumo = false;
    // With the columns kept out of the summary, the line of code 1 has to place both of its sums
    // itself: the base through comSoma, and the tax at 172 with width 18, the place of the
    // credited tax column.
    LinhaFixa icms1 = comSoma(codigo("Total ICMS:", "1"), "BASE_ICMS");
    icms1.push_back(somaEm(172, QStringLiteral("VR_ICMS_IT"), kMascaraValor, 18));
    LinhaFixa ipi1 = codigo("Total IPI:", "1");
    // The IPI lines reuse the ICMS pieces and change just the tax name. They do not go through
    // comSoma, so they carry a code but no amount.
    ipi1[1].texto = QStringLiteral("IPI");
    LinhaFixa ipi2 = codigo("", "2");
    ipi2[1].texto = QStringLiteral("IPI");
    LinhaFixa ipi3 = codigo("", "3");
    ipi3[1].texto = QStringLiteral("IPI");
    l.linhasResumo = {
        icms1, comSoma(codigo("", "2"), "ISENTAS"), comSoma(codigo("", "3"), "OUTRAS"), ipi1, ipi2,
        ipi3};
    l.rotuloTotal = QStringLiteral("Total ICMS:");
    // A rate line prints when it has a rate, or for a complement invoice even at rate zero.
    l.detalheVisivel = [](const report::Row &row) {
        // A null or non-numeric rate converts to 0 and hides the line unless OBS holds the text,
        // matched with its capitals. Rate 18 prints; rate 0 with "NF COMPLEMENTO 12" prints; rate
        // 0 with an empty OBS does not.
        return row.value(QStringLiteral("ICMS")).toDouble() > 0 ||
               row.value(QStringLiteral("OBS"))
                   .toString()
                   .contains(QStringLiteral("NF COMPLEMENTO"));
    };
    return l;
}

LayoutFiscal LayoutRegistroSaidas(const FiltroImpressao &f)
{
    LayoutFiscal l = registroDaFilial(QStringLiteral("REGISTRO DE SAIDAS"), f);
    // Exempt and other amounts have columns of their own here, so the fixed lines of the entries
    // register are not needed. The rate is the one value column left out of the sums, as added
    // rates have no meaning.
    l.colunas = {
        texto(QStringLiteral("Espécie"), QStringLiteral("ESPECIE_NF"), 0, 10),
        texto(QStringLiteral("Série"), QStringLiteral("SERIE"), 11, 7),
        numero(QStringLiteral("Número"), QStringLiteral("NF"), 17, 13),
        data(QStringLiteral("Data da\nNF"), QStringLiteral("DT_EMISSAO"), 32),
        texto(QStringLiteral("U.F.\nDestino"), QStringLiteral("UF"), 47, 9),
        valor(QStringLiteral("Valor\nContábil"), QStringLiteral("VALOR_CONTABIL"), 55),
        texto(QStringLiteral("Contábil\nFiscal"), QStringLiteral("CFOP"), 79, 10),
        valor(QStringLiteral("Base\nCálculo"), QStringLiteral("BASE_ICMS"), 88),
        valor(QStringLiteral("Aliq."), QStringLiteral("ICMS"), 110, false, kMascaraValor, 10),
        valor(QStringLiteral("Imposto\nDebitado"), QStringLiteral("VR_ICMS"), 121),
        valor(QStringLiteral("Isentas ou\nNão Tributadas"), QStringLiteral("ISENTAS"), 144),
        valor(QStringLiteral("Outras"), QStringLiteral("OUTRAS"), 168)};
    // The first group breaks on the invoice number and closes with the text of FLAG, so the
    // observation belongs to the invoice and not to its separate rate lines. The CFOP group has no
    // total label.
    l.grupos = {{QStringLiteral("NF"),
                 QString(),
                 QStringLiteral("NF"),
                 false,
                 {},
                 QStringLiteral("Obs :"),
                 QStringLiteral("FLAG")},
                {QStringLiteral("CFOP"), QStringLiteral("CFOP"), {}, false, {}}};
    l.rotuloTotal = QStringLiteral("Total :");
    return l;
}

// Serves both books: entradas picks the title and the two fields that differ, DATA_EMISSAO and DOC
// for entries, DT_EMISSAO and NF for exits. The remaining fields must have the same names in both
// row sets.
LayoutFiscal LayoutRegistroSintetico(const FiltroImpressao &f, bool entradas)
{
    LayoutFiscal l =
        comFilialEPeriodo(entradas ? QStringLiteral("Livro Fiscal de Entradas - Sintético")
                                   : QStringLiteral("Livro Fiscal de Saídas - Sintético"),
                          f);
    // The last column ends at 271 (249 plus 22), while the layouts here that do not set paisagem
    // end at 190 or less, so these columns need the wider page.
    l.paisagem = true;
    l.colunas = {
        data(QStringLiteral("Emissão"),
             entradas ? QStringLiteral("DATA_EMISSAO") : QStringLiteral("DT_EMISSAO"), 0,
             kMascaraDataLonga),
        numero(QStringLiteral("Documento"), entradas ? QStringLiteral("DOC") : QStringLiteral("NF"),
               18, 18),
        texto(QStringLiteral("Série"), QStringLiteral("SERIE"), 40, 10),
        texto(QStringLiteral("Fornecedor/Cliente"), QStringLiteral("RAZAO_SOCIAL"), 52, 90),
        valor(QStringLiteral("Valor Contábil"), QStringLiteral("VLR_CONTABIL"), 145),
        valor(QStringLiteral("Base ICMS"), QStringLiteral("BASE_ICMS"), 171),
        valor(QStringLiteral("Valor ICMS"), QStringLiteral("VR_ICMS"), 197),
        valor(QStringLiteral("Base ICMS ST"), QStringLiteral("BASE_ICMS_ST"), 223),
        valor(QStringLiteral("ValorICMS ST"), QStringLiteral("VR_ST"), 249)};
    l.grupos = {{QStringLiteral("CFOP"), QStringLiteral("CFOP: "), QStringLiteral("DESCRICAO"),
                 true, QStringLiteral("Totais: ")}};
    l.rotuloTotal = QStringLiteral("Total Geral: ");
    return l;
}

LayoutFiscal LayoutResumoCfop(const FiltroImpressao &f, bool entradas)
{
    LayoutFiscal l =
        resumoDaFilial(QStringLiteral("RESUMO MENSAL DA ESCRITURAÇÃO POR CÓDIGO FISCAL"), f);
    // VALOR_CONTÁBIL and BASE_CÁLCULO are spelled with accents, while the registers read
    // VALOR_CONTABIL without one. The names must match the rows letter by letter, so do not unify
    // them here alone. The tax in the last column and the ST base summed below both sit at 162,
    // which lines them up.
    l.colunas = {texto(QStringLiteral("Código Fiscal"), QStringLiteral("CFOP"), 0, 20),
                 valor(QStringLiteral("Valor Contábil"), QStringLiteral("VALOR_CONTÁBIL"), 22),
                 valor(QStringLiteral("Base de Cálculo"), QStringLiteral("BASE_CÁLCULO"), 50),
                 valor(QStringLiteral("Imposto"), QStringLiteral("IMPOSTO"), 78),
                 valor(QStringLiteral("Isento"), QStringLiteral("ISENTAS"), 106),
                 valor(QStringLiteral("Outras"), QStringLiteral("OUTRAS"), 134),
                 valor(QStringLiteral("Imposto S.T."),
                       entradas ? QStringLiteral("VR_ST") : QStringLiteral("ST_VR_ICMS"), 162)};
    l.grupos = {{QStringLiteral("SUB_CFOP"), QString(), QStringLiteral("DESCR_SUB_CFOP"), true,
                 QStringLiteral("SUB-TOTAL :")}};
    l.rotuloTotal = QStringLiteral("TOTAL :");
    // The ST base, then the taxes the book does not carry, printed as zero.
    l.linhasResumo = {
        {rotuloEm(0, entradas ? QStringLiteral("TOTAL BC ST:") : QStringLiteral("Total BC ST:"),
                  30),
         somaEm(162, entradas ? QStringLiteral("VR_BC_ST") : QStringLiteral("ST_BASE_ICMS"),
                kMascaraValor)}};
    // These are literal texts, so they read 0,00 whatever the rows hold. The entradas flag changes
    // just the capitals and the spacing of the labels.
    l.textosResumo = {
        {entradas ? QStringLiteral("IPI NÃO APROVEITÁVEL :")
                  : QStringLiteral("IPI Não Aproveitável:"),
         QStringLiteral("0,00")},
        {entradas ? QStringLiteral("OUTROS IMPOSTOS :") : QStringLiteral("Outros Impostos:"),
         QStringLiteral("0,00")}};
    return l;
}

// Uses the value columns, fields and positions of LayoutResumoCfop, with UF in place of the fiscal
// code, so a renamed field has to be changed in both. There are no groups and no ST base line: the
// rows form one flat list closed by the total.
LayoutFiscal LayoutResumoUf(const FiltroImpressao &f, bool entradas)
{
    LayoutFiscal l = resumoDaFilial(QStringLiteral("RESUMO MENSAL DA ESCRITURAÇÃO POR UF"), f);
    l.colunas = {texto(QStringLiteral("UF"), QStringLiteral("UF"), 0, 20),
                 valor(QStringLiteral("Valor Contábil"), QStringLiteral("VALOR_CONTÁBIL"), 22),
                 valor(QStringLiteral("Base de Cálculo"), QStringLiteral("BASE_CÁLCULO"), 50),
                 valor(QStringLiteral("Imposto"), QStringLiteral("IMPOSTO"), 78),
                 valor(QStringLiteral("Isento"), QStringLiteral("ISENTAS"), 106),
                 valor(QStringLiteral("Outras"), QStringLiteral("OUTRAS"), 134),
                 valor(QStringLiteral("Imposto S.T."),
                       entradas ? QStringLiteral("VR_ST") : QStringLiteral("ST_VR_ICMS"), 162)};
    l.rotuloTotal = QStringLiteral("TOTAL :");
    return l;
}

LayoutFiscal LayoutEntradasSinteticoPorNf(const FiltroImpressao &f)
{
    LayoutFiscal l = comFilialEPeriodo(QStringLiteral("Livro de Entradas - Sintético por NF"), f);
    // ICMS ST is 21 wide so that it ends at 167, one unit before IPI at 168; the default of 22
    // would make the two columns touch.
    l.colunas = {
        numero(QStringLiteral("Documento"), QStringLiteral("DOC"), 0, 16),
        texto(QStringLiteral("Série"), QStringLiteral("SERIE"), 18, 8),
        data(QStringLiteral("Data"), QStringLiteral("DATA"), 27, kMascaraDataLonga),
        texto(QStringLiteral("Emitente"), QStringLiteral("RAZAO_SOCIAL"), 45, 55),
        valor(QStringLiteral("Valor Contábil"), QStringLiteral("VR_NF"), 100),
        valor(QStringLiteral("ICMS"), QStringLiteral("VR_ICMS"), 123),
        valor(QStringLiteral("ICMS ST"), QStringLiteral("VR_ST"), 146, true, kMascaraValor, 21),
        valor(QStringLiteral("IPI"), QStringLiteral("VR_IPI"), 168)};
    l.rotuloContagem = QStringLiteral("Total de Registros:");
    // One space: the string is not empty, yet no wording shows beside the sums.
    l.rotuloTotal = QStringLiteral(" ");
    return l;
}

LayoutFiscal LayoutRelacaoFiscalProdutos(const FiltroImpressao &f)
{
    LayoutFiscal l =
        comFilialEPeriodo(QStringLiteral("[ Relação Fiscal de Produtos por Período ]"), f);
    // The line break that opens the "Vr.Total" headings moves them to the second line, level with
    // "Qtd.", so the dashed text above reads as a title for the pair. Quantities are summed; the
    // two value columns pass false and are not.
    l.colunas = {numero(QStringLiteral("Produto"), QStringLiteral("COD_PROD"), 0, 12),
                 texto(QString(), QStringLiteral("DESCRICAO"), 14, 70),
                 valor(QStringLiteral("----- Entradas -----\nQtd."), QStringLiteral("QTD_ENTRADAS"),
                       86, true, kMascaraQtd, 20),
                 valor(QStringLiteral("\nVr.Total"), QStringLiteral("VRT_ENTRADAS"), 107, false),
                 valor(QStringLiteral("----- Saídas -----\nQtd."), QStringLiteral("QTD_SAIDAS"),
                       130, true, kMascaraQtd, 20),
                 valor(QStringLiteral("\nVr.Total"), QStringLiteral("VRT_SAIDAS"), 151, false),
                 valor(QStringLiteral("Saldo Qtd."), QStringLiteral("QTD_SALDO"), 172, true,
                       kMascaraQtd, 18)};
    l.grupos = {{QStringLiteral("DESCRGRUPO"), QString(), {}, true, QStringLiteral(" ")}};
    return l;
}

// With agrupaPorOperacao the rows must have been through PreparaFaturamento, which creates the
// OPERACAO field the group breaks on. Without it the list is flat and does not refer to that
// field.
LayoutFiscal LayoutFaturamento(const FiltroImpressao &f, bool agrupaPorOperacao)
{
    LayoutFiscal l;
    l.titulo = QStringLiteral("Relação de notas fiscais");
    l.filtros = {{QStringLiteral("Período:"), periodo(f)}, {QStringLiteral("Filial :"), f.filial}};
    // The date type changes the heading alone; the column reads DT_EMISSAO in either case.
    l.colunas = {numero(QStringLiteral("Num.NF"), QStringLiteral("NF"), 0, 14),
                 texto(QStringLiteral("S"), QStringLiteral("SERIE"), 16, 6),
                 data(cabecalho(f, "Dt.Emissão", "Dt.Saída"), QStringLiteral("DT_EMISSAO"), 23,
                      kMascaraDataLonga),
                 texto(QStringLiteral("Cliente"), QStringLiteral("FANTASIA"), 41, 50),
                 texto(QStringLiteral("Status SEFAZ"), QStringLiteral("NFE_MOTIVO_RET"), 92, 40),
                 texto(QStringLiteral("Protocolo"), QStringLiteral("NFE_PROTOCOLO_NFE"), 133, 24),
                 texto(QStringLiteral("DANFE Imp."), QStringLiteral("NFE_DANFE_IMPRESSO"), 158, 10),
                 valor(QStringLiteral("Vr.Total"), QStringLiteral("VR_NF"), 168)};
    if (agrupaPorOperacao)
        l.grupos = {{QStringLiteral("OPERACAO"),
                     QString(),
                     {},
                     true,
                     QStringLiteral("Valor Total"),
                     {},
                     {}}};
    l.rotuloContagem = QStringLiteral("Total de Registros:");
    l.rotuloTotal = QStringLiteral("Valor Total:");
    return l;
}

// Derives the two text fields that LayoutCanceladas refers to. The second step starts from the
// result of the first, so the returned rows have both; starting again from rows would lose
// CHAVE_NF.
db::RowSet PreparaCanceladas(const db::RowSet &rows)
{
    // The series is part of the key because two series can share a number: invoice 120 gives
    // "120-1" in series 1 and "120-2" in series 2, and the two stay in separate groups.
    db::RowSet out =
        ComColuna(rows, QStringLiteral("CHAVE_NF"), [](const db::RowSet &r, qsizetype i) {
            return r.value(i, QStringLiteral("NF")).toString() + QLatin1Char('-') +
                   r.value(i, QStringLiteral("SERIE")).toString();
        });
    // The labels are written in every case. A null user or reason converts to empty text and a
    // null date formats to an empty string, so the footer then shows the label with nothing after
    // it.
    return ComColuna(out, QStringLiteral("CANCELAMENTO"), [](const db::RowSet &r, qsizetype i) {
        return QStringLiteral("Usuário Cancelamento: ") +
               r.value(i, QStringLiteral("USER_CANC")).toString() +
               QStringLiteral("   Data do Cancelamento: ") +
               r.value(i, QStringLiteral("DT_CANC")).toDate().toString(kMascaraDataLonga) +
               QStringLiteral("   Motivo Cancelamento: ") +
               r.value(i, QStringLiteral("NFE_JUSTIFIC_CANCEL")).toString();
    });
}

// Joins code and description into the one field that LayoutCustoMedio prints: code 15 and
// "Parafuso" give "15-Parafuso". The hyphen stays even if one side is empty.
db::RowSet PreparaCustoMedio(const db::RowSet &rows)
{
    return ComColuna(rows, QStringLiteral("PRODUTO"), [](const db::RowSet &r, qsizetype i) {
        return r.value(i, QStringLiteral("COD_PROD")).toString() + QLatin1Char('-') +
               r.value(i, QStringLiteral("DESCRICAO")).toString();
    });
}

// The comparison is exact, so anything other than a capital E, a null included, counts as
// "Saídas". The resulting text is also the value LayoutFaturamento groups by, so rewording it
// changes the group heading.
db::RowSet PreparaFaturamento(const db::RowSet &rows)
{
    return ComColuna(rows, QStringLiteral("OPERACAO"), [](const db::RowSet &r, qsizetype i) {
        return r.value(i, QStringLiteral("EST")).toString() == QLatin1String("E")
                   ? QStringLiteral("Entradas")
                   : QStringLiteral("Saídas");
    });
}

namespace {

// Common base of the cancelled, "Inutilizadas" and "Denegadas" lists, which differ in title,
// number heading and what the caller adds afterwards. A change here reaches all three. The number
// heading is taken as UTF-8, since callers pass accented text.
LayoutFiscal listaNotas(const QString &titulo, const FiltroImpressao &f, const char *numeroTitulo)
{
    LayoutFiscal l;
    l.titulo = titulo;
    l.filtros = {{QStringLiteral("Filial :"), f.filial}, {QStringLiteral("Período:"), periodo(f)}};
    l.colunas = {numero(QString::fromUtf8(numeroTitulo), QStringLiteral("NF"), 0, 16),
                 texto(QStringLiteral("Série"), QStringLiteral("SERIE"), 18, 8),
                 data(cabecalho(f, "Dt.Emissão", "Dt.Saída"), QStringLiteral("DT_EMISSAO"), 27,
                      kMascaraDataLonga),
                 texto(QStringLiteral("Cliente"), QStringLiteral("FANTASIA"), 46, 100),
                 valor(QStringLiteral("Valor Total"), QStringLiteral("VR_NF"), 160, true,
                       kMascaraValor, 30)};
    l.rotuloContagem = QStringLiteral("Total de Registros:");
    l.rotuloTotal = QStringLiteral("Valor Total:");
    return l;
}

} // namespace

// Needs rows that went through PreparaCanceladas, where CHAVE_NF and CANCELAMENTO are made. The
// group has no heading and no total label; it serves to give each invoice its footer.
LayoutFiscal LayoutCanceladas(const FiltroImpressao &f)
{
    LayoutFiscal l = listaNotas(QStringLiteral("Canceladas"), f, "Núm. NF");
    // The second line of each invoice, in its footer: who cancelled it, when and why.
    l.grupos = {
        {QStringLiteral("CHAVE_NF"), {}, {}, false, {}, QString(), QStringLiteral("CANCELAMENTO")}};
    return l;
}

LayoutFiscal LayoutInutilizadas(const FiltroImpressao &f)
{
    return listaNotas(QStringLiteral("Inutilizadas"), f, "Núm. NF");
}

// The type is just shown in the header, after branch and period. It filters nothing here, so the
// rows must already have been selected to match it.
LayoutFiscal LayoutDenegadas(const FiltroImpressao &f, const QString &tipo)
{
    LayoutFiscal l = listaNotas(QStringLiteral(":: Denegadas ::"), f, "Num. NF");
    l.filtros.append({QStringLiteral("Tipo   :"), tipo});
    return l;
}

// Columns are added one by one because the optional branch column sits between product and
// quantity. Positions do not shift: without that column the span from 82 to 132 stays blank and
// "Qtd." still starts at 134.
LayoutFiscal LayoutProdutosEmitidos(const FiltroImpressao &f, bool todasFiliais)
{
    LayoutFiscal l;
    l.titulo = QStringLiteral("Produtos Emitidos");
    l.filtros = {{QStringLiteral("Filial :"), f.filial}, {QStringLiteral("Período:"), periodo(f)}};
    l.colunas = {texto(QStringLiteral("Produto"), QStringLiteral("DESCRICAO"), 0, 80)};
    if (todasFiliais)
        l.colunas.push_back(
            texto(QStringLiteral("Filial"), QStringLiteral("RAZAO_SOCIAL"), 82, 50));
    l.colunas.push_back(
        valor(QStringLiteral("Qtd."), QStringLiteral("QTD"), 134, true, kMascaraValor, 20));
    l.colunas.push_back(texto(QStringLiteral("Unid."), QStringLiteral("UNID"), 156, 10));
    l.colunas.push_back(
        valor(QStringLiteral("Valor"), QStringLiteral("TOTAL"), 166, true, kMascaraValor, 24));
    l.rotuloContagem = QStringLiteral("Total de Registros:");
    l.rotuloTotal = QStringLiteral(" ");
    return l;
}

// porAliquota takes precedence: when it is true there is no type in the header and no group, and
// sintetico has no effect. Otherwise rows are grouped by date, and the analytic form (sintetico
// false) adds a group per invoice.
LayoutFiscal LayoutAliquotasIcms(const FiltroImpressao &f, bool porAliquota, bool sintetico)
{
    LayoutFiscal l;
    l.titulo = QStringLiteral("Aliquotas de ICMS");
    l.filtros = {{QStringLiteral("Filial :"), f.filial}, {QStringLiteral("Período:"), periodo(f)}};
    if (!porAliquota)
        l.filtros.append({QStringLiteral("Tipo   :"),
                          sintetico ? QStringLiteral("Sintético") : QStringLiteral("Analítico")});
    l.colunas = {
        valor(QStringLiteral("Vlr. Contábil"), QStringLiteral("TOTAL"), 0),
        valor(QStringLiteral("Base Calc."), QStringLiteral("BASE_CALC"), 24),
        valor(QStringLiteral("Aliq."), QStringLiteral("ICMS"), 48, false, kMascaraValor, 14),
        valor(QStringLiteral("Vlr. ICMS"), QStringLiteral("VR_ICMS"), 64),
        valor(QStringLiteral("Isento"), QStringLiteral("ISENTO"), 88),
        valor(QStringLiteral("Observação\nRed. BC %"), QStringLiteral("RED_BASE_ICMS"), 115, false,
              kMascaraValor, 24)};
    if (!porAliquota) {
        // A tipoData of 1 gives the exit date wording and any other value falls back to the issue
        // date. The group below breaks on DT_EMISSAO whichever label is chosen.
        const QString label = f.tipoData == 1 ? (sintetico ? QStringLiteral("Dt. Saída")
                                                           : QStringLiteral("Dt. Saída:"))
                                              : QStringLiteral("Dt. Emissão:");
        l.grupos.push_back({QStringLiteral("DT_EMISSAO"),
                            label,
                            {},
                            true,
                            sintetico ? QString() : QStringLiteral("Total do Período")});
        if (!sintetico) {
            // The series is set by member name after the positional part, and has to be there
            // before push_back, which stores a copy of the group.
            GrupoFiscal nota{QStringLiteral("NF"), QStringLiteral("NF:"), {}, false, {}};
            nota.rotuloExtra = QStringLiteral("Série:");
            nota.campoExtra = QStringLiteral("SERIE");
            l.grupos.push_back(nota);
        }
    }
    l.rotuloTotal = QStringLiteral(" ");
    return l;
}

LayoutFiscal LayoutAnaliticoSaidas(const FiltroImpressao &f)
{
    LayoutFiscal l;
    l.titulo = QStringLiteral("Analítico de Saídas");
    l.paisagem = true;
    l.filtros = {{QStringLiteral("Filial :"), f.filial}, {QStringLiteral("Período:"), periodo(f)}};
    // The quantity and the rate pass false for the sum: adding amounts in different units, or
    // percentages, gives no usable figure. The empty titles after "Produto" let that heading stand
    // for code, description and unit together.
    l.colunas = {numero(QStringLiteral("Núm. NF"), QStringLiteral("NF"), 0, 14),
                 data(cabecalho(f, "Emissão", "Saída"), QStringLiteral("DT_EMISSAO"), 16),
                 texto(QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 31, 26),
                 texto(QStringLiteral("UF"), QStringLiteral("UF"), 58, 6),
                 texto(QStringLiteral("Produto"), QStringLiteral("PRODUTO"), 65, 14),
                 texto(QString(), QStringLiteral("DESCRICAO"), 80, 55),
                 texto(QString(), QStringLiteral("UNID"), 136, 8),
                 valor(QStringLiteral("Qtd"), QStringLiteral("QTD"), 144, false, kMascaraQtd, 16),
                 valor(QStringLiteral("Vr.Ctb"), QStringLiteral("VR_LV_CONTABIL"), 161),
                 texto(QStringLiteral("CFOP"), QStringLiteral("CFOP"), 185, 9),
                 texto(QStringLiteral("CST"), QStringLiteral("SIT_TRIB"), 195, 8),
                 valor(QStringLiteral("BC ICMS"), QStringLiteral("VR_LV_BASE_CALC_ICMS"), 204),
                 valor(QStringLiteral("ICMS"), QStringLiteral("ICMS"), 227, false,
                       QStringLiteral("#,0;-#,0"), 8),
                 valor(QStringLiteral("Vr. ICMS"), QStringLiteral("VR_LV_ICMS"), 236),
                 texto(QStringLiteral("T.A"), QStringLiteral("TOT_AUXILIAR"), 262, 6)};
    l.rotuloTotal = QStringLiteral("Totais :");
    return l;
}

// Close to LayoutAnaliticoSaidas, but the fields differ: the number is DOC and not NF, the tax
// situation is CST and not SIT_TRIB. Issue and entry dates have a column each, so the headings do
// not depend on the date type.
LayoutFiscal LayoutAnaliticoEntradas(const FiltroImpressao &f)
{
    LayoutFiscal l;
    l.titulo = QStringLiteral("Analítico de Entradas");
    l.paisagem = true;
    l.filtros = {{QStringLiteral("Filial :"), f.filial}, {QStringLiteral("Período:"), periodo(f)}};
    l.colunas = {numero(QStringLiteral("Núm. NF"), QStringLiteral("DOC"), 0, 14),
                 data(QStringLiteral("Emissão"), QStringLiteral("DT_EMISSAO"), 16),
                 data(QStringLiteral("Entrada"), QStringLiteral("DATA"), 31),
                 texto(QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 46, 26),
                 texto(QStringLiteral("UF"), QStringLiteral("UF"), 73, 6),
                 texto(QStringLiteral("Produto"), QStringLiteral("PRODUTO"), 80, 14),
                 texto(QString(), QStringLiteral("DESCRICAO"), 95, 50),
                 texto(QString(), QStringLiteral("UNID"), 146, 8),
                 valor(QStringLiteral("Qtd"), QStringLiteral("QTD"), 152, false, kMascaraQtd, 16),
                 valor(QStringLiteral("Vr.Ctb"), QStringLiteral("VR_LV_CONTABIL"), 169),
                 texto(QStringLiteral("CFOP"), QStringLiteral("CFOP"), 193, 9),
                 texto(QStringLiteral("CST"), QStringLiteral("CST"), 203, 8),
                 valor(QStringLiteral("BC ICMS"), QStringLiteral("VR_LV_BASE_CALC_ICMS"), 211),
                 valor(QStringLiteral("ICMS"), QStringLiteral("ICMS"), 234, false,
                       QStringLiteral("#,0;-#,0"), 8),
                 valor(QStringLiteral("Vr.ICMS"), QStringLiteral("VR_LV_ICMS"), 244)};
    l.rotuloTotal = QStringLiteral("Totais :");
    return l;
}

LayoutFiscal LayoutPisCofins(const FiltroImpressao &f, const db::RowSet &rows, bool todos)
{
    LayoutFiscal l;
    l.titulo = QStringLiteral("Acompanhamento PIS/COFINS");
    l.paisagem = true;
    l.filtros = {{QStringLiteral("Filial  :"), f.filial},
                 {QStringLiteral("Período :"), periodo(f)}};
    // The order is relied on below: counting from 0, VR_PIS is column 9 and VR_COFINS is column
    // 10. Adding or removing a column before them means changing both indexes, or other columns
    // would leave the summary.
    l.colunas = {texto(QStringLiteral("CST PIS"), QStringLiteral("CST_PIS"), 0, 10),
                 texto(QString(), QStringLiteral("DESCRICAO_CST_PIS"), 11, 50),
                 texto(QStringLiteral("CST COFINS"), QStringLiteral("CST_COFINS"), 62, 12),
                 texto(QString(), QStringLiteral("DESCRICAO_CST_COFINS"), 75, 50),
                 texto(QStringLiteral("CFOP"), QStringLiteral("CFOP"), 126, 9),
                 valor(QStringLiteral("Valor Contábil"), QStringLiteral("VR_LV_CONTABIL"), 136),
                 valor(QStringLiteral("Alíquotas\nPIS"), QStringLiteral("ALIQ_PIS"), 159, false,
                       kMascaraValor, 14),
                 valor(QStringLiteral("\nCOFINS"), QStringLiteral("ALIQ_COFINS"), 174, false,
                       kMascaraValor, 14),
                 valor(QStringLiteral("Base de Cálculo"), QStringLiteral("BASE_CALCULO"), 189),
                 valor(QStringLiteral("Valores\nPIS"), QStringLiteral("VR_PIS"), 212),
                 valor(QStringLiteral("\nCOFINS"), QStringLiteral("VR_COFINS"), 235)};
    l.grupos = {{QStringLiteral("TIPO"), QString(), {}, true, QStringLiteral("Total Tipo:")},
                {QStringLiteral("CST_PIS"), {}, {}, false, QStringLiteral("Total CST:")}};
    l.rotuloTotal = QStringLiteral("Total Geral:");
    if (todos) {
        // The net of the period, from the first row, in place of the two sums.
        l.colunas[9].noResumo = false;
        l.colunas[10].noResumo = false;
        // The net figures are turned into text now and come from row 0 alone, so that row must
        // hold the net of the whole period; values in later rows are not added.
        l.textosResumo = {
            {QStringLiteral("PIS:"),
             TextoDebitoCredito(rows.value(0, QStringLiteral("VR_DEBCRED_PIS")).toDouble())},
            {QStringLiteral("COFINS:"),
             TextoDebitoCredito(rows.value(0, QStringLiteral("VR_DEBCRED_COFINS")).toDouble())}};
    }
    return l;
}

// Takes finished texts instead of a FiltroImpressao, so mesAno is shown as received and its form
// is not checked. The rows need the PRODUTO field from PreparaCustoMedio.
LayoutFiscal LayoutCustoMedio(const QString &filial, const QString &mesAno)
{
    LayoutFiscal l;
    l.titulo = QStringLiteral("Custo Médio");
    l.filtros = {{QStringLiteral("Filial:"), filial}, {QStringLiteral("Mês/Ano:"), mesAno}};
    // The average cost has its own mask with four decimal places, which keeps small unit costs
    // such as 0.1234 and 0.1239 apart where two places would show them alike.
    l.colunas = {texto(QStringLiteral("Produto"), QStringLiteral("PRODUTO"), 0, 100),
                 valor(QStringLiteral("Saldo Qtd."), QStringLiteral("SALDO_QTD"), 102, true,
                       kMascaraQtd, 28),
                 valor(QStringLiteral("Saldo Valor"), QStringLiteral("SALDO_VALOR"), 132, true,
                       kMascaraValor, 28),
                 valor(QStringLiteral("Custo Médio"), QStringLiteral("CUSTO_MEDIO"), 162, true,
                       QStringLiteral("#,0.0000;-#,0.0000"), 28)};
    l.rotuloTotal = QStringLiteral("Saldos Totais");
    return l;
}

} // namespace tarvo::invoicing
