#include "logistics/regras/layouts_store_wms.h"

#include "framework/core/decimal_text.h"
#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/number_text.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace tarvo::logistics {

using records::TextKind;
using records::TextRecordLayout;

const TextRecordLayout &LayoutA01()
{
    static const TextRecordLayout layout(QStringLiteral("A01"), 954, {
        {"TIPOREGISTRO", 1, 2, TextKind::Text}, // 1
        {"DEPOSITANTE", 3, 15, TextKind::Text}, // 2
        {"CODIGOEMPRESA", 18, 15, TextKind::Text}, // 3
        {"CGCEMPRESA", 33, 15, TextKind::Text}, // 4
        {"NOMEEMPRESA", 48, 40, TextKind::Name}, // 5
        {"ENDERECOEMPRESA", 88, 40, TextKind::Name}, // 6
        {"BAIRROEMPRESA", 128, 25, TextKind::Name}, // 7
        {"MUNICIPIOEMPRESA", 153, 25, TextKind::Name}, // 8
        {"UFEMPRESA", 178, 2, TextKind::Text}, // 9
        {"CEPEMPRESA", 180, 9, TextKind::Text}, // 10
        {"INSCRICAOEMPRESA", 189, 15, TextKind::Text}, // 11
        {"TIPODOCUMENTO", 204, 5, TextKind::Text}, // 12
        {"SERIEDOCUMENTO", 209, 5, TextKind::Text}, // 13
        {"NUMERODOCUMENTO", 214, 10, TextKind::Text}, // 14
        {"", 224, 15, TextKind::Text}, // 15
        {"", 239, 10, TextKind::Text}, // 16
        {"", 249, 6, TextKind::Text, "9999"}, // 17
        {"", 255, 10, TextKind::Text}, // 18
        {"DATAEMISSAO", 265, 8, TextKind::DateDigits}, // 19
        {"VALORTOTALDOCUMENTO", 273, 20, TextKind::Number4}, // 20
        {"VALORTOTALPRODUTO", 293, 20, TextKind::Number4}, // 21
        {"", 313, 20, TextKind::Number4}, // 22
        {"", 333, 20, TextKind::Number4}, // 23
        {"", 353, 20, TextKind::Number4}, // 24
        {"", 373, 20, TextKind::Number4}, // 25
        {"", 393, 20, TextKind::Number4}, // 26
        {"", 413, 20, TextKind::Number4}, // 27
        {"", 433, 20, TextKind::Number4}, // 28
        {"", 453, 20, TextKind::Number4}, // 29
        {"", 473, 20, TextKind::Number4}, // 30
        {"", 493, 20, TextKind::Number4}, // 31
        {"", 513, 15, TextKind::Text}, // 32
        {"INFORMACAOADICIONAL1", 528, 25, TextKind::Name}, // 33
        {"DOCUMENTOSAIDA", 553, 25, TextKind::Text}, // 34
        {"", 578, 25, TextKind::Text}, // 35
        {"", 603, 15, TextKind::Text}, // 36
        {"", 618, 15, TextKind::Text}, // 37
        {"", 633, 15, TextKind::Text}, // 38
        {"", 648, 15, TextKind::Text}, // 39
        {"DATAMOVIMENTO", 663, 8, TextKind::DateDigits}, // 40
        {"PESOBRUTO", 671, 20, TextKind::Number4}, // 41
        {"PESOLIQUIDO", 691, 20, TextKind::Number4}, // 42
        {"", 711, 6, TextKind::Text}, // 43
        {"", 717, 5, TextKind::Text}, // 44
        {"", 722, 10, TextKind::Text}, // 45
        {"TIPOPESSOAEMPRESA", 732, 1, TextKind::Text}, // 46
        {"ESTADODOCUMENTO", 733, 10, TextKind::Text}, // 47
        {"", 743, 40, TextKind::Text}, // 48
        {"", 783, 20, TextKind::Text}, // 49
        {"", 803, 10, TextKind::Text}, // 50
        {"", 813, 10, TextKind::Text}, // 51
        {"", 823, 10, TextKind::Text}, // 52
        {"PLACAVEICULO", 833, 7, TextKind::Plate}, // 53
        {"", 840, 2, TextKind::Text}, // 54
        {"", 842, 44, TextKind::Text}, // 55
        {"", 886, 3, TextKind::Text}, // 56
        {"", 889, 14, TextKind::TextNoSlash}, // 57
        {"AGRUPADOR", 903, 25, TextKind::Text}, // 58
        {"", 928, 3, TextKind::Text}, // 59
        {"", 931, 14, TextKind::TextNoSlash}, // 60
        {"", 945, 10, TextKind::Text}, // 61

    });
    return layout;
}

