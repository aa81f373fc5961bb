#include "taxbooks/integracao_contabil/gravador_integracao.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/records/record_builder.h"
#include "taxbooks/integracao_contabil/layouts_integracao.h"

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;
using records::RecordBuilder;

namespace {

const QString kZerosTerceiro = u"00000000000000"_s;
constexpr int kLinhasPorLote = 199;

QString texto(const db::RowSet &rows, qsizetype row, const QString &coluna)
{
    return rows.value(row, coluna).toString().trimmed();
}

QDate data(const db::RowSet &rows, qsizetype row, const QString &coluna)
{
    return db::toDate(rows.value(row, coluna));
}

// A "Right n fill 0" field that holds a number: refused rather than cut.
void poeNumero(RecordBuilder &b, const records::RecordLayout &layout, std::string_view campo,
               const QString &valor, int linha)
{
    const int largura = layout.field(campo).length;
    if (valor.size() > largura)
        throw Error(
            u"Linha %1 do arquivo, campo %2: o valor %3 não cabe em %4 posições."_s.arg(linha)
                .arg(QString::fromLatin1(campo.data(), qsizetype(campo.size())), valor)
                .arg(largura));
    b.text(campo, valor);
}

// A Zero n.d field of the layout (its width counts the separator).
void poeZero(RecordBuilder &b, const records::RecordLayout &layout, std::string_view campo,
             const QVariant &valor, int decimais, int linha)
{
    const QString nome = QString::fromLatin1(campo.data(), qsizetype(campo.size()));
    b.text(campo, FormataZero(valor, decimais, layout.field(campo).length, nome, linha));
}

// An amount in cents as digits, refused (never cut) when it needs more than its field.
void poeCentavos(RecordBuilder &b, const records::RecordLayout &layout, const QVariant &valor,
                 int linha)
{
    poeNumero(b, layout, "VALOR_LANCAMENTO", QString::number(EmCentavos(ValorIntegracao(valor))),
              linha);
}

QString dataTexto(const QDate &d, const QString &formato)
{
    return d.isValid() ? d.toString(formato) : QString();
}

} // namespace

void ArquivoIntegracao::adiciona(const QByteArray &registro)
{
    bytes_ += registro;
    bytes_ += "\r\n";
    ++linhas_;
}

void GravaLC1Prosoft(ArquivoIntegracao &arquivo, int sequencia, FonteSimples fonte,
                     const db::RowSet &rows, qsizetype row)
{
    const auto &layout = LayoutProsoftLC1();
    const int linha = arquivo.linhas() + 1;
    RecordBuilder b(layout);
    poeZero(b, layout, "SEQUENCIA", sequencia, 0, linha);
    b.text("DATA_ESCRITURACAO", dataTexto(data(rows, row, u"DATA_ESCRITURACAO"_s), u"ddMMyyyy"_s));
    const QString debito = texto(rows, row, u"CONTA_DEBITO_COD_ACESSO"_s);
    const QString credito = texto(rows, row, u"CONTA_CREDITO_COD_ACESSO"_s);
    const QString terceiro = texto(rows, row, u"CONTA_CREDITO_TERCEIRO"_s);
    // Receivables debit the bank; payables and expenses lead with the credited bank.
    const bool receber = fonte == FonteSimples::Receber;
    b.text("PRIMEIRA_CONTA", receber ? debito : credito);
    b.text("PRIMEIRO_TERCEIRO", receber ? kZerosTerceiro : terceiro);
    b.text("SEGUNDA_CONTA", receber ? credito : debito);
    b.text("SEGUNDO_TERCEIRO", receber ? terceiro : kZerosTerceiro);
    poeZero(b, layout, "VALOR_LANCAMENTO", ValorIntegracao(rows.value(row, u"VALOR_LANCAMENTO"_s)),
            2, linha);
    b.text("HISTORICO", texto(rows, row, u"HISTORICO"_s));
    b.text("INDICADOR_CONC_DEB", texto(rows, row, u"INDICADOR_CONC_DEB"_s));
    b.text("INDICADOR_CONC_CRED", texto(rows, row, u"INDICADOR_CONC_CRED"_s));
    arquivo.adiciona(b.record());
}

