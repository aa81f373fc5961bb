/*
 * Lays out an invoice on a pre-printed form by writing text at line and column positions read from
 * the branch's configuration. One run calls abre, then for each invoice iniciaNota, imprimeCorpo,
 * imprimeFechamento, terminaNota and confirmaNota or descartaNota, and at the end fecha. The state
 * shared by these steps is linha_, the line being written, and deslocamento_, the line where the
 * current form starts, which rodape moves down by one form length. The items loop closes and opens
 * the intermediate forms itself, leaving the last footer to imprimeFechamento. What an invoice
 * writes is held from iniciaNota until it is confirmed or discarded.
 */
#include "nfe/formulario_nf_modelo2.h"

#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/core/validators.h"
#include "framework/core/valor_extenso.h"
#include "framework/db/database.h"
#include "nfe/liberacao_nf.h"
#include "nfe/liberacao_nf_impressao.h"
#include "nfe/liberacao_nf_impressao_campos.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace tarvo::nfe {

using namespace Qt::StringLiterals;

namespace {

// Many callers take 0 as "this field is not on the form" and skip it, but not all do: C_NOME, for
// one, is written whatever its value.
int cfg(const NotaEmLiberacao &nota, const char *coluna)
{
    return inteiroConfigNF(nota, coluna);
}

// An absent column, a null and a blank all come out as an empty string, so callers need only one
// test.
QString txt(const QVariantMap &linha, const char *coluna)
{
    return linha.value(QString::fromLatin1(coluna)).toString().trimmed();
}

QString lanc(const NotaEmLiberacao &nota, const char *coluna)
{
    return txt(nota.lancamento, coluna);
}

// A null or absent column reads as 0.
double valorLanc(const NotaEmLiberacao &nota, const char *coluna)
{
    return nota.lancamento.value(QString::fromLatin1(coluna)).toDouble();
}

// The departure as the form prints it: its own date, else the window's emission date.
QString textoSaida(const NotaEmLiberacao &nota)
{
    const QDate saida = db::toDate(nota.lancamento.value(u"DT_SAIDA"_s));
    return (saida.isValid() ? saida : nota.emissao).toString(u"dd/MM/yy"_s);
}

// The division the invoice is filed under, or the branch when COD_DIV is null or absent. The item
// count in iniciaNota and the item query in itens both use it, which keeps paginas_ in step with
// the rows printed.
int divisao(const NotaEmLiberacao &nota)
{
    const QVariant div = nota.lancamento.value(u"COD_DIV"_s);
    return div.isNull() ? nota.filial : div.toInt();
}

// The product data one item line needs. When no product is found it stays at these defaults: empty
// texts and zero numbers.
struct ProdutoModeloII {
    QString codProd, codBarras, descricao, nbm, unidade, sitTribut;
    double fator = 0, pesoLiq = 0;
    QString fatorUn;
};

// The item's product: by bar code first, else by internal code.
ProdutoModeloII produtoDoItem(db::Database &db, int empresa, const QString &produto)
{
    static const QString colunas =
        u"SELECT COD_PROD, PROCODBAR, NBM, UNID, SITTRIBUT, FATOR, PESO_LIQ, FATORUN,"
        " DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = ? AND "_s;
    // The bar code is tried first, so a number that is one product's bar code and another's
    // internal code yields the first product.
    QSqlQuery q = db.exec(colunas + u"CODBARRAS = ?"_s, {empresa, produto});
    bool achou = q.next();
    bool numero = false;
    const qlonglong codigo = produto.toLongLong(&numero);
    // The internal code is tried only when the whole text is an integer: "12A" stops after the bar
    // code search.
    if (!achou && numero) {
        q = db.exec(colunas + u"COD_PROD = ?"_s, {empresa, codigo});
        achou = q.next();
    }
    // An unknown product is not an error: the item line still prints, with its quantity and values
    // but a blank code and description.
    ProdutoModeloII p;
    if (!achou)
        return p;
    // The indexes follow the column order in colunas, so a column added or moved there must be
    // matched here.
    p.codProd = q.value(0).toString();
    p.codBarras = q.value(1).toString().trimmed();
    p.nbm = q.value(2).toString().trimmed();
    p.unidade = q.value(3).toString().trimmed();
    p.sitTribut = q.value(4).toString().trimmed();
    p.fator = q.value(5).toDouble();
    p.pesoLiq = q.value(6).toDouble();
    p.fatorUn = q.value(7).toString().trimmed();
    p.descricao = q.value(8).toString().trimmed();
    return p;
}

// "2,CX": the whole packages of the quantity, when the product has a package unit.
QString embalagens(const ProdutoModeloII &p, double qtd)
{
    // Written as a negated test so that a zero, negative or NaN factor ends here, before the
    // division.
    if (!(p.fator > 0) || p.fatorUn.isEmpty() || qtd < p.fator)
        return {};
    // The small margin keeps an exact multiple from being rounded down: 0.3 / 0.1 gives
    // 2.9999999999999996 in floating point and would count 2 packages instead of 3. A real
    // remainder is still dropped: 30 units at 12 per package give 2.
    const qint64 volumes = qint64(std::floor(qtd / p.fator + 1e-9));
    if (volumes <= 0)
        return {};
    return (QString::number(volumes) + u',' + p.fatorUn).left(10);
}

// A number in its fixed field of the form; one wider than the field would push the rest of
// the line out of its columns, so it is refused with the field's name.
QString fixoNoCampo(double valor, int largura, int decimais, const char *campo)
{
    // With 8 positions and 3 decimals, four are left for the integer part: 10000.000 needs at
    // least 9 and throws. The throw happens in the middle of an invoice, whose held lines are then
    // dropped by descartaNota or fecha.
    const QString texto = FormatoFixo(valor, largura, decimais);
    if (texto.size() > largura)
        throw Error(u"O valor %1 não cabe no campo %2 do formulário da NF (%3 posições)."_s
                        .arg(texto.trimmed(), QLatin1String(campo))
                        .arg(largura));
    return texto;
}

} // namespace