const TextRecordLayout &LayoutA02()
{
    static const TextRecordLayout layout(QStringLiteral("A02"), 622, {
        {"TIPOREGISTRO", 1, 2, TextKind::Text}, // 1
        {"CODIGOEMPRESA", 3, 15, TextKind::Text}, // 2
        {"TIPODOCUMENTO", 18, 5, TextKind::Text}, // 3
        {"SERIEDOCUMENTO", 23, 5, TextKind::Text}, // 4
        {"NUMERODOCUMENTO", 28, 10, TextKind::Text}, // 5
        {"DEPOSITANTE", 38, 15, TextKind::Text}, // 6
        {"CODIGOPRODUTO", 53, 25, TextKind::Text}, // 7
        {"QUANTIDADE", 78, 20, TextKind::Number4}, // 8
        {"TIPOUC", 98, 5, TextKind::Text}, // 9
        {"FATORTIPOUC", 103, 20, TextKind::Number4}, // 10
        {"", 123, 20, TextKind::Number4}, // 11
        {"", 143, 20, TextKind::Number4}, // 12
        {"", 163, 20, TextKind::Text}, // 13
        {"", 183, 20, TextKind::Zeros}, // 14
        {"", 203, 10, TextKind::Text}, // 15
        {"", 213, 15, TextKind::Text}, // 16
        {"", 228, 5, TextKind::Text}, // 17
        {"SEQUENCIAITEM", 233, 3, TextKind::Text}, // 18
        {"", 236, 25, TextKind::Text}, // 19
        {"", 261, 25, TextKind::Text}, // 20
        {"", 286, 25, TextKind::Text}, // 21
        {"", 311, 6, TextKind::Text, "9999"}, // 22
        {"", 317, 6, TextKind::Text}, // 23
        {"", 323, 10, TextKind::Text}, // 24
        {"", 333, 10, TextKind::Text}, // 25
        {"", 343, 20, TextKind::Text}, // 26
        {"", 363, 20, TextKind::Text}, // 27
        {"", 383, 15, TextKind::Text}, // 28
        {"", 398, 25, TextKind::Text}, // 29
        {"PESOBRUTO", 423, 20, TextKind::Number4}, // 30
        {"PESOLIQUIDO", 443, 20, TextKind::Number4}, // 31
        {"", 463, 20, TextKind::ZerosNoComma}, // 32
        {"", 483, 20, TextKind::Zeros}, // 33
        {"", 503, 20, TextKind::ZerosNoComma}, // 34
        {"", 523, 20, TextKind::Zeros}, // 35
        {"VALORUNITARIO", 543, 20, TextKind::Number6}, // 36
        {"VALORDESCONTO", 563, 20, TextKind::Number6}, // 37
        {"", 583, 20, TextKind::Number6}, // 38
        {"", 603, 10, TextKind::Text}, // 39
        {"", 613, 10, TextKind::Text}, // 40

    });
    return layout;
}

const TextRecordLayout &LayoutA04()
{
    static const TextRecordLayout layout(QStringLiteral("A04"), 63, {
        {"TIPOREGISTRO", 1, 2, TextKind::Text},
        {"DEPOSITANTE", 3, 15, TextKind::Text},
        {"CODIGOGRUPO", 18, 6, TextKind::Text},
        {"DESCRICAOGRUPO", 24, 40, TextKind::Name},
    });
    return layout;
}