void GravaRegistroDataPlus(ArquivoIntegracao &arquivo, const db::RowSet &rows, qsizetype row)
{
    const auto &layout = LayoutDataPlus();
    const int linha = arquivo.linhas() + 1;
    RecordBuilder b(layout);
    b.text("DIA", dataTexto(data(rows, row, u"DATA_ESCRITURACAO"_s), u"dd"_s));
    poeCentavos(b, layout, rows.value(row, u"VALOR_LANCAMENTO"_s), linha);
    b.text("DOCUMENTO", texto(rows, row, u"DOCUMENTO"_s));
    b.text("HISTORICO", texto(rows, row, u"HISTORICO"_s));
    b.text("CONTA_DEBITO_COD_ACESSO", texto(rows, row, u"CONTA_DEBITO_COD_ACESSO"_s));
    b.text("CONTA_CREDITO_COD_ACESSO", texto(rows, row, u"CONTA_CREDITO_COD_ACESSO"_s));
    arquivo.adiciona(b.record());
}

void GravaRegistroProsis(ArquivoIntegracao &arquivo, FonteSimples fonte, const db::RowSet &rows,
                         qsizetype row, const QString &historicoPadrao)
{
    const auto &layout = LayoutProsis();
    const int linha = arquivo.linhas() + 1;
    RecordBuilder b(layout);
    const QDate d = data(rows, row, u"DATA_ESCRITURACAO"_s);
    b.text("DIA", dataTexto(d, u"dd"_s));
    b.text("MES", dataTexto(d, u"MM"_s));
    b.text("ANO", dataTexto(d, u"yyyy"_s));
    const QString debito = texto(rows, row, u"CONTA_DEBITO_COD_ACESSO"_s);
    const QString credito = texto(rows, row, u"CONTA_CREDITO_COD_ACESSO"_s);
    const bool receber = fonte == FonteSimples::Receber;
    b.text("PRIMEIRA_CONTA", receber ? debito : credito);
    b.text("SEGUNDA_CONTA", receber ? credito : debito);
    if (receber)
        b.text("HISTORICO_PADRAO", u"00998"_s);
    else
        poeZero(b, layout, "HISTORICO_PADRAO", historicoPadrao, 0, linha);
    b.text("DOCUMENTO", texto(rows, row, u"DOCUMENTO"_s));
    b.text("HISTORICO", texto(rows, row, u"HISTORICO"_s));
    const double valor = ValorIntegracao(rows.value(row, u"VALOR_LANCAMENTO"_s));
    poeZero(b, layout, "VALOR_LANCAMENTO", valor, 2, linha);
    poeZero(b, layout, "VALOR_LANCAMENTO_2", valor, 2, linha);
    arquivo.adiciona(b.record());
}

void GravaRegistroFolhamatic(ArquivoIntegracao &arquivo, const db::RowSet &rows, qsizetype row,
                             bool tipoLancPorTipoDoc)
{
    const auto &layout = LayoutFolhamatic();
    const int linha = arquivo.linhas() + 1;
    RecordBuilder b(layout);
    b.text("CONTA_DEBITO_COD_ACESSO", texto(rows, row, u"CONTA_DEBITO_COD_ACESSO"_s));
    b.text("CONTA_CREDITO_COD_ACESSO", texto(rows, row, u"CONTA_CREDITO_COD_ACESSO"_s));
    poeZero(b, layout, "COD_HISTORICO", rows.value(row, u"COD_HISTORICO"_s), 0, linha);
    poeCentavos(b, layout, rows.value(row, u"VALOR_LANCAMENTO"_s), linha);
    b.text("DATA_ESCRITURACAO",
           dataTexto(data(rows, row, u"DATA_ESCRITURACAO"_s), u"dd/MM/yyyy"_s));
    for (const char *campo :
         {"COMPLEMENTO_HISTORICO", "NOME_DIGITADOR", "TIPO_MOVIMENTO", "COD_CENTRO_CUSTO_DEBITO",
          "VALOR_LANC_CENTRO_CUSTO_DEBITO", "COD_CENTRO_CUSTO_CREDITO",
          "VALOR_LANC_CENTRO_CUSTO_CREDITO", "COD_PARTICIPANTE", "NUMERO_ARQUIVAMENTO"})
        b.text(campo, texto(rows, row, QString::fromLatin1(campo)));
    b.text("TIPO_LANC", tipoLancPorTipoDoc ? texto(rows, row, u"TIPODOC"_s).left(1)
                                           : texto(rows, row, u"TIPO_LANC"_s));
    arquivo.adiciona(b.record());
}