// Adding itensPorFormulario - 1 before the integer division rounds up: 25 items at 10 per form
// give 34 / 10 = 3, and 20 give 29 / 10 = 2. No items give 0, raised to 1 because header and
// footer print even then.
int PaginasNotaModeloII(int itens, int itensPorFormulario)
{
    if (itensPorFormulario < 1)
        return 1;
    return std::max(1, (itens + itensPorFormulario - 1) / itensPorFormulario);
}

QString RecusaConfiguracaoModeloII(const QVariantMap &configuracao, int filial)
{
    // A null or missing TOTAL_IT converts to 0 and is refused as well.
    const int total = configuracao.value(u"TOTAL_IT"_s).toInt();
    if (total >= 1)
        return {};
    return u"A configuração de impressão da NF (NF_CFG_P) da filial %1 tem TOTAL_IT %2: informe "
           "ao menos 1 item por formulário."_s.arg(filial)
               .arg(total);
}

// Only keeps the settings; printing starts in abre.
FormularioNFModeloII::FormularioNFModeloII(const report::RawDestination &destino,
                                           int linhasPorPolegada)
    : destino_(destino), linhasPorPolegada_(linhasPorPolegada)
{
}

// Starts a print run with the positions at the top of the first form. The line spacing is written
// before any invoice is held, so discarding an invoice does not take it away.
void FormularioNFModeloII::abre()
{
    prin_.Inicia(QString(), destino_);
    aberto_ = true;
    linha_ = 0;
    deslocamento_ = 0;
    // Only the value 6 selects IMPSextos; every other value gets IMPOitavos.
    prin_.Escreve(0, 0, linhasPorPolegada_ == 6 ? prin_.IMPSextos : prin_.IMPOitavos);
}

// Ends whatever compact or expanded mode a block turned on. It writes at the current linha_
// without changing it, so the codes land on the line the last block set.
void FormularioNFModeloII::normal12()
{
    prin_.Escreve(linha_, 0, prin_.IMPNormal);
    prin_.Escreve(linha_, 0, prin_.IMP12cpp);
}

// Must run before imprimeCorpo: it starts holding the output and sets the page count and the
// branch data that header and footer read.
void FormularioNFModeloII::iniciaNota(const NotaEmLiberacao &nota)
{
    // A form of no items per page would divide by zero: refused before anything is written.
    const QString recusa = RecusaConfiguracaoModeloII(nota.configuracao, nota.filial);
    if (!recusa.isEmpty())
        throw Error(recusa);
    // Saved before the invoice moves anything, so that descartaNota can return to this point.
    linhaNota_ = linha_;
    deslocamentoNota_ = deslocamento_;
    prin_.retem();
    const int itens = nota.db
                          ->scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM WHERE COD_EMP = ? AND"
                                   " COD_DIV = ? AND COD_LANC = ?"_s,
                                   {nota.empresa, divisao(nota), nota.codLanc})
                          .toInt();
    // Starts at 0 because cabecalho increments it before printing.
    pagina_ = 0;
    paginas_ = PaginasNotaModeloII(itens, cfg(nota, "TOTAL_IT"));
    QSqlQuery q = nota.db->exec(u"SELECT * FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                                {nota.empresa, divisao(nota)});
    // Cleared first so that a branch without a TDIVISAO row prints blanks rather than the previous
    // invoice's data. Names are stored in upper case because the lookups are by upper-case name.
    filial_.clear();
    if (q.next())
        for (int c = 0; c < q.record().count(); ++c)
            filial_.insert(q.record().fieldName(c).toUpper(), q.value(c));
}

// The header goes first because it can push deslocamento_ down a line, and the items are placed
// from that value.
void FormularioNFModeloII::imprimeCorpo(const NotaEmLiberacao &nota)
{
    cabecalho(nota);
    itens(nota);
}