const TextRecordLayout &LayoutA05()
{
    static const TextRecordLayout layout(QStringLiteral("A05"), 693, {
        {"TIPOREGISTRO", 1, 2, TextKind::Text}, // 1
        {"DEPOSITANTE", 3, 15, TextKind::Text}, // 2
        {"CODIGOPRODUTO", 18, 25, TextKind::Text}, // 3
        {"DESCRICAOPRODUTO", 43, 40, TextKind::Name}, // 4
        {"TIPOPRODUTO", 83, 40, TextKind::Text}, // 5
        {"MODELOPRODUTO", 123, 15, TextKind::Text}, // 6
        {"CODIGOGRUPO", 138, 6, TextKind::Text}, // 7
        {"", 144, 10, TextKind::Text}, // 8
        {"", 154, 20, TextKind::Zeros}, // 9
        {"", 174, 20, TextKind::Zeros}, // 10
        {"", 194, 20, TextKind::Zeros}, // 11
        {"PESOLIQUIDOPRODUTO", 214, 20, TextKind::Number4}, // 12
        {"PESOBRUTOPRODUTO", 234, 20, TextKind::Number4}, // 13
        {"", 254, 100, TextKind::Text}, // 14
        {"", 354, 10, TextKind::ZerosAfter}, // 15
        {"UNIDADECONDICIONAMENTO", 364, 5, TextKind::Text}, // 16
        {"", 369, 20, TextKind::Number4, "1"}, // 17
        {"", 389, 25, TextKind::Text}, // 18
        {"", 414, 15, TextKind::Text}, // 19
        {"", 429, 25, TextKind::Text}, // 20
        {"", 454, 25, TextKind::Text}, // 21
        {"", 479, 25, TextKind::Text}, // 22
        {"", 504, 25, TextKind::Text}, // 23
        {"", 529, 25, TextKind::Text}, // 24
        {"", 554, 80, TextKind::Text}, // 25
        {"", 634, 15, TextKind::Text}, // 26
        {"", 649, 15, TextKind::Text}, // 27
        {"CODIGONCM", 664, 15, TextKind::Text}, // 28
        {"", 679, 10, TextKind::Text}, // 29
        {"", 689, 3, TextKind::Text, "00"}, // 30
        {"", 692, 1, TextKind::Text, "0"}, // 31
        {"", 693, 1, TextKind::Text, "0"}, // 32

    });
    return layout;
}

const TextRecordLayout &LayoutA06()
{
    static const TextRecordLayout layout(QStringLiteral("A06"), 267, {
        {"", 1, 2, TextKind::Text, "07"}, // 1
        {"DEPOSITANTE", 3, 15, TextKind::Text}, // 2
        {"CODIGOPRODUTO", 18, 25, TextKind::Text}, // 3
        {"FATORUN", 43, 5, TextKind::Text}, // 4
        {"DESCRICAO_FATORUN", 48, 20, TextKind::Name}, // 5
        {"FATOR", 68, 20, TextKind::Number4}, // 6
        {"", 88, 20, TextKind::Zeros}, // 7
        {"", 108, 20, TextKind::Zeros}, // 8
        {"", 128, 20, TextKind::Zeros}, // 9
        {"PESOLIQUIDOPRODUTO", 148, 20, TextKind::Number4}, // 10
        {"PESOBRUTOPRODUTO", 168, 20, TextKind::Number4}, // 11
        {"", 188, 10, TextKind::Zeros, "0000000001"}, // 12
        {"", 198, 15, TextKind::Text}, // 13
        {"", 213, 15, TextKind::Text}, // 14
        {"", 228, 15, TextKind::Text}, // 15
        {"", 243, 15, TextKind::Text}, // 16
        {"CODIGOGRUPO", 258, 10, TextKind::Text}, // 17
    });
    return layout;
}

namespace {

void grava(QByteArray &arquivo, const TextRecordLayout &layout, const QStringList &valores)
{
    arquivo += layout.write(valores);
    arquivo += "\r\n";
}

} // namespace

void GravaRegistro(QByteArray &arquivo, const TextRecordLayout &layout,
                   const records::TextValues &valores)
{
    arquivo += layout.writeNamed(valores);
    arquivo += "\r\n";
}

