#include "taxbooks/integracao_contabil/layouts_integracao.h"

#include "framework/core/decimal_text.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;
using records::alpha;
using records::blanks;
using records::fixed;
using records::numeric;
using records::RecordLayout;

namespace {

// "Right n fill 0": the trimmed value right-aligned, zero-filled.
constexpr records::FieldSpec zeroFilled(std::string_view name, int start, int length)
{
    return alpha(name, start, length).right().zeros();
}

} // namespace

const RecordLayout &LayoutProsoftLC1()
{
    static const RecordLayout layout(u"Prosoft LC1"_s, 448,
                                     {fixed(1, 3, "LC1"),
                                      zeroFilled("SEQUENCIA", 4, 5),
                                      blanks(9, 3),
                                      fixed(12, 1, "1"),
                                      alpha("DATA_ESCRITURACAO", 13, 8),
                                      blanks(21, 10),
                                      blanks(31, 5),
                                      blanks(36, 30),
                                      blanks(66, 3),
                                      zeroFilled("PRIMEIRA_CONTA", 69, 5),
                                      alpha("PRIMEIRO_TERCEIRO", 74, 14),
                                      blanks(88, 5),
                                      zeroFilled("SEGUNDA_CONTA", 93, 5),
                                      alpha("SEGUNDO_TERCEIRO", 98, 14),
                                      blanks(112, 5),
                                      zeroFilled("VALOR_LANCAMENTO", 117, 16),
                                      alpha("HISTORICO", 133, 240),
                                      alpha("INDICADOR_CONC_DEB", 373, 1),
                                      alpha("INDICADOR_CONC_CRED", 374, 1),
                                      blanks(375, 74)});
    return layout;
}

const RecordLayout &LayoutProsoftCabecalho()
{
    static const RecordLayout layout(
        u"Prosoft cabeçalho LC1"_s, 448,
        {fixed(1, 3, "LC1"), zeroFilled("SEQUENCIA", 4, 5), blanks(9, 3), fixed(12, 1, "2"),
         alpha("DATA_ESCRITURACAO", 13, 8), blanks(21, 10), fixed(31, 5, "00000"),
         alpha("HISTORICO", 36, 30), zeroFilled("QTD_LINHAS", 66, 3), blanks(69, 380)});
    return layout;
}

const RecordLayout &LayoutProsoftLC2()
{
    static const RecordLayout layout(u"Prosoft LC2"_s, 293,
                                     {fixed(1, 3, "LC2"), zeroFilled("SEQUENCIA", 4, 5),
                                      zeroFilled("LINHA", 9, 3), alpha("DEBITO_CREDITO", 12, 1),
                                      alpha("CONTA", 13, 5).right(), alpha("TERCEIRO", 18, 14),
                                      blanks(32, 5), zeroFilled("VALOR_LANCAMENTO", 37, 16),
                                      alpha("HISTORICO", 53, 240), blanks(293, 1)});
    return layout;
}

const RecordLayout &LayoutDataPlus()
{
    static const RecordLayout layout(u"DataPlus"_s, 146,
                                     {blanks(1, 45), alpha("DIA", 46, 2),
                                      numeric("VALOR_LANCAMENTO", 48, 18),
                                      zeroFilled("DOCUMENTO", 66, 8), alpha("HISTORICO", 74, 60),
                                      zeroFilled("CONTA_DEBITO_COD_ACESSO", 134, 8),
                                      zeroFilled("CONTA_CREDITO_COD_ACESSO", 142, 5)});
    return layout;
}

const RecordLayout &LayoutProsis()
{
    static const RecordLayout layout(
        u"Prosis"_s, 333,
        {alpha("DIA", 1, 2), alpha("MES", 3, 2), alpha("ANO", 5, 4), alpha("PRIMEIRA_CONTA", 9, 20),
         alpha("SEGUNDA_CONTA", 29, 20), zeroFilled("HISTORICO_PADRAO", 49, 5),
         alpha("DOCUMENTO", 54, 20), alpha("HISTORICO", 74, 200),
         zeroFilled("VALOR_LANCAMENTO", 274, 15), zeroFilled("VALOR_LANCAMENTO_2", 289, 15),
         blanks(304, 30)});
    return layout;
}