// The instalments print on the last form's header, which imprimeCorpo has written.
void FormularioNFModeloII::imprimeParcelas(const NotaEmLiberacao &) {}

// Closes the last form, which itens always leaves without a footer.
void FormularioNFModeloII::imprimeFechamento(const NotaEmLiberacao &nota)
{
    rodape(nota, true);
}

void FormularioNFModeloII::terminaNota(const NotaEmLiberacao &)
{
    normal12();
}

// Releases the held lines. linha_ and deslocamento_ stay where the invoice left them, so the next
// one starts on the following form.
void FormularioNFModeloII::confirmaNota()
{
    prin_.confirmaRetido();
}

// Does nothing when no invoice is held, so fecha can call it without checking.
void FormularioNFModeloII::descartaNota()
{
    if (!prin_.retendo())
        return;
    prin_.descartaRetido();
    // Without this the next invoice would start below forms that were never printed: a discarded
    // two-form invoice with TAMANHO 66 would leave a gap of 132 lines.
    linha_ = linhaNota_;
    deslocamento_ = deslocamentoNota_;
}

// Ends the run. An invoice still held is discarded, and a run that did not complete skips the
// closing mode codes but is still finalized.
void FormularioNFModeloII::fecha(bool concluido)
{
    if (!aberto_)
        return;
    // Cleared before the rest so that a second call returns at once.
    aberto_ = false;
    descartaNota();
    if (concluido) {
        prin_.Escreve(linha_, 0, prin_.IMPSextos);
        prin_.Escreve(linha_, 0, prin_.IMPNormal);
        prin_.Escreve(linha_, 0, prin_.IMP12cpp);
    }
    prin_.Finaliza();
}

// --- Header

void FormularioNFModeloII::cabecalho(const NotaEmLiberacao &nota)
{
    // Counted before anything prints: the page number and the last-page test below both depend on
    // it.
    ++pagina_;
    normal12();
    linha_ = cfg(nota, "L_SAIDA") + deslocamento_;
    const QString obsHeader = textoConfigNF(nota, "OBSHEADER");
    if (!obsHeader.isEmpty()) {
        // Kept as the form has always placed it: at L_ObsHeader without the page offset, and
        // every later element one line further down.
        prin_.Escreve(cfg(nota, "L_OBSHEADER"), cfg(nota, "L_OBSHEADER"), obsHeader);
        ++deslocamento_;
    }
    if (cfg(nota, "C_ENDFILIAL") != 0)
        prin_.Escreve(linha_, cfg(nota, "C_ENDFILIAL"),
                      txt(filial_, "ENDERECO") + u", "_s + txt(filial_, "NUMERO"));
    // Marks the outgoing or the incoming box. Any EST other than "S", blank included, marks
    // incoming.
    prin_.Escreve(linha_,
                  txt(nota.cfop, "EST") == u"S"_s ? cfg(nota, "C_SAIDA") : cfg(nota, "C_ENTRADA"),
                  u"X"_s);
    const QString numero = QString::number(nota.numero);
    if (simConfigNF(nota, "IMP_NONF")) {
        linha_ = cfg(nota, "LIN_NFCAB") + deslocamento_;
        // NF2X is both a switch and a column: when set, the number prints twice in normal width,
        // the second time at that column; at 0 it prints once, expanded.
        const int nf2x = cfg(nota, "NF2X");
        prin_.Escreve(linha_, 0, prin_.IMPNormal);
        prin_.Escreve(linha_, 0, nf2x != 0 ? prin_.IMPNormal : prin_.IMPExpande);
        prin_.Escreve(linha_, cfg(nota, "COL_NFCAB"), numero);
        if (nf2x != 0)
            prin_.Escreve(linha_, nf2x, numero);
        // Ends the expanded mode, which would otherwise widen the text that follows.
        prin_.Escreve(linha_, 0, prin_.IMPNormal);
    }
    if (cfg(nota, "L_VLRNF_2X") > 0) {
        linha_ = cfg(nota, "L_VLRNF_2X") + deslocamento_;
        prin_.Escreve(linha_, cfg(nota, "C_VLRNF_2X"), valorImpressaoNF(valorLanc(nota, "VR_NF")));
    }
    if (cfg(nota, "L_NF_NUMPAG") > 0) {
        linha_ = cfg(nota, "L_NF_NUMPAG") + deslocamento_;
        prin_.Escreve(linha_, cfg(nota, "C_NF_NUMPAG"),
                      FormatoTexto(QString::number(pagina_), 2) + u'/' +
                          FormatoTexto(QString::number(paginas_), 2));
    }
    dadosFilial(nota);
    destinatario(nota);
    // The fixed texts print either here or in rodape, depending on TXTCOMPRODAPE.
    if (textoConfigNF(nota, "TXTCOMPRODAPE") != u"S"_s)
        ImprimeTextosFixosNF(nota, linha_, deslocamento_, prin_);
    // With 25 items at 10 per form this holds only on the third header. It relies on itens opening
    // exactly paginas_ forms.
    if (pagina_ == paginas_)
        ultimaPagina(nota);
}