void GravaRegistroA01(QByteArray &arquivo, const QStringList &valores)
{
    grava(arquivo, LayoutA01(), valores);
}
void GravaRegistroA02(QByteArray &arquivo, const QStringList &valores)
{
    grava(arquivo, LayoutA02(), valores);
}
void GravaRegistroA04(QByteArray &arquivo, const QStringList &valores)
{
    grava(arquivo, LayoutA04(), valores);
}
void GravaRegistroA05(QByteArray &arquivo, const QStringList &valores)
{
    grava(arquivo, LayoutA05(), valores);
}
void GravaRegistroA06(QByteArray &arquivo, const QStringList &valores)
{
    grava(arquivo, LayoutA06(), valores);
}

QString TextoCampoStore(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return PontoParaVirgula(shortestDecimalText(valor.toDouble()));
    default:
        return valor.toString();
    }
}

QString TextoDataStore(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    if (valor.typeId() == QMetaType::QDate)
        return TextoCampoStore(valor);
    const QDateTime dt = valor.typeId() == QMetaType::QString
                             ? QDateTime::fromString(valor.toString(), Qt::ISODate)
                             : valor.toDateTime();
    if (dt.isValid())
        return TextoCampoStore(dt);
    const QDate d = QDate::fromString(valor.toString(), Qt::ISODate);
    return d.isValid() ? TextoCampoStore(d) : QString();
}

QString CarimboArquivoStore(const QDateTime &servidor)
{
    return servidor.toString(QStringLiteral("yyyyMMddhhmmss"));
}

QString NomeArquivoStore(const QString &prefixo, const QString &carimbo, qint64 contador)
{
    // A counter past 9999 keeps its first four digits, as the warehouse's names expect.
    const QString numero = QString::number(contador).rightJustified(4, QLatin1Char('0')).left(4);
    return prefixo + carimbo + QLatin1Char('_') + numero + QStringLiteral(".txt");
}

QString NumeroDocumentoSaida(const QVariant &seqEntrega, const QVariant &pedido)
{
    return CompletaZeros(seqEntrega.isNull() ? QVariant(0) : seqEntrega, 3, 0)
           + pedido.toString().trimmed();
}

bool ConfirmacaoCabecalho(const QString &tipo)
{
    return tipo == QLatin1String("01") || tipo == QLatin1String("03");
}

bool ConfirmacaoItem(const QString &tipo)
{
    return tipo == QLatin1String("02") || tipo == QLatin1String("04");
}

namespace {

// A confirmation line and how its texts are decoded (positions are bytes either way).
struct Linha {
    const QByteArray &bytes;
    records::TextEncoding encoding;
};

[[noreturn]] void falha(const QString &texto, const char *campo)
{
    throw Error(QStringLiteral("'%1' não é um valor válido para %2.")
                    .arg(texto, QString::fromLatin1(campo)));
}

QString at(const Linha &linha, int inicio, int fim, const char *campo = nullptr)
{
    if (linha.encoding == records::TextEncoding::Cp1252)
        return records::textAt(linha.bytes, inicio, fim - inicio + 1);
    if (inicio < 1 || inicio > linha.bytes.size())
        return {};
    const QByteArray bytes = linha.bytes.mid(inicio - 1, fim - inicio + 1);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8(bytes);
    if (utf8.hasError())
        throw Error(QStringLiteral("%1 (posições %2 a %3) corta um caractere UTF-8.")
                        .arg(QString::fromLatin1(campo ? campo : "O campo"))
                        .arg(inicio)
                        .arg(fim));
    return texto;
}

qint64 inteiro(const Linha &linha, int inicio, int fim, const char *campo)
{
    const QString texto = at(linha, inicio, fim, campo).trimmed();
    if (texto.isEmpty())
        return 0;
    bool ok = false;
    const qint64 valor = texto.toLongLong(&ok);
    if (!ok)
        falha(texto, campo);
    return valor;
}

// Integer digits, a decimal comma and the decimal digits, read as Brazilian number text. No
// quantity, weight or value of a confirmation is below zero: a sign is refused.
double numero(const Linha &linha, int inicio, int meio, int fim, const char *campo)
{
    const QString inteiros = at(linha, inicio, meio - 1, campo);
    const QString decimais = at(linha, meio, fim, campo);
    static const QRegularExpression digitos(QStringLiteral("^\\s*\\d+\\s*$"));
    static const QRegularExpression fracao(QStringLiteral("^\\d+$"));
    const QString texto = inteiros + QLatin1Char(',') + decimais;
    if (!digitos.match(inteiros).hasMatch() || !fracao.match(decimais).hasMatch())
        falha(texto, campo);
    return TextoParaValor(texto.trimmed());
}

QDate data(const Linha &linha, int inicio, const char *campo)
{
    const QString texto = at(linha, inicio, inicio + 1, campo) + QLatin1Char('/')
                          + at(linha, inicio + 2, inicio + 3, campo) + QLatin1Char('/')
                          + at(linha, inicio + 4, inicio + 7, campo);
    const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        falha(texto, campo);
    return d;
}

} // namespace