void GravaRegistroCucaFresca(ArquivoIntegracao &arquivo, const db::RowSet &rows, qsizetype row,
                             bool contraparteComoVeio)
{
    const auto &layout = LayoutCucaFresca();
    const int linha = arquivo.linhas() + 1;
    RecordBuilder b(layout);
    b.text("CNPJ_FIL", FormataCPFCNPJ(texto(rows, row, u"CNPJ_FIL"_s)));
    b.text("CONTRAPARTE", contraparteComoVeio ? texto(rows, row, u"CNPJ_DES"_s)
                                              : FormataCPFCNPJ(texto(rows, row, u"CNPJ_CLI"_s)));
    for (const char *campo : {"DT_DOC", "DT_VECTO", "DATA_PAGTO"})
        b.text(campo, dataTexto(data(rows, row, QString::fromLatin1(campo)), u"dd/MM/yyyy"_s));
    poeNumero(b, layout, "COD_TITULO", texto(rows, row, u"COD_TITULO"_s), linha);
    for (const char *campo : {"VALOR_A_BAIXAR", "VALOR_BAIXADO"})
        poeNumero(b, layout, campo,
                  FormataValorVirgula(rows.value(row, QString::fromLatin1(campo)), false), linha);
    for (const char *campo : {"JUROS", "DESCONTO"})
        poeNumero(b, layout, campo,
                  FormataValorVirgula(rows.value(row, QString::fromLatin1(campo)), true), linha);
    for (const char *campo :
         {"OPERACAO", "TIPO", "SERIE", "SUB_SERIE", "NUM_FINAL_DOC", "NUM_TITULO_PARCELA",
          "NUM_CONTA_PAGAMENTO", "CENTRO_CUSTO", "HISTORICO_CC", "NUM_CHEQ", "CORRECAO_MONETARIA",
          "DESPESAS_RECEITAS", "BASE_RETENCAO", "IRRF", "PIS", "COFINS", "CSLL", "COD_RECEITA"})
        b.text(campo, texto(rows, row, QString::fromLatin1(campo)));
    arquivo.adiciona(b.record());
}

void GravaRegistroContimatic(ArquivoIntegracao &arquivo, const db::RowSet &rows, qsizetype row)
{
    const auto &layout = LayoutContimatic();
    const int linha = arquivo.linhas() + 1;
    RecordBuilder b(layout);
    poeZero(b, layout, "TITULO", rows.value(row, u"TITULO"_s), 0, linha);
    b.text("DATA_ESCRITURACAO", dataTexto(data(rows, row, u"DATA_ESCRITURACAO"_s), u"dd/MM"_s));
    poeZero(b, layout, "CONTA_CREDITO", texto(rows, row, u"CONTA_CREDITO"_s), 0, linha);
    poeZero(b, layout, "CONTA_DEBITO", texto(rows, row, u"CONTA_DEBITO"_s), 0, linha);
    poeZero(b, layout, "VALOR_LANCAMENTO", ValorIntegracao(rows.value(row, u"VALOR_LANCAMENTO"_s)),
            2, linha);
    poeZero(b, layout, "COD_HIST_PADRAO", rows.value(row, u"COD_HIST_PADRAO"_s), 0, linha);
    b.text("HISTORICO_PADRAO", texto(rows, row, u"HISTORICO_PADRAO"_s));
    arquivo.adiciona(b.record());
}

void GravaCabecalhoLC1Prosoft(ArquivoIntegracao &arquivo, int sequencia, int qtdLinhas,
                              const QString &historico, const QDate &data)
{
    const auto &layout = LayoutProsoftCabecalho();
    const int linha = arquivo.linhas() + 1;
    RecordBuilder b(layout);
    poeNumero(b, layout, "SEQUENCIA", QString::number(sequencia), linha);
    b.text("DATA_ESCRITURACAO", dataTexto(data, u"ddMMyyyy"_s));
    b.text("HISTORICO", historico.trimmed());
    poeNumero(b, layout, "QTD_LINHAS", QString::number(qtdLinhas), linha);
    arquivo.adiciona(b.record());
}