void FormularioNFModeloII::dadosFilial(const NotaEmLiberacao &nota)
{
    // Moves to a configured line of the current form. A block skipped by its test leaves linha_
    // where the previous one put it.
    const auto naLinha = [&](const char *l) { linha_ = cfg(nota, l) + deslocamento_; };
    if (cfg(nota, "L_CIDFILIAL") != 0) {
        naLinha("L_CIDFILIAL");
        prin_.Escreve(linha_, cfg(nota, "C_CIDFILIAL"), txt(filial_, "CIDADE"));
        prin_.Escreve(linha_, cfg(nota, "C_UFFILIAL"), txt(filial_, "UF"));
    }
    if (cfg(nota, "L_FONEFILIAL") != 0) {
        naLinha("L_FONEFILIAL");
        prin_.Escreve(linha_, cfg(nota, "C_FONEILIAL"), txt(filial_, "TELEFONES"));
        prin_.Escreve(linha_, cfg(nota, "C_CEPFILIAL"), txt(filial_, "CEP"));
    }
    // Filled only when the branch's CNPJ is placed; otherwise the C_IE_FIL field below prints
    // blank.
    QString ie;
    if (cfg(nota, "L_CNPJ_FIL") != 0) {
        naLinha("L_CNPJ_FIL");
        prin_.Escreve(linha_, cfg(nota, "C_CNPJ_FIL"), FormataCPFCNPJ(txt(filial_, "CNPJ")));
        ie = txt(filial_, "IE");
    }
    if (simConfigNF(nota, "IMPCOMPACT_CABEC_1"))
        prin_.Escreve(linha_, 0, prin_.IMP17cpp);
    naLinha("L_NAT_OP");
    const CFOPsNF cfops = RetornaCFOPsNF(*nota.db, nota.codLanc);
    prin_.Escreve(linha_, cfg(nota, "C_NAT_OP"), cfops.descricoes);
    prin_.Escreve(linha_, cfg(nota, "C_CFOP"), cfops.codigos);
    // The branch's IE_ST is printed only for recipients in MG.
    if (cfg(nota, "C_SUB_TRIB") != 0 && txt(nota.destinatario, "UF") == u"MG"_s)
        prin_.Escreve(linha_, cfg(nota, "C_SUB_TRIB"), txt(filial_, "IE_ST"));
    if (cfg(nota, "L_VECTO_2X") > 0) {
        naLinha("L_VECTO_2X");
        // The mode codes travel inside the text, so only this field is compact and the rest of the
        // line keeps its width.
        prin_.Escreve(linha_, cfg(nota, "C_VECTO_2X"),
                      prin_.IMPCompacta + dataImpressaoNF(nota.parcelas.value(0, u"DT_VENCTO"_s)) +
                          prin_.IMPNormal);
    }
    if (cfg(nota, "L_NOMECLI_2X") > 0) {
        naLinha("L_NOMECLI_2X");
        prin_.Escreve(linha_, cfg(nota, "C_NOMECLI_2X"),
                      prin_.IMPCompacta +
                          FormatoTexto(txt(nota.destinatario, "RAZAO_SOCIAL").left(15), -15) +
                          prin_.IMPNormal);
    }
    // Has no line of its own: it goes on the last one set above, L_NAT_OP or one of the two 2X
    // lines when they are placed.
    if (cfg(nota, "C_IE_FIL") != 0)
        prin_.Escreve(linha_, cfg(nota, "C_IE_FIL"), ie);
    normal12();
    // "C" prints the note here, on each form; "R" leaves it to the last form's footer; with
    // another value neither place prints it.
    if (textoConfigNF(nota, "POS_IMP_OBS") == u"C"_s) {
        naLinha("L_OBS");
        if (simConfigNF(nota, "IMPCOMPACT_RODAPE"))
            prin_.Escreve(linha_, 0, prin_.IMP17cpp);
        prin_.Escreve(linha_, cfg(nota, "C_OBS"), lanc(nota, "OBS"));
        normal12();
    }
}