RegistroConfirmacao LeRegistroConfirmacao(const QByteArray &bytes, records::TextEncoding encoding)
{
    const Linha linha{bytes, encoding};
    RegistroConfirmacao r;
    r.tipo = at(linha, 1, 2, "TIPOREGISTRO");
    if (ConfirmacaoCabecalho(r.tipo)) {
        r.codigoEmpresa = inteiro(linha, 18, 32, "CODIGOEMPRESA");
        r.tipoDocumento = at(linha, 204, 208, "TIPODOCUMENTO");
        r.serieDocumento = at(linha, 209, 213, "SERIEDOCUMENTO");
        // The outbound number follows the three digits of the delivery sequence.
        r.numeroDocumento = r.tipo == QLatin1String("01")
                                ? inteiro(linha, 214, 223, "NUMERODOCUMENTO")
                                : inteiro(linha, 217, 223, "NUMERODOCUMENTO");
        r.dataEmissao = data(linha, 265, "DATAEMISSAO");
        r.valorTotalDocumento = numero(linha, 273, 289, 292, "VALORTOTALDOCUMENTO");
        r.valorTotalProduto = numero(linha, 293, 309, 312, "VALORTOTALPRODUTO");
        r.dataMovimento = data(linha, 663, "DATAMOVIMENTO");
        r.pesoBruto = numero(linha, 671, 687, 690, "PESOBRUTO");
        r.pesoLiquido = numero(linha, 691, 707, 710, "PESOLIQUIDO");
        r.tipoPessoaEmpresa = at(linha, 732, 732, "TIPOPESSOAEMPRESA");
        r.estadoDocumento = inteiro(linha, 733, 742, "ESTADODOCUMENTO");
        r.informacaoAdicional1 = at(linha, 528, 529, "INFORMACAOADICIONAL1");
    } else if (ConfirmacaoItem(r.tipo)) {
        r.tipoDocumento = at(linha, 18, 22, "TIPODOCUMENTO");
        r.serieDocumento = at(linha, 23, 27, "SERIEDOCUMENTO");
        r.codigoProduto = at(linha, 53, 77, "CODIGOPRODUTO");
        r.quantidade = numero(linha, 78, 94, 97, "QUANTIDADE");
        r.tipoUC = at(linha, 98, 102, "TIPOUC");
        r.fatorTipoUC = numero(linha, 103, 119, 122, "FATORTIPOUC");
        r.sequenciaItem = inteiro(linha, 233, 235, "SEQUENCIAITEM");
        r.pesoBruto = numero(linha, 423, 439, 442, "PESOBRUTO");
        r.pesoLiquido = numero(linha, 443, 459, 462, "PESOLIQUIDO");
        r.valorUnitario = numero(linha, 543, 557, 562, "VALORUNITARIO");
        r.valorDesconto = numero(linha, 563, 577, 582, "VALORDESCONTO");
    }
    return r;
}

} // namespace tarvo::logistics
