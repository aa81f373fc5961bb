#include "barcode/gs1.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <cmath>

namespace tarvo::barcode {

namespace {

bool soDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The characters GS1 allows in alphanumeric data (its set 82): what a reader gives back as
// it was printed.
bool caracteresGs1(const QString &texto)
{
    static const QString outros = QStringLiteral("!\"%&'()*+,-./:;<=>?_");
    for (const QChar c : texto) {
        const bool letraOuDigito = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                                   (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                                   (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        if (!letraOuDigito && !outros.contains(c))
            return false;
    }
    return true;
}

Error recusa(const QString &ai, const QString &motivo)
{
    return Error(QStringLiteral("Dado inválido para o identificador GS1 (%1): %2.").arg(ai, motivo));
}

const QString contadorSscc = QStringLiteral("SSCC");

} // namespace

int DigitoVerificadorGs1(const QString &digitos)
{
    if (!soDigitos(digitos))
        throw Error(QStringLiteral("'%1' não é um número GS1: só dígitos são aceitos.").arg(digitos));
    int soma = 0;
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        const int d = digitos.at(digitos.size() - 1 - i).digitValue();
        soma += (i % 2 == 0) ? 3 * d : d;
    }
    return (10 - soma % 10) % 10;
}

QString MontaSscc(int extensao, const QString &prefixo, qint64 serial)
{
    if (extensao < 0 || extensao > 9)
        throw recusa(QStringLiteral("00"), QStringLiteral("o dígito de extensão vai de 0 a 9"));
    if (!soDigitos(prefixo) || prefixo.size() < 6 || prefixo.size() > 12)
        throw recusa(QStringLiteral("00"),
                     QStringLiteral("o prefixo de empresa GS1 '%1' deve ter de 6 a 12 dígitos")
                         .arg(prefixo));
    const int largura = 16 - static_cast<int>(prefixo.size());
    const QString referencia = QString::number(serial).rightJustified(largura, QLatin1Char('0'));
    if (serial < 0 || referencia.size() > largura)
        throw recusa(QStringLiteral("00"),
                     QStringLiteral("a referência serial %1 não cabe em %2 dígitos")
                         .arg(serial)
                         .arg(largura));
    const QString semDigito = QString::number(extensao) + prefixo + referencia;
    return semDigito + QString::number(DigitoVerificadorGs1(semDigito));
}

QString ProximoSscc(db::Database &db, int empresa, const QString &prefixo)
{
    const qint64 contagem = db::nextCounterValue(db, contadorSscc, QString::number(empresa));
    const int largura = 16 - static_cast<int>(prefixo.trimmed().size());
    const qint64 capacidade =
        largura > 0 && largura < 16 ? static_cast<qint64>(std::pow(10.0, largura)) : 0;
    if (capacidade <= 0 || contagem / capacidade > 9)
        throw Error(QStringLiteral("Não há mais códigos SSCC livres para o prefixo GS1 %1.")
                        .arg(prefixo));
    return MontaSscc(static_cast<int>(contagem / capacidade), prefixo.trimmed(),
                     contagem % capacidade);
}

ElementoGs1 Gs1Sscc(const QString &sscc)
{
    if (!soDigitos(sscc) || sscc.size() != 18)
        throw recusa(QStringLiteral("00"), QStringLiteral("o SSCC tem 18 dígitos"));
    if (DigitoVerificadorGs1(sscc.left(17)) != sscc.at(17).digitValue())
        throw recusa(QStringLiteral("00"), QStringLiteral("o dígito verificador não confere"));
    return {QStringLiteral("00"), sscc};
}

ElementoGs1 Gs1Gtin(const QString &gtin)
{
    const QString t = gtin.trimmed();
    if (!soDigitos(t) || !(t.size() == 8 || t.size() == 12 || t.size() == 13 || t.size() == 14))
        throw recusa(QStringLiteral("01"), QStringLiteral("o GTIN '%1' deve ter 8, 12, 13 ou 14 "
                                                          "dígitos")
                                               .arg(t));
    if (DigitoVerificadorGs1(t.left(t.size() - 1)) != t.back().digitValue())
        throw recusa(QStringLiteral("01"),
                     QStringLiteral("o dígito verificador do GTIN '%1' não confere").arg(t));
    return {QStringLiteral("01"), t.rightJustified(14, QLatin1Char('0'))};
}

ElementoGs1 Gs1Lote(const QString &lote)
{
    const QString t = lote.trimmed();
    if (t.isEmpty() || t.size() > 20 || !caracteresGs1(t))
        throw recusa(QStringLiteral("10"),
                     QStringLiteral("o lote '%1' deve ter de 1 a 20 letras, dígitos ou sinais "
                                    "aceitos pelo GS1")
                         .arg(t));
    return {QStringLiteral("10"), t};
}

ElementoGs1 Gs1Data(const QString &ai, const QDate &data)
{
    if (!data.isValid())
        throw recusa(ai, QStringLiteral("a data não foi informada"));
    // The two-digit year stands for 2000 to 2099 here; GS1 slides the century around today.
    if (data.year() < 2000 || data.year() > 2099)
        throw recusa(ai, QStringLiteral("a data %1 está fora do século atual")
                             .arg(data.toString(QStringLiteral("dd/MM/yyyy"))));
    return {ai, data.toString(QStringLiteral("yyMMdd"))};
}

ElementoGs1 Gs1Contagem(int quantidade)
{
    if (quantidade < 0 || quantidade > 99999999)
        throw recusa(QStringLiteral("30"), QStringLiteral("a quantidade vai de 0 a 99999999"));
    return {QStringLiteral("30"), QString::number(quantidade)};
}

ElementoGs1 Gs1PesoKg(const QString &ai, double kg)
{
    const qint64 gramas = std::llround(kg * 1000.0);
    if (gramas < 0 || gramas > 999999)
        throw recusa(ai, QStringLiteral("o peso vai de 0,000 a 999,999 kg"));
    return {ai, QString::number(gramas).rightJustified(6, QLatin1Char('0'))};
}

ElementoGs1 Gs1Processador(int sequencia, const QString &pais, const QString &registro)
{
    const QString ai = QStringLiteral("703") + QString::number(sequencia);
    if (sequencia < 0 || sequencia > 9)
        throw recusa(QStringLiteral("703s"),
                     QStringLiteral("a sequência do processador vai de 0 a 9"));
    const QString r = registro.trimmed();
    if (!soDigitos(pais) || pais.size() != 3)
        throw recusa(ai, QStringLiteral("o código do país tem 3 dígitos"));
    if (r.isEmpty() || r.size() > 27 || !caracteresGs1(r))
        throw recusa(ai, QStringLiteral("o registro do processador '%1' deve ter de 1 a 27 letras, "
                                        "dígitos ou sinais aceitos pelo GS1")
                             .arg(r));
    return {ai, pais + r};
}

bool AiTamanhoPredefinido(const QString &ai)
{
    // The GS1 table of identifiers by their first two digits whose length is predefined.
    static const QStringList predefinidos{
        QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
        QStringLiteral("04"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"),
        QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("17"),
        QStringLiteral("18"), QStringLiteral("19"), QStringLiteral("20"), QStringLiteral("31"),
        QStringLiteral("32"), QStringLiteral("33"), QStringLiteral("34"), QStringLiteral("35"),
        QStringLiteral("36"), QStringLiteral("41")};
    return predefinidos.contains(ai.left(2));
}

QString DadosGs1128(const QList<ElementoGs1> &elementos)
{
    QString out;
    for (const ElementoGs1 &e : elementos)
        out += QLatin1Char('[') + e.ai + QLatin1Char(']') + e.dado;
    return out;
}

QString TextoLegivelGs1(const QList<ElementoGs1> &elementos)
{
    QString out;
    for (const ElementoGs1 &e : elementos)
        out += QLatin1Char('(') + e.ai + QLatin1Char(')') + e.dado;
    return out;
}

QString CadeiaElementosGs1(const QList<ElementoGs1> &elementos)
{
    QString out;
    for (qsizetype i = 0; i < elementos.size(); ++i) {
        out += elementos[i].ai + elementos[i].dado;
        if (i + 1 < elementos.size() && !AiTamanhoPredefinido(elementos[i].ai))
            out += QChar(0x1D);
    }
    return out;
}

PRC_ERP_MONTA_CODIGO_SSCC_Result PRC_ERP_MONTA_CODIGO_SSCC(db::Database &db, int PCOD_EMP,
                                                           int PCOD_PROD)
{
    db::Transaction tx(db);
    const QString prefixo =
        db.scalar(QStringLiteral("SELECT PREFIXO_GTIN FROM CE_PRODUTOS WHERE COD_EMP = ?"
                                 " AND COD_PROD = ?"),
                  {PCOD_EMP, PCOD_PROD})
            .toString()
            .trimmed();
    if (prefixo.isEmpty())
        throw Error(QStringLiteral("O produto %1 não possui licença GS1 (prefixo GTIN) cadastrada.")
                        .arg(PCOD_PROD));
    PRC_ERP_MONTA_CODIGO_SSCC_Result result;
    result.PSSCC = ProximoSscc(db, PCOD_EMP, prefixo);
    tx.commit();
    return result;
}

} // namespace tarvo::barcode