void FormularioNFModeloII::destinatario(const NotaEmLiberacao &nota)
{
    const QVariantMap &d = nota.destinatario;
    linha_ = cfg(nota, "L_NOME") + deslocamento_;
    if (simConfigNF(nota, "IMPCOMPACT_CABEC_1"))
        prin_.Escreve(linha_, 0, prin_.IMP17cpp);
    prin_.Escreve(linha_, cfg(nota, "C_NOME"), txt(d, "RAZAO_SOCIAL"));
    prin_.Escreve(linha_, cfg(nota, "C_CNPJ"), txt(d, "CNPJ"));
    prin_.Escreve(linha_, cfg(nota, "C_DT_EMISSAO"), nota.emissao.toString(u"dd/MM/yy"_s));
    linha_ = cfg(nota, "L_END") + deslocamento_;
    const QString numero = txt(d, "NUMERO");
    prin_.Escreve(linha_, cfg(nota, "C_END"),
                  txt(d, "ENDERECO") + (numero.isEmpty() ? QString() : u","_s + numero));
    prin_.Escreve(linha_, cfg(nota, "C_BAIRRO"), txt(d, "BAIRRO"));
    prin_.Escreve(linha_, cfg(nota, "C_CEP"), txt(d, "CEP"));
    if (cfg(nota, "C_DT_SAIDA") != 0)
        prin_.Escreve(linha_, cfg(nota, "C_DT_SAIDA"), textoSaida(nota));
    linha_ = cfg(nota, "L_CIDADE") + deslocamento_;
    prin_.Escreve(linha_, cfg(nota, "C_CIDADE"), txt(nota.cidade, "DESCRICAO"));
    const int tamFone = cfg(nota, "TAM_FONE");
    // Cut and then padded to TAM_FONE, so the field keeps a constant width.
    prin_.Escreve(linha_, cfg(nota, "C_TELEFONE"),
                  FormatoTexto(txt(d, "TELEFONES").left(tamFone), -tamFone));
    prin_.Escreve(linha_, cfg(nota, "C_UF"), txt(d, "UF"));
    prin_.Escreve(linha_, cfg(nota, "C_IE"), txt(d, "IE"));
    // The departure time is left out when the recipient is a supplier.
    if (!nota.fornecedor)
        prin_.Escreve(linha_, cfg(nota, "C_HR_SAIDA"), lanc(nota, "HR_SAIDA"));
    // The header's fiscal texts would only advance the line: the footer prints them.
    normal12();
}

// Writes what belongs to the invoice as a whole, called by cabecalho only for the last form.
void FormularioNFModeloII::ultimaPagina(const NotaEmLiberacao &nota)
{
    const int lFatura = cfg(nota, "L_FATURA");
    if (lanc(nota, "RECEBER") == u"S"_s) {
        linha_ = lFatura + deslocamento_;
        const bool compacta = simConfigNF(nota, "FAT_COMPACT");
        const bool automatica = simConfigNF(nota, "IMPFATAUT");
        if (compacta)
            prin_.Escreve(linha_, 0, prin_.IMP17cpp);
        // Declared outside the loop because, with IMPFATAUT on, each instalment adds to these two
        // texts and they are written once afterwards. With it off, each instalment is printed
        // directly inside the loop.
        QString primeira, segunda;
        for (int n = 1; n <= nota.parcelas.size(); ++n) {
            if (automatica)
                MontaTextoTituloNF(nota, n, primeira, segunda);
            else
                ImprimeTituloNF(nota, n, linha_, prin_);
        }
        if (automatica && !primeira.isEmpty())
            prin_.Escreve(linha_, cfg(nota, "C_DTV_1"), primeira);
        if (automatica && !segunda.isEmpty())
            prin_.Escreve(linha_ + 1, cfg(nota, "C_DTV_2"), segunda);
        if (compacta)
            normal12();
    }
    if (cfg(nota, "L_CPG") != 0) {
        const QString cpg = nota.db
                                ->scalar(u"SELECT DESCRICAO FROM TCPG WHERE COD_EMP = ? AND"
                                         " COD_PAGTO = ?"_s,
                                         {nota.empresa, nota.lancamento.value(u"CPG"_s)})
                                .toString()
                                .trimmed();
        linha_ = cfg(nota, "L_CPG") + deslocamento_;
        prin_.Escreve(linha_, cfg(nota, "C_CPG"),
                      prin_.IMPCompacta + FormatoTexto(cpg.left(15), -15) + prin_.IMPNormal);
    }
    // The amount in words appears only on layouts whose invoice block sits above the items:
    // L_FATURA 20 with L_ITENS 30 prints it, L_FATURA 60 does not.
    if (lFatura < cfg(nota, "L_ITENS") && simConfigNF(nota, "VLR_EXT")) {
        linha_ = cfg(nota, "L_VLR_EXT") + deslocamento_;
        prin_.Escreve(linha_, cfg(nota, "C_VLR_EXT"),
                      ValorPorExtenso(valorLanc(nota, "VR_NF")).toUpper());
    }
}

// --- Items