void GravaLinhaLC2Prosoft(ArquivoIntegracao &arquivo, int sequencia, QChar debitoCredito,
                          const QString &terceiro, int linha, double valor, const QString &conta,
                          const QString &historico)
{
    const auto &layout = LayoutProsoftLC2();
    const int linhaArquivo = arquivo.linhas() + 1;
    RecordBuilder b(layout);
    poeZero(b, layout, "SEQUENCIA", sequencia, 0, linhaArquivo);
    poeNumero(b, layout, "LINHA", QString::number(linha), linhaArquivo);
    b.text("DEBITO_CREDITO", QString(debitoCredito));
    b.text("CONTA", conta.trimmed());
    b.text("TERCEIRO", terceiro.trimmed());
    poeZero(b, layout, "VALOR_LANCAMENTO", ValorIntegracao(valor), 2, linhaArquivo);
    b.text("HISTORICO", historico.trimmed());
    arquivo.adiciona(b.record());
}

namespace {

struct PapeisParte {
    QChar banco;          // the bank line's side
    QChar contrapartida;  // the counter-account lines' side
    QString contaBanco;   // header column
    QString contaDetalhe; // detail column
    QString historico;    // history column of both
};

PapeisParte papeis(ParteDobrada parte)
{
    if (parte == ParteDobrada::Receber)
        return {u'D', u'C', u"CONTA_DEBITO_COD_ACESSO"_s, u"CONTA_CREDITO_COD_ACESSO"_s,
                u"ORIGEM_LANC"_s};
    return {u'C', u'D', u"CONTA_CREDITO_COD_ACESSO"_s, u"CONTA_DEBITO_COD_ACESSO"_s,
            u"ORIG_LANC"_s};
}

} // namespace

int GravaLotesPartidaDobrada(ArquivoIntegracao &arquivo, int sequencia, ParteDobrada parte,
                             const db::RowSet &cabecalho, qsizetype row, const db::RowSet &detalhes)
{
    const PapeisParte p = papeis(parte);
    const QDate dia = data(cabecalho, row, u"DATA_ESCRITURACAO"_s);
    const QString historico = texto(cabecalho, row, p.historico);
    const QString contaBanco = texto(cabecalho, row, p.contaBanco);
    const qsizetype n = detalhes.size();
    // The batches follow the rows the search really returned; a header that counts others is
    // a fault of the source, not a file to send.
    if (cabecalho.value(row, u"QTD_CONTAS"_s).toLongLong() != n)
        throw Error(u"A liquidação do dia %1 (conta %2) informa %3 contas, mas a pesquisa "
                    "trouxe %4."_s
                        .arg(dia.toString(u"dd/MM/yyyy"_s), contaBanco,
                             cabecalho.value(row, u"QTD_CONTAS"_s).toString())
                        .arg(n));
    const qsizetype lotes = (n + kLinhasPorLote - 1) / kLinhasPorLote;
    for (qsizetype lote = 0; lote < lotes; ++lote) {
        const qsizetype primeiro = lote * kLinhasPorLote;
        const qsizetype fim = std::min(n, primeiro + kLinhasPorLote);
        GravaCabecalhoLC1Prosoft(arquivo, sequencia, int(fim - primeiro + 1), historico, dia);
        double valorBanco = 0;
        if (lotes == 1) {
            valorBanco = cabecalho.value(row, u"VALOR_LANCAMENTO"_s).toDouble();
        } else {
            for (qsizetype i = primeiro; i < fim; ++i)
                valorBanco +=
                    ArredondaValor(detalhes.value(i, u"VALOR_LANCAMENTO"_s).toDouble(), 2);
            valorBanco = ArredondaValor(valorBanco, 2);
        }
        GravaLinhaLC2Prosoft(arquivo, sequencia, p.banco, QString(), 1, valorBanco, contaBanco,
                             historico);
        for (qsizetype i = primeiro; i < fim; ++i)
            GravaLinhaLC2Prosoft(
                arquivo, sequencia, p.contrapartida, texto(detalhes, i, u"CNPJ"_s),
                int(i - primeiro + 2), detalhes.value(i, u"VALOR_LANCAMENTO"_s).toDouble(),
                texto(detalhes, i, p.contaDetalhe), texto(detalhes, i, p.historico));
        ++sequencia;
    }
    return sequencia;
}

} // namespace tarvo::taxbooks