const RecordLayout &LayoutFolhamatic()
{
    static const RecordLayout layout(
        u"Folhamatic"_s, 342,
        {blanks(1, 5), alpha("CONTA_DEBITO_COD_ACESSO", 6, 18),
         alpha("CONTA_CREDITO_COD_ACESSO", 24, 18), zeroFilled("COD_HISTORICO", 42, 4),
         blanks(46, 1), numeric("VALOR_LANCAMENTO", 47, 12), alpha("DATA_ESCRITURACAO", 59, 10),
         blanks(69, 6), alpha("COMPLEMENTO_HISTORICO", 75, 143), alpha("NOME_DIGITADOR", 218, 20),
         alpha("TIPO_MOVIMENTO", 238, 20), alpha("COD_CENTRO_CUSTO_DEBITO", 258, 20),
         // zero-filled on the right, as the outside system reads it
         alpha("VALOR_LANC_CENTRO_CUSTO_DEBITO", 278, 15).zeros(),
         alpha("COD_CENTRO_CUSTO_CREDITO", 293, 20),
         zeroFilled("VALOR_LANC_CENTRO_CUSTO_CREDITO", 313, 15), alpha("TIPO_LANC", 328, 1),
         alpha("COD_PARTICIPANTE", 329, 4), alpha("NUMERO_ARQUIVAMENTO", 333, 10)});
    return layout;
}

const RecordLayout &LayoutCucaFresca()
{
    static const RecordLayout layout(u"Cuca Fresca"_s, 294,
                                     {alpha("CNPJ_FIL", 1, 18),
                                      alpha("OPERACAO", 19, 1),
                                      alpha("DT_DOC", 20, 10),
                                      alpha("TIPO", 30, 5),
                                      alpha("SERIE", 35, 3),
                                      alpha("SUB_SERIE", 38, 2),
                                      zeroFilled("COD_TITULO", 40, 9),
                                      alpha("NUM_FINAL_DOC", 49, 9),
                                      alpha("CONTRAPARTE", 58, 18),
                                      alpha("NUM_TITULO_PARCELA", 76, 21),
                                      alpha("DT_VECTO", 97, 10),
                                      zeroFilled("VALOR_A_BAIXAR", 107, 13),
                                      alpha("NUM_CONTA_PAGAMENTO", 120, 9),
                                      alpha("CENTRO_CUSTO", 129, 4),
                                      alpha("HISTORICO_CC", 133, 3),
                                      alpha("NUM_CHEQ", 136, 15),
                                      alpha("DATA_PAGTO", 151, 10),
                                      zeroFilled("VALOR_BAIXADO", 161, 13),
                                      zeroFilled("JUROS", 174, 13),
                                      zeroFilled("DESCONTO", 187, 13),
                                      alpha("CORRECAO_MONETARIA", 200, 13),
                                      alpha("DESPESAS_RECEITAS", 213, 13),
                                      alpha("BASE_RETENCAO", 226, 13),
                                      alpha("IRRF", 239, 13),
                                      alpha("PIS", 252, 13),
                                      alpha("COFINS", 265, 13),
                                      alpha("CSLL", 278, 13),
                                      alpha("COD_RECEITA", 291, 4)});
    return layout;
}

const RecordLayout &LayoutContimatic()
{
    static const RecordLayout layout(
        u"Contimatic"_s, 332,
        {zeroFilled("TITULO", 1, 7), alpha("DATA_ESCRITURACAO", 8, 5),
         zeroFilled("CONTA_CREDITO", 13, 7), zeroFilled("CONTA_DEBITO", 20, 7),
         zeroFilled("VALOR_LANCAMENTO", 27, 17), zeroFilled("COD_HIST_PADRAO", 44, 5),
         alpha("HISTORICO_PADRAO", 49, 200), blanks(249, 84)});
    return layout;
}

double ValorIntegracao(const QVariant &value)
{
    const double v = ArredondaValor(value.toDouble(), 2);
    return v < 0 ? 0.0 : v;
}

QString FormataZero(const QVariant &value, int decimais, int largura, const QString &campo,
                    int linha)
{
    double v = 0;
    const QString texto = value.toString().trimmed();
    const int tipo = value.typeId();
    if (tipo == QMetaType::Double || tipo == QMetaType::Int || tipo == QMetaType::LongLong ||
        tipo == QMetaType::UInt || tipo == QMetaType::ULongLong || tipo == QMetaType::Float)
        v = value.toDouble();
    else if (!texto.isEmpty() && !parseDecimal(texto, v))
        throw Error(
            u"Linha %1 do arquivo, campo %2: o valor \"%3\" não é um número."_s.arg(linha).arg(
                campo, texto));
    v = ArredondaValor(v, decimais);
    if (v < 0)
        v = 0;
    // QString::number is locale-free: "." whatever the workstation's settings
    const QString numero = QString::number(v, 'f', decimais);
    if (numero.size() > largura)
        throw Error(
            u"Linha %1 do arquivo, campo %2: o valor %3 não cabe em %4 posições."_s.arg(linha)
                .arg(campo, numero)
                .arg(largura));
    return numero;
}

QString FormataValorVirgula(const QVariant &value, bool agrupa)
{
    const QString numero = QString::number(ValorIntegracao(value), 'f', 2);
    QString inteiro = numero.left(numero.size() - 3);
    if (agrupa)
        for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
            inteiro.insert(i, u'.');
    return inteiro + u',' + numero.right(2);
}

} // namespace tarvo::taxbooks