void FormularioNFModeloII::itens(const NotaEmLiberacao &nota)
{
    db::Database &db = *nota.db;
    // Run again after every header, because deslocamento_ has changed by then. The mode codes go
    // on the line above the first item.
    const auto inicioItens = [&] {
        linha_ = cfg(nota, "L_ITENS") + deslocamento_;
        prin_.Escreve(linha_ - 1, 0, prin_.IMPNormal);
        prin_.Escreve(linha_ - 1, 0, prin_.IMP17cpp);
    };
    inicioItens();
    QSqlQuery q = db.exec(u"SELECT PRODUTO, QTD, VR_UNIT, VR_TOTAL, ICMS, SIT_TRIB, PERC_IPI,"
                          " VR_IPI, RED_BASE_ICMS, ST_ALIQ_ICMS_INTERNA FROM"
                          " NF_LANC_ITEM WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"
                          " ORDER BY ITEM"_s,
                          {nota.empresa, divisao(nota), nota.codLanc});
    // Read whole before the loop, which runs other queries for products, headers and footers.
    const db::RowSet itens = db::RowSet::fromQuery(q);
    const QString impCodProd = textoConfigNF(nota, "IMPCODPROD");
    const bool icmsTratamento = textoTratamentoNF(nota, "ICMS") == u"S"_s;
    // At least 1 here, since iniciaNota refuses a lower value; the remainder below would otherwise
    // divide by zero.
    const int porFormulario = cfg(nota, "TOTAL_IT");
    for (qsizetype i = 0; i < itens.size(); ++i) {
        // Values are taken by position in the SELECT above, from 0 for PRODUTO to 9 for
        // ST_ALIQ_ICMS_INTERNA.
        const QVariantList &it = itens.rows.at(i);
        const double qtd = it[1].toDouble();
        const ProdutoModeloII p = produtoDoItem(db, nota.empresa, it[0].toString().trimmed());
        // The internal code is the default. "COD.BARRAS" takes the bar code even when it is blank,
        // while "BARRAS+INT" falls back to the internal code.
        QString codigo = p.codProd;
        if (impCodProd == u"COD.BARRAS"_s ||
            (impCodProd == u"BARRAS+INT"_s && !p.codBarras.isEmpty()))
            codigo = p.codBarras;
        prin_.Escreve(linha_, cfg(nota, "C_PRODUTO"), FormatoTexto(codigo, -10));
        const double reducao = it[8].toDouble();
        // The reduction always occupies the first 7 positions of the description, blank when there
        // is none, so that descriptions line up between items.
        const QString textoReducao = reducao > 0 ? floatToText(reducao) + u'%' : QString();
        prin_.Escreve(
            linha_, cfg(nota, "C_DESCRICAO"),
            FormatoTexto(FormatoTexto(textoReducao.left(7), -7) + p.descricao.left(60), -35));
        if (cfg(nota, "C_NBM_SH") > 0)
            prin_.Escreve(linha_, cfg(nota, "C_NBM_SH"), FormatoTexto(p.nbm, -10));
        if (cfg(nota, "C_FATORCONV") > 0) {
            const QString caixas = embalagens(p, qtd);
            if (!caixas.isEmpty())
                prin_.Escreve(linha_, cfg(nota, "C_FATORCONV"), FormatoTexto(caixas, -35));
        }
        if (cfg(nota, "C_PESOPORPRODUTO") != 0)
            prin_.Escreve(linha_, cfg(nota, "C_PESOPORPRODUTO"),
                          fixoNoCampo(p.pesoLiq * qtd, 8, 3, "C_PESOPORPRODUTO"));
        if (icmsTratamento) {
            // The item's own situation wins over the product's. It prints with three digits: "41"
            // becomes "041", and a blank becomes "000".
            const QString st =
                !it[5].toString().trimmed().isEmpty() ? it[5].toString().trimmed() : p.sitTribut;
            prin_.Escreve(linha_, cfg(nota, "C_ST"),
                          st.isEmpty() ? u"000"_s : formatFloat(u"000"_s, st.toDouble()));
        }
        prin_.Escreve(linha_, cfg(nota, "C_UN"), p.unidade);
        prin_.Escreve(linha_, cfg(nota, "C_QTD"), fixoNoCampo(qtd, 8, 3, "C_QTD"));
        prin_.Escreve(linha_, cfg(nota, "C_VRU"), fixoNoCampo(it[2].toDouble(), 10, 2, "C_VRU"));
        prin_.Escreve(linha_, cfg(nota, "C_VRT"), fixoNoCampo(it[3].toDouble(), 10, 2, "C_VRT"));
        if (!simConfigNF(nota, "MICRO_EMP")) {
            // A nonzero internal rate replaces the item's ICMS rate: 18 here and 12 in ICMS prints
            // 18.
            const double interna = it[9].toDouble();
            prin_.Escreve(linha_, cfg(nota, "C_ICMS"),
                          formatFloat(u"#0"_s, interna != 0 ? interna : it[4].toDouble()));
        }
        // A null rate leaves the field blank, whereas a recorded zero prints as 0.
        if (cfg(nota, "C_PER_IPI_PROD") != 0 && !it[6].isNull())
            prin_.Escreve(linha_, cfg(nota, "C_PER_IPI_PROD"),
                          formatFloat(u"#0"_s, it[6].toDouble()));
        if (cfg(nota, "C_VR_IPI_PROD") != 0 && !it[7].isNull())
            prin_.Escreve(linha_, cfg(nota, "C_VR_IPI_PROD"),
                          fixoNoCampo(it[7].toDouble(), 10, 2, "C_VR_IPI_PROD"));
        ++linha_;
        // A full form closes with its footer and the next one opens with its header.
        if ((i + 1) % porFormulario == 0 && i + 1 < itens.size()) {
            // The footer must come first, since it moves deslocamento_ to the next form. The i + 1
            // < itens.size() test keeps a full last form from opening an empty one: 20 items at 10
            // break only after the tenth.
            rodape(nota, false);
            cabecalho(nota);
            inicioItens();
        }
    }
    // After the loop, so the note appears only on the last form.
    if (cfg(nota, "L_OBS_CORPONF") != 0) {
        linha_ = cfg(nota, "L_OBS_CORPONF") + deslocamento_;
        prin_.Escreve(linha_, cfg(nota, "C_OBS_CORPONF"), lanc(nota, "OBS_CORPONF"));
        ++linha_;
    }
}

// --- Footer

void FormularioNFModeloII::rodape(const NotaEmLiberacao &nota, bool final)
{
    // Four lines when the column is null; a recorded 0 is respected.
    const int depoisItens =
        nota.configuracao.value(u"N_LIN_APOS_IT"_s).isNull() ? 4 : cfg(nota, "N_LIN_APOS_IT");
    linha_ = cfg(nota, "L_BICMS") - depoisItens + deslocamento_;
    if (final) {
        ResumoICMSNF resumo = MontaResumoICMSNF(nota, avisos_);
        resumo.segunda += nota.textoTotalAuxiliar;
        prin_.Escreve(linha_, cfg(nota, "C_OBS_DESENHOIMPOSTOS"), resumo.primeira);
        prin_.Escreve(linha_ + 1, cfg(nota, "C_OBS_DESENHOIMPOSTOS"), resumo.segunda);
    }
    normal12();
    totais(nota, final);
    if (final)
        transporte(nota);
    linha_ = cfg(nota, "L_OBS") + deslocamento_;
    prin_.Escreve(linha_, 0, prin_.IMP15cpp);
    if (final && textoConfigNF(nota, "POS_IMP_OBS") == u"R"_s) {
        ImprimeTextosFiscaisNF(nota, linha_, prin_, avisos_);
        prin_.Escreve(linha_, cfg(nota, "C_OBS"), lanc(nota, "OBS"));
    }
    if (simConfigNF(nota, "TXTCOMPRODAPE"))
        ImprimeTextosFixosNF(nota, linha_, deslocamento_, prin_);
    if (cfg(nota, "L_VRICMS_ME") > 0) {
        linha_ = cfg(nota, "L_VRICMS_ME") + deslocamento_;
        prin_.Escreve(linha_, cfg(nota, "C_ALIQICMS_ME"),
                      formatFloat(u"#0"_s, valorLanc(nota, "ALIQ_ICMS_ME")));
        prin_.Escreve(linha_, cfg(nota, "C_VRICMS_ME"),
                      valorImpressaoNF(valorLanc(nota, "VR_ICMS_ME")));
    }
    if (simConfigNF(nota, "IMP_NONF")) {
        // With LIN_NFROD at 0 the number stays on the line last used.
        if (cfg(nota, "LIN_NFROD") != 0)
            linha_ = cfg(nota, "LIN_NFROD") + deslocamento_;
        prin_.Escreve(linha_, 0, prin_.IMP12cpp);
        prin_.Escreve(linha_, 0, prin_.IMPNormal);
        prin_.Escreve(linha_, 0, prin_.IMPExpande);
        if (cfg(nota, "COL_NFROD") != 0)
            prin_.Escreve(linha_, cfg(nota, "COL_NFROD"), QString::number(nota.numero));
        prin_.Escreve(linha_, 0, prin_.IMPNormal);
    }
    linhaRodape(nota, final);
    deslocamento_ += cfg(nota, "TAMANHO");
    normal12();
}

void FormularioNFModeloII::totais(const NotaEmLiberacao &nota, bool final)
{
    // With quandoPosto a total at column 0 is skipped; the others are written whatever their
    // column.
    const auto valor = [&](const char *coluna, const char *campo, bool quandoPosto) {
        const int c = cfg(nota, coluna);
        if (quandoPosto && c == 0)
            return;
        prin_.Escreve(linha_, c, final ? valorImpressaoNF(valorLanc(nota, campo)) : u"*******"_s);
    };
    linha_ = cfg(nota, "L_BICMS") + deslocamento_;
    if (simConfigNF(nota, "IMPCOMPACT_RODAPE"))
        prin_.Escreve(linha_, 0, prin_.IMP17cpp);
    valor("C_BICMS", "BASE_ICMS", true);
    valor("C_VRICMS", "VR_ICMS", true);
    valor("C_BICMSS", "B_ICMS_SUB", false);
    valor("C_VRICMSS", "VR_ICMS_SUB", false);
    valor("C_VRP", "VR_PRODUTOS", false);
    linha_ = cfg(nota, "L_FRETE") + deslocamento_;
    valor("C_FRETE", "VR_FRETE", false);
    valor("C_SEGURO", "VR_SEGURO", false);
    valor("C_IPI", "VR_IPI", false);
    valor("C_VRNF", "VR_NF", false);
}

// Called only for the last form. Carrier details come from its own record, while freight, volumes
// and weights come from the invoice; without a carrier record its fields print blank.
void FormularioNFModeloII::transporte(const NotaEmLiberacao &nota)
{
    const QVariantMap &t = nota.transportadora;
    linha_ = cfg(nota, "L_TRANSP") + deslocamento_;
    prin_.Escreve(linha_, cfg(nota, "C_TRANSP"), txt(t, "RAZAO_SOCIAL"));
    prin_.Escreve(linha_, cfg(nota, "C_FR_CONTA"), lanc(nota, "FRETE_CONTA"));
    prin_.Escreve(linha_, cfg(nota, "C_PLACA"), txt(t, "PLACA"));
    prin_.Escreve(linha_, cfg(nota, "C_UFT"), txt(t, "UF"));
    prin_.Escreve(linha_, cfg(nota, "C_CNPJT"), txt(t, "CNPJ"));
    linha_ = cfg(nota, "L_ENDT") + deslocamento_;
    prin_.Escreve(linha_, cfg(nota, "C_ENDT"), txt(t, "ENDERECO"));
    prin_.Escreve(linha_, cfg(nota, "C_CIDADET"), txt(t, "CIDADE"));
    prin_.Escreve(linha_, cfg(nota, "C_UFT1"), txt(t, "UF"));
    prin_.Escreve(linha_, cfg(nota, "C_IET"), txt(t, "IE"));
    linha_ = cfg(nota, "L_QTDT") + deslocamento_;
    prin_.Escreve(linha_, cfg(nota, "C_QTDT"), lanc(nota, "QTD"));
    prin_.Escreve(linha_, cfg(nota, "C_ESPECIE"), lanc(nota, "ESPECIE"));
    prin_.Escreve(linha_, cfg(nota, "C_MARCA"), lanc(nota, "MARCA"));
    prin_.Escreve(linha_, cfg(nota, "C_NUMERO"), lanc(nota, "NUMERO"));
    if (cfg(nota, "C_PBR") != 0)
        prin_.Escreve(linha_, cfg(nota, "C_PBR"), lanc(nota, "PESO_BRUTO"));
    if (cfg(nota, "C_PLIQ") != 0)
        prin_.Escreve(linha_, cfg(nota, "C_PLIQ"), lanc(nota, "PESO_LIQ"));
}

// One summary line at the bottom of each form. It shows the invoice total even on the forms where
// totais prints asterisks.
void FormularioNFModeloII::linhaRodape(const NotaEmLiberacao &nota, bool final)
{
    const QVariantMap &d = nota.destinatario;
    const QString codigo = nota.fornecedor ? txt(d, "COD_FORN") : txt(d, "COD_CLI");
    const QString fantasia = nota.fornecedor ? txt(d, "FANTASIA") : txt(d, "NOME_FANTASIA");
    // The last instalment once the last form listed them, the first before.
    const bool listou = final && lanc(nota, "RECEBER") == u"S"_s;
    // With three instalments the last form of a receivable invoice shows index 2, and the earlier
    // forms index 0.
    const qsizetype parcela = listou ? nota.parcelas.size() - 1 : 0;
    // The empty test also covers the index of -1 that the line above yields when there are no
    // instalments.
    const QString vencimento = nota.parcelas.isEmpty()
                                   ? QString()
                                   : dataImpressaoNF(nota.parcelas.value(parcela, u"DT_VENCTO"_s));
    linha_ = cfg(nota, "L_RODAPE") + deslocamento_;
    prin_.Escreve(linha_, 0, prin_.IMP15cpp);
    prin_.Escreve(linha_, cfg(nota, "C_OBS"),
                  codigo + u' ' + fantasia + u" - Valor:"_s +
                      valorImpressaoNF(valorLanc(nota, "VR_NF")) + u" - Emissao:"_s +
                      nota.emissao.toString(u"dd/MM/yy"_s) + u" - Vencimento:"_s + vencimento);
}

// Hands the form over as the general interface, owned by the caller. Nothing is opened until abre.
std::unique_ptr<FormularioNF> CriaFormularioModeloII(const report::RawDestination &destino,
                                                     int linhasPorPolegada)
{
    return std::make_unique<FormularioNFModeloII>(destino, linhasPorPolegada);
}

} // namespace tarvo::nfe
